#pragma once
// A flying picture as a scene object: the trajectory picture (a frame animation with
// particle emitters carried along a trajectory or straight moves, restarting after a
// pause) placed in a room. The element is the picture's own description; none of the base
// attributes are read, so the object has no id, no image and is never active. It draws the
// picture only, and loads its frames with the room.

#include "scene/objects/object.h"
#include "scene/trajectory_mover_cadr_image2.h"

class TrajectoryMoverCadrImage2Object : public TObject {
public:
    // The picture's back particles, the picture, its front particles.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    const TrajectoryMoverCadrImage2& GetPicture() const { return mPicture; }

private:
    TrajectoryMoverCadrImage2 mPicture;
};
