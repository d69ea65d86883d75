/*
 * Plays a movie file as a scene object, decoding frames by its own clock into a texture that Draw
 * puts on screen. OpenMovie, called by LoadTextures or Activate, makes the player and the texture,
 * and CloseMovie drops both. Activate resets the clock and the cues; Update then moves the clock,
 * posts due cues and uploads frames until the player stops. OnMovieEnd posts the closing commands
 * and runs the click actions, after which a countdown in Update may activate the object again.
 */
#include "scene/objects/video_object.h"

#include <SDL.h>

#include "core/global_context.h"
#include "core/log.h"
#include "data/buffer.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "gfx/draw_params.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "scene/object_listener.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"

namespace {
// Pairs an attribute and its default with the member it fills, so that LoadFromXml can read the
// whole table in one loop.
struct TVideoBool {
    const char* name;
    bool def;
    bool TVideoObject::*field;
};
struct TVideoFloat {
    const char* name;
    float def;
    float TVideoObject::*field;
};

// `showframe` defaults to `hideinterf`, so it is read after this table.
const TVideoBool kBools[] = {
    {"withalpha", false, &TVideoObject::withAlpha},
    {"stretch", false, &TVideoObject::stretch},
    {"getfirstframeonload", true, &TVideoObject::firstFrameOnLoad},
    {"hideinterf", false, &TVideoObject::hideInterface},
    {"restoreinterf", true, &TVideoObject::restoreInterface},
    {"hideframe", true, &TVideoObject::hideFrame},
    {"loadifplayed", true, &TVideoObject::loadIfPlayed},
    {"locklocation", false, &TVideoObject::lockLocation},
    {"unlocklocation", true, &TVideoObject::unlockLocation},
    {"checkcoords", false, &TVideoObject::checkCoords},
};
const TVideoFloat kFloats[] = {
    {"fps", 0.0f, &TVideoObject::fps},
    {"repeattime", 0.0f, &TVideoObject::repeatTime},
    {"repeatrand", 0.0f, &TVideoObject::repeatRand},
};

// Immediate and without parameters, as every command of the movie is.
void Post(const char* name, const std::string& param = std::string()) {
    PostGameCommand(TGameCommand(name, 0, param), false);
}

// The next cue of the list when its time has come: posted, and the index moves on.
void PostDueCue(const std::vector<TVideoCue>& cues, int32_t& index, float clock, const char* command) {
    // A restored index may be negative or past a list that has since become shorter.
    if (index < 0 || static_cast<size_t>(index) >= cues.size()) return;
    const TVideoCue& cue = cues[static_cast<size_t>(index)];
    // At most one cue goes out per call, and a later entry waits for those before it: with times 5
    // and 2, the second is posted on the update after the first.
    if (clock < cue.time) return;
    Post(command, cue.name);
    ++index;
}

// The save record holds counts in 16 bits, so only -32768 to 32767 come back unchanged.
int16_t Narrow(int32_t value) { return static_cast<int16_t>(value); }
}  // namespace

void ParseTimedCueList(const std::string& text, std::vector<TVideoCue>& cues) {
    cues.clear();
    std::vector<std::string> items;
    SplitString(text, ';', items);
    std::vector<std::string> parts;
    for (const std::string& item : items) {
        // An item that does not split into exactly two parts is skipped: "a,1.5;b;c,3" gives a at
        // 1.5 and c at 3.
        if (SplitString(item, ',', parts) != 2) continue;
        cues.push_back(TVideoCue{parts[0], BoundXmlFloat(ParseLeadingDouble(parts[1].c_str()), 0.0f)});
    }
}

TVideoObject::TVideoObject() = default;

TVideoObject::~TVideoObject() { CloseMovie(); }

int32_t TVideoObject::PictureWidth() const {
    if (!mPlayer) return 0;
    const int32_t width = mPlayer->GetPictureWidth();
    // In the alpha layout only half of the decoded width is visible picture: 1280 decoded pixels
    // count as 640.
    return mPlayer->IsAlphaLayout() ? width / 2 : width;
}

