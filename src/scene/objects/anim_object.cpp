/*
 * Runs a sprite strip through a cycle of pause and move, kept in mWaiting, mMoving and the segment
 * index. NextSegment picks a segment and starts its pause; when the pause timer ends, Update turns
 * waiting into moving and calls StartMove, then UpdateMove until that answers false. The base
 * hooks do nothing, so its cycle stops there, while the line mover calls NextSegment on arrival
 * and so closes the loop. Loading sets up the strip before it starts the segments, because a pause
 * may stop the strip.
 */
#include "scene/objects/anim_object.h"

#include <cmath>

#include "data/buffer.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_paths.h"
#include "scene/scene_random.h"

TAnimObject::~TAnimObject() = default;

void TAnimObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    const bool play = XmlAttrBool(element, "play", false);
    const std::string file = SafeAssetName(XmlAttrString(element, "filename", ""), "sprite sheet");
    mStrip.SetSheetSize(XmlAttrInt(element, "tw", 0), XmlAttrInt(element, "th", 0));
    mStrip.Setup(XmlAttrFloat(element, "speed", 0.0f), textureFolder + file, XmlAttrInt(element, "frames", -1),
                 XmlAttrInt(element, "cadr_width", -1), XmlAttrInt(element, "cadr_height", -1), false);
    SetStripPosition(GetScreenX(), GetScreenY());
    mStrip.SetScale(mScaleX);
    mStrip.SetVisible(mVisible);
    // A "test" object is active at once, and this branch neither plays nor stops its strip. For
    // the others "play" only decides whether the strip runs: mActive stays as it was, and Update
    // and Draw do nothing while it is false.
    if (XmlAttrBool(element, "test", false)) {
        mPlaying = false;
        mActive = true;
    } else {
        mStrip.Play(-1);
        mPlaying = play;
        if (!play) mStrip.Stop();
    }
    LoadMoveSegments(element);
    StartSegments();
}

void TAnimObject::LoadMoveSegments(const TiXmlElement* element) {
    static const TObjectAttr<TAnimMoveSegment> kAttributes[] = {
        {"pause", "", 0.0f, &TAnimMoveSegment::pause},
        {"diff", "", 0.0f, &TAnimMoveSegment::diff},
        {"time", "", 0.0f, &TAnimMoveSegment::time},
        {"startX", "", 0, &TAnimMoveSegment::startX},
        {"startY", "", 0, &TAnimMoveSegment::startY},
        {"endX", "", 0, &TAnimMoveSegment::endX},
        {"endY", "", 0, &TAnimMoveSegment::endY},
        {"dont_move", "", true, &TAnimMoveSegment::dontMove},
    };
    mSegments.clear();
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "movedat", children);
    // Each segment moves this point on, with or without "sflp". With a first segment ending at
    // 300,200, an "sflp" second one starts at 300,200 whatever its own startX and startY say.
    int32_t lastX = CoordinateOf(GetScreenX());
    int32_t lastY = CoordinateOf(GetScreenY());
    for (const TiXmlElement* child : children) {
        TAnimMoveSegment segment;
        ReadObjectAttributes(child, segment, kAttributes);
        if (XmlAttrBool(child, "sflp", false)) {
            segment.startX = lastX;
            segment.startY = lastY;
        }
        lastX = segment.endX;
        lastY = segment.endY;
        mSegments.push_back(segment);
    }
}

void TAnimObject::StartSegments() {
    if (mSegments.empty() || mMoving || mWaiting) return;
    mSegmentIndex = -1;
    NextSegment();
}

// With three segments, index 2 becomes 3, is out of range and wraps to 0; from -1 the step lands
// on 0 too.
void TAnimObject::NextSegment() {
    if (mSegments.empty()) return;
    mWaiting = true;
    ++mSegmentIndex;
    if (mSegmentIndex < 0 || mSegmentIndex >= static_cast<int32_t>(mSegments.size())) mSegmentIndex = 0;
    StartPause();
}

void TAnimObject::StartPause() {
    const TAnimMoveSegment& segment = mSegments[static_cast<size_t>(mSegmentIndex)];
    const float pause = std::fabs(RandomFloatRange(segment.pause - segment.diff, segment.pause + segment.diff));
    mPauseTimer.StartUnit(pause);
    if (segment.dontMove) StopAnimation();
}

