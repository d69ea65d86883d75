/*
 * Turns an image with a tween that runs from 0 to 360 degrees. Update advances the tween, sets the
 * image's angle from it and, once the tween has finished, starts it again. Activation and
 * restoring a started object also go through RestartTurn.
 */
#include "scene/objects/asterix_object.h"

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

TAsterixObject::~TAsterixObject() = default;

void TAsterixObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TAsterixObject> kAttributes[] = {
        {"rot_time", "", 3.0f, &TAsterixObject::mTurnTime},
        {"clockwise", "", true, &TAsterixObject::mClockwise},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

void TAsterixObject::LoadTextures() {
    TObject::LoadTextures();
    SetCentred();
}

void TAsterixObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mStarted = true;
    RestartTurn();
}

void TAsterixObject::RestartTurn() { mTurn.Start(0.0f, 360.0f, mTurnTime, true); }

bool TAsterixObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mTurn.running) mTurn.Update(seconds);
    // The other direction mirrors the same tween: a value of 90 gives 270 degrees.
    const float degrees = mClockwise ? mTurn.value : 360.0f - mTurn.value;
    if (mImage) {
        mImage->SetAngle(degrees * kDegreesToRadians);
        // Placed by its middle, the image turns about it.
        if (!mImage->HasCustomCenter()) {
            // At screen x 100, an image 80 wide at scale 0.5 has its middle at 100 + 0.5 * 80 *
            // 0.5 = 120.
            mImage->SetPosition(GetScreenX() + mScaleX * static_cast<float>(mImage->GetWidth()) * 0.5f,
                                GetScreenY() + mScaleY * static_cast<float>(mImage->GetHeight()) * 0.5f, true);
        }
    }
    // Restarted only after the angle is set, so the end of the turn is still shown; the new turn
    // begins at 0.
    if (mTurn.finished) RestartTurn();
    return false;
}

void TAsterixObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mStarted ? 1 : 0);
}

void TAsterixObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mStarted = buffer.ReadByte() != 0;
    if (mStarted) Activate(0, 0, 0);
}