int32_t TVideoObject::PictureHeight() const { return mPlayer ? mPlayer->GetPictureHeight() : 0; }

void TVideoObject::LoadFromXml(const TiXmlElement* e, const std::string& textureFolder) {
    TObject::LoadFromXml(e, textureFolder);
    maxCountActive = XmlAttrInt(e, "maxcountactive", -1);
    loop = XmlAttrInt(e, "loop", 1);
    for (const TVideoBool& a : kBools) this->*a.field = XmlAttrBool(e, a.name, a.def);
    showFrame = XmlAttrBool(e, "showframe", hideInterface);
    for (const TVideoFloat& a : kFloats) this->*a.field = XmlAttrFloat(e, a.name, a.def);
    ParseTimedCueList(XmlAttrString(e, "monologs", ""), mMonologueCues);
    ParseTimedCueList(XmlAttrString(e, "sounds", ""), mSoundCues);
    // Without `testalpha` any point of the rectangle hits.
    if (e != nullptr && e->Attribute("testalpha") != nullptr) {
        // Must come after the loop over kBools, which would overwrite it with the `checkcoords`
        // value.
        checkCoords = true;
    } else {
        hitThreshold = 0;
    }
}

void TVideoObject::CloseMovie() {
    mPlayer.reset();
    mFrameTexture.Reset();
    mFrameShown = false;
}

void TVideoObject::OpenMovie(const std::string& file, bool stretchFrame, int32_t passes, bool alphaLayout) {
    // The texture marks an open movie. When LoadTextures has opened it, Activate goes on with the
    // same player instead of opening the file again.
    if (mFrameTexture) return;
    mPlayer = std::make_unique<TVideoWindow>();
    mPlayer->SetDataListener(this);
    withAlpha = alphaLayout;
    loop = passes;
    mPlayer->SetAlphaLayout(alphaLayout);
    mPlayer->SetLoopLimit(passes);
    clickDelayTimer = 0.0f;
    const float fileRate = mPlayer->Open(file);
    // A nonzero `fps` replaces the file's rate in the frame interval, 25 giving 0.04 seconds, but
    // the file must still report a positive rate of its own to pass the test below.
    const float rate = fps != 0.0f ? fps : fileRate;
    const int32_t width = PictureWidth();
    const int32_t height = PictureHeight();
    // A header may claim any size: a picture no texture could hold is refused.
    const bool sized = width > 0 && height > 0 && width <= kMaxMovieSide && height <= kMaxMovieSide;
    if (rate <= 0.0f || fileRate <= 0.0f || !sized) {
        if (!mOpenFailureLogged) LogPrintf(GetLog(), "Failed to initialize movie: %s", file.c_str());
        mOpenFailureLogged = true;
        mPlayer.reset();
        return;
    }
    mFrameInterval = 1.0f / rate;
    // Only a size of zero is filled in from the movie; one that is already set stays, and
    // `stretch` scales the picture to it.
    if (mWidth == 0.0f) mWidth = static_cast<float>(width);
    if (mHeight == 0.0f) mHeight = static_cast<float>(height);
    mFrameTexture = CreateBlankTexture(width, height, SDL_TEXTUREACCESS_STREAMING, SDL_PIXELFORMAT_ARGB8888);
    if (!mFrameTexture) {
        mPlayer.reset();
        return;
    }
    stretch = stretchFrame;
    mClosed = false;
}

void TVideoObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    // -1 means no limit. The count is tested before it is raised: with `maxcountactive` 2, a count
    // of 2 still starts the movie and 3 does not.
    if (maxCountActive != -1 && mStartCount > maxCountActive) return;
    OpenMovie(mImageName, stretch, loop, withAlpha);
    if (hideInterface) Post("hideinterf");
    if (lockLocation) Post("locklocation");
    if (showFrame) Post("showframe");
    mActive = true;
    mClock = 0.0f;
    clickDelayTimer = 0.0f;
    mFrameAccumulator = 0.0f;
    ++mStartCount;
    mMonologueCue = 0;
    mSoundCue = 0;
}

