/*
 * Steps a sprite through the cells of one sheet by moving the source rectangle of an inner image.
 * Loading runs from LoadFromXml through Setup to SetFrames and BuildFrames, which fill the frame
 * list; after that, each change of picture goes through ShowFrame, and Draw paints whatever cell
 * was set last. The timed variant shares the frame list and ShowFrame but keeps its own play flag,
 * frame index and loop counter, so its Play and Update do not call those of the base class. Cells
 * and frame times have to be in place before a saved state is restored, because LoadState limits
 * the stored indices to them.
 */
#include "gfx/cadr_image.h"

#include <algorithm>
#include <limits>

#include "core/log.h"
#include "data/buffer.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "gfx/draw_params.h"

namespace {

// The "angle" attribute is in degrees while SetAngle takes radians: 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

TCadrImage::TCadrImage() = default;

TCadrImage::~TCadrImage() = default;

void TCadrImage::Draw(float alpha) {
    mImage.SetOffset(mOffsetX, mOffsetY);
    mImage.Draw(alpha);
}

void TCadrImage::SetAngle(float radians) {
    mImage.SetAngle(radians);
    const TDrawParams& params = mImage.GetParams();
    // The source width is above 0 once a cell has been set. The centre is in sheet coordinates and
    // cut to whole pixels: a cell at x 64 with width 33 gives 80.5, so 80.
    if (params.srcW > 0.0f) {
        mImage.SetCustomCenter(static_cast<float>(static_cast<int32_t>(params.srcX + params.srcW * 0.5f)),
                               static_cast<float>(static_cast<int32_t>(params.srcY + params.srcH * 0.5f)));
    }
}

void TCadrImage::ShowFrame(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= mFrames.size()) return;
    TFrameRect r = mFrames[static_cast<size_t>(index)];
    // The cell as it lies on the loaded sheet: a cell larger than the sheet draws no larger.
    const TTextureHandle texture = mImage.GetTexture();
    // The cut is made on a copy at show time, not in BuildFrames, because the list may be built
    // before the texture is loaded and its real size known.
    if (texture) {
        r = CutToSheet(r, static_cast<int32_t>(texture->GetWidth()), static_cast<int32_t>(texture->GetHeight()));
    }
    mImage.GetParams().SetSourceRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                     static_cast<float>(r.h));
}

// With 8 frames, 12 becomes 7 and -3 becomes 0. An empty list also gives 0, which ShowFrame then
// ignores.
int32_t TCadrImage::ClampToFrames(int32_t index) const {
    if (mFrames.empty() || index < 0) return 0;
    const int32_t last = static_cast<int32_t>(mFrames.size()) - 1;
    return index > last ? last : index;
}

