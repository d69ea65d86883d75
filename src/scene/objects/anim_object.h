#pragma once
// A sprite-sheet strip read from "filename" in the room's folder that steps through a list
// of move segments ("movedat" children). Each segment begins with a pause drawn anew every
// time: "pause" varied uniformly by up to "diff" either way, a negative draw taken as
// positive; a "dont_move" segment (the default) holds the strip still during its pause.
// The plain TAnimObject only waits out the first pause and then stands; TLineMovingAnimObject
// carries the strip along each segment in a straight line and walks the segments in order
// for ever. The object runs and draws only while active; "test" makes it active from
// loading on. Only the strip is loaded and drawn, never the object's image or children.
//
// State after the base record: segment index (int16, signed), playing, moving, waiting,
// active (bytes); the line mover then its point tween's record. The pause and the strip's
// frame are not saved: a restored pause is drawn again, a restored playing strip starts
// over.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/cadr_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

struct TAnimMoveSegment {
    float pause = 0.0f;
    float diff = 0.0f;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    float time = 0.0f;
    bool dontMove = true;
};

class TAnimObject : public TObject {
public:
    ~TAnimObject() override;

    // The strip, while active.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    // Also shows or hides the strip.
    void SetVisible(bool visible) override;
    // The strip plays endlessly.
    void Reset() override { StartAnimation(); }
    TObjectKind GetObjectType() const override { return kKindAnim; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "play", "filename", "cadr_width", "cadr_height", "frames", "speed", "tw", "th", "test",
    // then the "movedat" children.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    bool IsActive() const override { return mActive; }

    void StartAnimation();
    // Unloads the strip and sets it up anew, not loaded.
    virtual void ChangeStrip(const std::string& fileName, float frameDelay, int32_t frames, int32_t frameWidth,
                             int32_t frameHeight);
    virtual void StopAnimation();
    virtual void SetStripPosition(float x, float y);
    // The segment attributes of the element's "movedat" children; "sflp" starts a segment
    // where the one before ends (the first where the strip stands).
    virtual void LoadMoveSegments(const TiXmlElement* element);
    virtual void StartMove(const TAnimMoveSegment& segment);
    // From the first segment, unless one is under way.
    virtual void StartSegments();
    // The next segment (the first after the last) and its pause.
    virtual void NextSegment();
    virtual void ClearMoveFlags();
    virtual void ResetSegments();
    // Answers whether the move goes on.
    virtual bool UpdateMove(float seconds);

    const TCadrImage& GetStrip() const { return mStrip; }
    const std::vector<TAnimMoveSegment>& GetSegments() const { return mSegments; }
    int32_t GetSegmentIndex() const { return mSegmentIndex; }
    bool IsPlaying() const { return mPlaying; }
    bool IsMoving() const { return mMoving; }
    bool IsWaiting() const { return mWaiting; }
    const TTween& GetPauseTimer() const { return mPauseTimer; }

protected:
    // A new pause for the current segment.
    void StartPause();

    TCadrImage mStrip;
    bool mPlaying = false;
    std::vector<TAnimMoveSegment> mSegments;
    int32_t mSegmentIndex = 0;
    bool mMoving = false;
    bool mWaiting = false;
    TTween mPauseTimer;
};

class TLineMovingAnimObject : public TAnimObject {
public:
    ~TLineMovingAnimObject() override;

    TObjectKind GetObjectType() const override { return kKindLineMovingAnim; }
    void RestoreState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool SavesPosition() const override { return true; }
    void StartMove(const TAnimMoveSegment& segment) override;
    bool UpdateMove(float seconds) override;

    const TPointTween& GetMover() const { return mMover; }

private:
    TPointTween mMover;
};
