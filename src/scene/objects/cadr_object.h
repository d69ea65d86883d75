#pragma once
// Scene objects that play a sprite-sheet frame strip over themselves. TCadrObject starts
// out active, so a strip plays from room entry unless the room file says otherwise; its
// activation replays the strip for "loop" loops and starts "anim_sound". A frame effector
// bound to it sets the strip's frames through TFrameStripHolder.
//
// TDoubleHOCadrObject is a strip that runs only for "time" seconds after each activation
// while the clock ticks ("clockticking", started again whenever it is not playing); once
// the time is out it neither updates nor draws, and it counts as inactive, so room entry
// restarts it only while time remains.
//
// The strip stands at the object's anchored screen position, whole pixels; once the
// object turns, it turns about the middle of its cell.
//
// State after the base record: the strip's own record; TDoubleHOCadrObject then the
// remaining time (int32 thousandths).

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/cadr_image.h"
#include "scene/effector_kinds.h"
#include "scene/objects/object.h"

// Puts the strip's cell with its top-left corner on the point cut to whole pixels, also
// when the strip turns about the middle of its cell.
void PlaceStrip(TCadrImage& strip, float x, float y);
// Loads the strip's sheet and lays its frames out again on the sheet as loaded: frames
// made before it (from "tw", or one column without it) may not fit it.
void LoadStripTexture(TCadrImage& strip);

class TCadrObject : public TObject, public TFrameStripHolder {
public:
    TCadrObject();
    ~TCadrObject() override;

    // The own image and children, then the strip at the object's alpha.
    void Draw(float alpha) override;
    // The base update, then the strip follows the object, runs and takes its angle.
    bool Update(float seconds) override;
    void SetPosition(float x, float y, bool moveChildren) override;
    TObjectKind GetObjectType() const override { return kKindCadr; }
    // The strip's sheet is kept with its alpha copy unless the object tests only bounds.
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "udf", "anim", "frames", "tw", "th", "speed", "anim_sound", "timed", "stayonlastcadr",
    // "loop"; the frames are the object's width by its height.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // An active strip starts again; children and the rotation-centre pair are left alone.
    void OnEnterRoom() override;
    using TObject::Activate;
    using TObject::Deactivate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void Deactivate(int32_t n, int32_t x, int32_t y) override;

    TCadrImage* GetFrameStrip() override { return mStrip.get(); }
    const std::string& GetAnimSound() const { return mAnimSound; }
    int32_t GetLoop() const { return mLoop; }

protected:
    std::unique_ptr<TCadrImage> mStrip;
    std::string mAnimSound;
    int32_t mLoop = 1;
};

class TDoubleHOCadrObject : public TCadrObject {
public:
    ~TDoubleHOCadrObject() override;

    // While time remains: the own image and children at full alpha, then the strip at the
    // object's alpha; the parent's alpha is not used.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindDoubleHOCadr; }
    void RestoreState(TBaseBuffer& buffer) override;
    // The strip's attributes, then "time".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    using TCadrObject::Activate;
    using TCadrObject::Deactivate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void Deactivate(int32_t n, int32_t x, int32_t y) override;
    bool IsActive() const override { return mRemaining > 0.0f; }

    float GetRemaining() const { return mRemaining; }

private:
    float mTime = 0.0f;
    float mRemaining = 0.0f;
};
