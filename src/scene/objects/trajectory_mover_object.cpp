/*
 * Hands a scene object's loading, updates, drawing and texture calls to the one trajectory picture
 * it owns. Updates and texture calls also reach the base object, while loading and drawing go to
 * the picture alone.
 */
#include "scene/objects/trajectory_mover_object.h"

void TrajectoryMoverCadrImage2Object::LoadFromXml(const TiXmlElement* element, const std::string&) {
    LoadTrajectoryMoverCadrImage2(element, mPicture, 0.0f, 0.0f);
}

bool TrajectoryMoverCadrImage2Object::Update(float seconds) {
    mPicture.Update(seconds);
    return TObject::Update(seconds);
}

void TrajectoryMoverCadrImage2Object::Draw(float alpha) { mPicture.Draw(alpha); }

// The picture's frames are the object's textures: without them it would draw nothing.
void TrajectoryMoverCadrImage2Object::LoadTextures() {
    TObject::LoadTextures();
    mPicture.LoadTextures();
}

void TrajectoryMoverCadrImage2Object::UnloadTextures() {
    TObject::UnloadTextures();
    mPicture.ReleaseTextures();
}