void TVideoObject::UploadFrame() {
    if (!mPlayer || !mFrameTexture) return;
    // Only HitTestSelf reads the mask, and only with a nonzero threshold, so it is not asked for
    // otherwise.
    const bool fillMask = checkCoords && hitThreshold != 0;
    if (withAlpha) {
        mPlayer->UploadFrameWithAlpha(mFrameTexture, fillMask);
    } else {
        mPlayer->UploadFrame(mFrameTexture, fillMask);
    }
    mFrameShown = true;
}

bool TVideoObject::Update(float seconds) {
    TObject::Update(seconds);
    // While hidden the movie stands still: the clock, the cues and the repeat countdown all wait.
    if (!mVisible) return false;
    if (mActive) {
        if (!mFrameTexture || !mPlayer) return false;
        mClock += seconds;
        PostDueCue(mSoundCues, mSoundCue, mClock, "play_sound");
        PostDueCue(mMonologueCues, mMonologueCue, mClock, "videomonolog");
        mFrameAccumulator += seconds;
        // This limits how often frames are decoded, while the clock above keeps the true time for
        // DecodeUntil. With an interval of 0.04 and updates of 0.016, every third update decodes.
        if (mFrameAccumulator < mFrameInterval) return false;
        mFrameAccumulator = 0.0f;
        const bool decoded = mPlayer->DecodeUntil(mClock);
        if (lockLocation) Post("locklocation");
        if (!decoded) return false;
        if (mPlayer->IsRewound()) {
            // The cues are not rewound: each fires once per start.
            mClock = 0.0f;
            mPlayer->ClearRewound();
        }
        if (!mPlayer->IsActive()) {
            // Closed before the end is announced: an event that activates this object again would
            // otherwise meet the old texture, and OpenMovie would return without opening anything.
            CloseMovie();
            mClosed = true;
            OnMovieEnd();
            return false;
        }
        UploadFrame();
    } else if (repeatTime > 0.0f && !mRepeatCountdown.running && mPlayed) {
        // A `repeattime` of 10 with a `repeatrand` of 3 waits 7 to 13 seconds, drawn anew each
        // time. Needing mPlayed keeps a movie that has not yet run to its end from starting by
        // itself.
        mRepeatCountdown.Start(0.0f, 1.0f, repeatTime + RandomFloatRange(-repeatRand, repeatRand), true);
    }
    // Stands after the branches, so a countdown started just above already receives this update's
    // seconds.
    if (mRepeatCountdown.running && mRepeatCountdown.Update(seconds)) {
        mRepeatCountdown.running = false;
        Activate(0, 0, 0);
    }
    return false;
}

void TVideoObject::OnMovieEnd() {
    if (hideInterface && restoreInterface) Post("showinterf");
    if (lockLocation && unlockLocation) Post("unlocklocation");
    if (hideFrame) Post("hideframe");
    if (videoListener != nullptr) videoListener->OnVideoEnded();
    // With a click limit of 3, counters 0 and 1 go on and 2 stops here. Stopping leaves mActive
    // set with the movie closed, so Update returns early and no repeat follows.
    if (clickCounter >= clickLimit - 1) return;
    ++clickCounter;
    mPlayed = true;
    mClock = 0.0f;
    clickDelayTimer = 0.0f;
    mFrameAccumulator = 0.0f;
    // The playing state is reset before the event, the executer and the listener run, so that a
    // restart from one of them is not undone here.
    mActive = false;
    MarkToolUsed(clickCounter, mEventToolEntries);
    FireEvent(0);
    if (mClickExecuter != nullptr) {
        TSceneMouseEvent event;
        mClickExecuter->OnClick(*this, event);
    }
    if (mListener != nullptr) mListener->OnObjectClicked(this);
    ++clickCounter;
}

void TVideoObject::OnLoop(int32_t passesDone) {
    if (videoListener != nullptr) videoListener->OnVideoLoop(passesDone);
}

void TVideoObject::DecodeFirstFrame() {
    // Draw still waits for mActive, but with this frame uploaded it has a picture at once after a
    // start, without waiting out the first frame interval.
    if (mFrameTexture && mPlayer && mPlayer->DecodeUntil(0.0f)) UploadFrame();
}