void TCadrImage::LoadFromXml(const TiXmlElement* element, bool loadNow, const std::string& folderPrefix) {
    if (element == nullptr) return;
    const std::string fileName = XmlAttrString(element, "filename", "");
    const int32_t x = XmlAttrInt(element, "x", 0);
    const int32_t y = XmlAttrInt(element, "y", 0);
    const int32_t frames = XmlAttrInt(element, "frames", 0);
    const float speed = XmlAttrFloat(element, "speed", 0.0f);
    const int32_t cellWidth = ClampToSheet(XmlAttrInt(element, "cadrw", 0));
    const int32_t cellHeight = ClampToSheet(XmlAttrInt(element, "cadrh", 0));
    // These members must be set before Setup: FrameCapacity and FrameRect fall back on the stated
    // sheet size while no texture is loaded, and SetFrames begins at the start frame.
    mSheetWidth = ClampToSheet(XmlAttrInt(element, "tw", 0));
    mSheetHeight = ClampToSheet(XmlAttrInt(element, "th", 0));
    mStartFrame = std::clamp(XmlAttrInt(element, "startcadr", 0), 0, kMaxFrames);

    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    Setup(speed, folderPrefix + fileName, frames, cellWidth, cellHeight, loadNow);
    ShowFrame(mCurrentFrame);

    mImage.GetParams().blendMode = XmlAttrBool(element, "additive", false) ? kBlendAdd : kBlendAlpha;
    const float scale = XmlAttrFloat(element, "scale", 1.0f, kXmlFactors);
    // The separate axis factors count only when "scale" reads as 0. A missing "scale" defaults to
    // 1, and "scalex" and "scaley" are then ignored.
    if (scale == 0.0f) {
        mImage.SetScaleXY(XmlAttrFloat(element, "scalex", 1.0f, kXmlFactors),
                          XmlAttrFloat(element, "scaley", 1.0f, kXmlFactors));
    } else {
        mImage.SetScale(scale);
    }
    // This goes straight to the inner image, not through this class's SetAngle, so the rotation is
    // not centred on the current cell here.
    mImage.SetAngle(XmlAttrFloat(element, "angle", 0.0f) * kDegreesToRadians);
    const int32_t centerX = XmlAttrInt(element, "centerx", 0);
    const int32_t centerY = XmlAttrInt(element, "centery", 0);
    // One positive coordinate is enough for both to be used: 20 and 0 set the centre (20, 0),
    // while 0 and 0 leave it alone.
    if (centerX > 0 || centerY > 0) mImage.SetCustomCenter(static_cast<float>(centerX), static_cast<float>(centerY));
}

void TCadrImage::Setup(float frameDelay, const std::string& fileName, int32_t frameCount, int32_t cellWidth,
                       int32_t cellHeight, bool loadNow) {
    mFileName = fileName;
    // Loading comes first so that BuildFrames can measure the real texture instead of relying on
    // the stated size.
    if (loadNow) LoadTexture();
    SetFrames(frameDelay, frameCount, cellWidth, cellHeight);
}

void TCadrImage::SetFrames(float frameDelay, int32_t frameCount, int32_t cellWidth, int32_t cellHeight) {
    mCurrentFrame = mStartFrame;
    mFrameSize = TFrameRect{0, 0, cellWidth, cellHeight};
    mFrameCount = std::max(frameCount, 0);
    mFrameDelay = frameDelay;
    mTimeInFrame = 0.0f;
    mPlaying = false;
    mFinished = false;
    // The cell size and frame count are assigned before this call because BuildFrames reads the
    // first through FrameCapacity and FrameRect, and lowers the second when the sheet holds fewer
    // cells.
    BuildFrames(frameCount);
    if (!mFrames.empty()) ShowFrame(mCurrentFrame);
}

void TCadrImage::LoadTexture() {
    mImage.Load(mFileName);
    const TTextureHandle texture = mImage.GetTexture();
    // A list that was already built from the stated sheet size is kept as it is; just an empty one
    // gets the whole sheet as its single frame.
    if (mFrames.empty() && texture && texture->GetWidth() > 0) {
        mFrames.push_back(TFrameRect{0, 0, static_cast<int32_t>(texture->GetWidth()),
                                     static_cast<int32_t>(texture->GetHeight())});
        mFrameDelay = 1.0f;
    }
    mFrameCount = static_cast<int32_t>(mFrames.size());
}

int32_t TCadrImage::FrameCapacity() const {
    const TTextureHandle texture = mImage.GetTexture();
    const int32_t loadedWidth = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    const int32_t loadedHeight = texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
    // Before the sheet is loaded its size comes from "tw"/"th", else the largest texture
    // the engine makes.
    auto side = [](int32_t loaded, int32_t stated) {
        // The real size wins over the stated one: a loaded width of 512 is used even when "tw"
        // says 1024.
        if (loaded > 0) return loaded;
        return stated > 0 && stated <= kMaxSheetSide ? stated : kMaxSheetSide;
    };
    return FrameSheetCapacity(side(loadedWidth, mSheetWidth), side(loadedHeight, mSheetHeight), mFrameSize.w,
                              mFrameSize.h);
}