bool TAnimObject::Update(float seconds) {
    if (!IsActive()) return false;
    const bool onSegment = mSegmentIndex >= 0 && mSegmentIndex < static_cast<int32_t>(mSegments.size());
    if (mWaiting && onSegment && mPauseTimer.running && mPauseTimer.Update(seconds)) {
        const TAnimMoveSegment& segment = mSegments[static_cast<size_t>(mSegmentIndex)];
        mMoving = true;
        mWaiting = false;
        if (segment.dontMove) StartAnimation();
        StartMove(segment);
    }
    // Stands after the pause check, so a move begins in the update that ends its pause and gets
    // the full step. When UpdateMove calls NextSegment, mWaiting is set again and the false
    // returned clears mMoving; the new pause first counts down in the next update.
    if (mMoving) mMoving = UpdateMove(seconds);
    mStrip.Update(seconds);
    return false;
}

void TAnimObject::StartMove(const TAnimMoveSegment&) {}

bool TAnimObject::UpdateMove(float) { return false; }

void TAnimObject::Activate(int32_t, int32_t, int32_t) {
    mActive = true;
    StartAnimation();
}

void TAnimObject::StartAnimation() {
    mPlaying = true;
    mStrip.Play(-1);
}

void TAnimObject::StopAnimation() {
    mPlaying = false;
    mStrip.Stop();
}

void TAnimObject::SetStripPosition(float x, float y) { PlaceStrip(mStrip, x, y); }

void TAnimObject::ChangeStrip(const std::string& fileName, float frameDelay, int32_t frames, int32_t frameWidth,
                              int32_t frameHeight) {
    // Released first, while mStrip still holds the old image. Unlike in LoadFromXml, no folder is
    // put before fileName.
    UnloadTextures();
    mStrip.Setup(frameDelay, fileName, frames, frameWidth, frameHeight, false);
}

// With both flags off, StartSegments no longer returns early and can begin at the first segment
// again.
void TAnimObject::ClearMoveFlags() {
    mMoving = false;
    mWaiting = false;
}

void TAnimObject::ResetSegments() {
    ClearMoveFlags();
    mSegmentIndex = -1;
}

void TAnimObject::SetVisible(bool visible) {
    TObject::SetVisible(visible);
    mStrip.SetVisible(visible);
}

void TAnimObject::LoadTextures() { LoadStripTexture(mStrip); }

void TAnimObject::UnloadTextures() { mStrip.GetImage().ReleaseTexture(); }

void TAnimObject::Draw(float alpha) {
    if (mActive) mStrip.Draw(mAlpha * alpha);
}

void TAnimObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // An index of -1 is written as 65535; RestoreState casts it to int16 and gets -1 back.
    buffer.WriteU16(static_cast<uint32_t>(mSegmentIndex) & 0xFFFF);
    buffer.WriteByte(mPlaying ? 1 : 0);
    buffer.WriteByte(mMoving ? 1 : 0);
    buffer.WriteByte(mWaiting ? 1 : 0);
    buffer.WriteByte(mActive ? 1 : 0);
}

void TAnimObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const int32_t index = static_cast<int16_t>(buffer.ReadU16());
    mPlaying = buffer.ReadByte() != 0;
    mMoving = buffer.ReadByte() != 0;
    mWaiting = buffer.ReadByte() != 0;
    mActive = buffer.ReadByte() != 0;
    const bool onSegment = index >= 0 && index < static_cast<int32_t>(mSegments.size());
    mSegmentIndex = onSegment ? index : -1;
    if (mPlaying) {
        mStrip.Play(-1);
    } else {
        mStrip.Stop();
    }
    // The pause was not saved: a restored wait starts its pause again, and one without a
    // segment to wait for starts the segments over.
    if (mWaiting && onSegment) {
        StartPause();
    } else if (mWaiting) {
        // Cleared first, or StartSegments would return at once.
        mWaiting = false;
        StartSegments();
    }
}

TLineMovingAnimObject::~TLineMovingAnimObject() = default;

void TLineMovingAnimObject::StartMove(const TAnimMoveSegment& segment) {
    mMover.StartSegment(static_cast<float>(segment.startX), static_cast<float>(segment.startY),
                        static_cast<float>(segment.endX), static_cast<float>(segment.endY), segment.time, 0.0f, 0,
                        false);
}

bool TLineMovingAnimObject::UpdateMove(float seconds) {
    const bool finished = mMover.Update(seconds);
    if (finished) NextSegment();
    // The offset is added at every step, so the strip follows an owner that shifts. NextSegment
    // leaves mMover alone, so on the last step the strip is still placed where the segment ends.
    SetStripPosition(mMover.currentX + GetOwnerOffsetX(), mMover.currentY + GetOwnerOffsetY());
    return !finished;
}

void TLineMovingAnimObject::SaveState(TBaseBuffer& buffer) {
    TAnimObject::SaveState(buffer);
    mMover.SaveState(buffer);
}

void TLineMovingAnimObject::RestoreState(TBaseBuffer& buffer) {
    TAnimObject::RestoreState(buffer);
    mMover.LoadState(buffer);
}