void TVideoObject::LoadTextures() {
    // Keeps a movie that has already played from being opened with the room; Activate can still
    // open it.
    if (!loadIfPlayed && mPlayed) return;
    OpenMovie(mImageName, stretch, loop, withAlpha);
    if (firstFrameOnLoad) DecodeFirstFrame();
}

void TVideoObject::UnloadTextures() { CloseMovie(); }

bool TVideoObject::HitTestSelf(int32_t x, int32_t y) {
    if (!checkCoords || !mVisible || mAlpha <= 0.0f) return false;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The left and top edges belong to the rectangle, the right and bottom ones do not: base 100
    // and width 50 take x from 100 to 149.
    if (fx < mBaseX || fx >= mBaseX + mWidth || fy < mBaseY || fy >= mBaseY + mHeight) return false;
    if (hitThreshold == 0) return true;
    if (!mPlayer) return false;
    float column = fx - mBaseX;
    float row = fy - mBaseY;
    // The mask is in picture pixels, so a stretched point is scaled back: for a 640 wide picture
    // shown 320 wide, column 100 reads mask column 200.
    if (stretch && mWidth > 0.0f && mHeight > 0.0f) {
        column *= static_cast<float>(PictureWidth()) / mWidth;
        row *= static_cast<float>(PictureHeight()) / mHeight;
    }
    return static_cast<int32_t>(mPlayer->GetMaskValue(static_cast<int32_t>(column), static_cast<int32_t>(row))) >
           hitThreshold;
}

void TVideoObject::Draw(float) {
    if (!mVisible || !mActive || !mFrameTexture || !mPlayer || !mFrameShown) return;
    const float width = static_cast<float>(PictureWidth());
    const float height = static_cast<float>(PictureHeight());
    if (width <= 0.0f || height <= 0.0f) return;
    TDrawParams params;
    params.Init(GetScreenX() + static_cast<float>(gGlobalContext.drawOffsetX),
                GetScreenY() + static_cast<float>(gGlobalContext.drawOffsetY), mAlpha, 1.0f, 0);
    // The source rectangle stays in picture pixels; the matrix alone brings it to the object's
    // size.
    if (stretch) params.matrix.Scale(mWidth / width, mHeight / height);
    params.SetSourceRect(0.0f, 0.0f, width, height);
    mFrameTexture->Draw(params);
}

void TVideoObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mReserved ? 1 : 0);
    buffer.WriteByte(mClosed ? 1 : 0);
    buffer.WriteByte(mPlayed ? 1 : 0);
    buffer.WriteU16(static_cast<uint16_t>(Narrow(mStartCount)));
    buffer.WriteU16(static_cast<uint16_t>(Narrow(mMonologueCue)));
    buffer.WriteU16(static_cast<uint16_t>(Narrow(mSoundCue)));
    buffer.WriteFloat(mClock);
    buffer.WriteFloat(mFrameAccumulator);
    buffer.WriteFloat(mFrameInterval);
    mRepeatCountdown.SaveState(buffer);
}

void TVideoObject::RestoreState(TBaseBuffer& buffer) {
    // Reads field by field in the order of SaveState. The player and the texture are not part of
    // the record and come from OpenMovie.
    TObject::RestoreState(buffer);
    mReserved = buffer.ReadByte() != 0;
    mClosed = buffer.ReadByte() != 0;
    mPlayed = buffer.ReadByte() != 0;
    // Going through int16_t brings the sign back: a stored 65535 becomes -1 again.
    mStartCount = static_cast<int16_t>(buffer.ReadU16());
    mMonologueCue = static_cast<int16_t>(buffer.ReadU16());
    mSoundCue = static_cast<int16_t>(buffer.ReadU16());
    mClock = buffer.ReadFloat();
    mFrameAccumulator = buffer.ReadFloat();
    mFrameInterval = buffer.ReadFloat();
    mRepeatCountdown.LoadState(buffer);
}