void TCadrImage::BuildFrames(int32_t count) {
    mFrames.clear();
    const int32_t capacity = FrameCapacity();
    if (count > capacity) {
        LogPrintf(GetLog(), "Animation %s: %d frames do not fit the sheet, %d kept", mFileName.c_str(), count,
                  capacity);
        count = capacity;
        mFrameCount = capacity;
    }
    // A negative count must become 0 before the cast below, which would otherwise turn it into a
    // huge size.
    count = std::max(count, 0);
    mFrames.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) mFrames.push_back(FrameRect(i));
}

TFrameRect TCadrImage::FrameRect(int32_t index) const {
    const TTextureHandle texture = mImage.GetTexture();
    const int32_t loadedWidth = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    // The width alone decides how many cells make a row: with cells of 64 by 32 on a sheet 256
    // wide, frame 5 lies at x 64, y 32.
    const int32_t sheetWidth = loadedWidth > 0 ? loadedWidth : mSheetWidth;
    return FrameSheetRect(index, mFrameSize.w, mFrameSize.h, sheetWidth);
}

void TCadrImage::SetFrame(int32_t index) {
    // The index is stored unchecked; one outside the list leaves the picture as it was.
    mCurrentFrame = index;
    if (mFrames.empty()) BuildFrames(mFrameCount);
    ShowFrame(index);
}

bool TCadrImage::Update(float seconds) {
    if (!mPlaying) return true;
    mTimeInFrame += seconds;
    if (mFrameDelay > mTimeInFrame) return false;
    ++mCurrentFrame;
    // Surplus time is dropped, not carried over: with a delay of 0.1, a call with 0.25 seconds
    // advances one frame and the next starts from 0.
    mTimeInFrame = 0.0f;
    if (mCurrentFrame >= mFrameCount) {
        // The listener is called while the frame index is still past the last frame and before the
        // loop is counted.
        if (mListener != nullptr) mListener->OnAnimationLoop(this);
        if (mLoopCount == -1) {
            mCurrentFrame = 0;
        } else {
            // The end test is for equality, so a loop count of 0 or below -1 is never met and the
            // run goes on. Stopping at the maximum keeps the counter from overflowing in such a
            // run.
            if (mLoopsDone < std::numeric_limits<int32_t>::max()) ++mLoopsDone;
            if (mLoopsDone == mLoopCount) {
                mLoopsDone = 0;
                mPlaying = false;
                mFinished = true;
            }
            mCurrentFrame = mStayOnLast ? std::max(mFrameCount - 1, 0) : 0;
        }
    }
    ShowFrame(mCurrentFrame);
    // The call that ends the last loop still answers false; the next one answers true.
    return false;
}

void TCadrImage::Play(int32_t loops) {
    if (mFrames.empty()) return;
    mFinished = false;
    // The start frame applies to the first pass. With start frame 3 of 8, that pass shows 3 to 7,
    // and an endless run then repeats 0 to 7.
    mCurrentFrame = mStartFrame;
    mTimeInFrame = 0.0f;
    ShowFrame(mCurrentFrame);
    mLoopCount = loops;
    mLoopsDone = 0;
    mPlaying = true;
}

// LoadState must read the same fields in the same order and widths. Frame list, delay and file
// name are not in the record, so the animation has to be set up again before restoring.
void TCadrImage::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteByte(mPlaying ? 1 : 0);
    buffer.WriteFloat(mTimeInFrame);
    buffer.WriteU32(static_cast<uint32_t>(mCurrentFrame));
    buffer.WriteU32(static_cast<uint32_t>(mLoopsDone));
    buffer.WriteU32(static_cast<uint32_t>(mLoopCount));
}

void TCadrImage::LoadState(TBaseBuffer& buffer) {
    mPlaying = buffer.ReadByte() != 0;
    mTimeInFrame = buffer.ReadFloat();
    mCurrentFrame = ClampToFrames(static_cast<int32_t>(buffer.ReadU32()));
    mLoopsDone = static_cast<int32_t>(buffer.ReadU32());
    mLoopCount = static_cast<int32_t>(buffer.ReadU32());
    // A finite run always has a loop left to play; anything else has none counted yet.
    if (mLoopsDone < 0) mLoopsDone = 0;
    // A counter already at or past the count would miss the equality test in Update and the run
    // would not end. A count of 3 with 5 done becomes 2 done, one loop left.
    if (mLoopCount > 0 && mLoopsDone >= mLoopCount) mLoopsDone = mLoopCount - 1;
    if (mPlaying) ShowFrame(mCurrentFrame);
}

TTimeCadrImage::TTimeCadrImage() = default;

TTimeCadrImage::~TTimeCadrImage() = default;

void TTimeCadrImage::LoadTimes(const TiXmlElement* element) {
    XmlFloatList(element, "ctime", mFrameTimes, ',');
    mTimeCursor = 0;
}

void TTimeCadrImage::StartTimerAtCursor() {
    // With no frame times even cursor 0 is past the end.
    if (mTimeCursor >= mFrameTimes.size()) return;
    const float time = mFrameTimes[mTimeCursor];
    if (time > 0.0f) mTimer.Start(time);
}

void TTimeCadrImage::Play(int32_t loops) {
    mTimeCursor = 0;
    mLoopsLeft = loops;
    mTimedPlaying = true;
    mFrameIndex = 0;
    SetFrame(0);
    StartTimerAtCursor();
}

bool TTimeCadrImage::Update(float seconds) {
    if (!mTimedPlaying) return true;
    if (!mTimer.Update(seconds)) return false;
    ++mTimeCursor;
    if (mTimeCursor >= mFrameTimes.size()) {
        // A pass ends with the list of times, not of frames. Two loops go from 2 to 1 at the first
        // end and stop at the second, returning before SetFrame so that the last picture stays.
        if (mLoopsLeft != -1) {
            if (mLoopsLeft == 1) {
                Stop();
                return true;
            }
            if (mLoopsLeft > std::numeric_limits<int32_t>::min()) --mLoopsLeft;
        }
        mTimeCursor = 0;
    }
    // Frame index and time cursor wrap separately, as their lists may differ in length: with 3
    // times and 4 frames, the second pass begins on frame 3 with the first time.
    ++mFrameIndex;
    if (mFrameIndex >= static_cast<int32_t>(mFrames.size())) mFrameIndex = 0;
    SetFrame(mFrameIndex);
    StartTimerAtCursor();
    return false;
}

void TTimeCadrImage::SaveState(TBaseBuffer& buffer) const {
    // The base record comes first, as LoadState reads it first.
    TCadrImage::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mFrameIndex));
    buffer.WriteU32(static_cast<uint32_t>(mLoopsLeft));
    buffer.WriteByte(mTimedPlaying ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(mTimeCursor));
}

void TTimeCadrImage::LoadState(TBaseBuffer& buffer) {
    TCadrImage::LoadState(buffer);
    mFrameIndex = ClampToFrames(static_cast<int32_t>(buffer.ReadU32()));
    mLoopsLeft = static_cast<int32_t>(buffer.ReadU32());
    mTimedPlaying = buffer.ReadByte() != 0;
    const uint32_t cursor = buffer.ReadU32();
    // The cursor indexes the frame times; a stored one past them points at the last time.
    mTimeCursor = mFrameTimes.empty() ? 0 : std::min<size_t>(cursor, mFrameTimes.size() - 1);
    if (mTimedPlaying) {
        SetFrame(mFrameIndex);
        // The timer's progress is not in the record, so the restored frame gets its full time
        // again.
        StartTimerAtCursor();
    }
}
