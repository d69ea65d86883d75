#pragma once
// TVideoObject ("video", kind 10): an Ogg Theora movie playing inside a room. While it
// plays it owns a movie player and decodes frames into a streaming texture of its own at
// the movie's rate; it posts game commands at its start ("hideinterf", "locklocation",
// "showframe"), at its cue times ("play_sound", "videomonolog", each cue once per start)
// and at its end ("showinterf", "unlocklocation", "hideframe"); the end counts as a click
// of the object and fires event 0. With `repeattime` it starts again after a delay drawn
// from [repeattime - repeatrand, repeattime + repeatrand). The movie file is the object's
// image name. The player decodes pictures only.
//
// A movie that does not open, has no rate or a picture larger than kMaxMovieSide on a
// side leaves the object without a frame texture (logged once): it then posts nothing but
// the start commands. A cue that is not exactly a name and a time is dropped.
//
// State, after the base record: reserved, closed, played (bytes); start count, monologue
// cue index, sound cue index (int16); clock, frame accumulator, frame interval
// (thousandths); the repeat countdown (tween record). Restoring does not reopen the movie;
// the next texture load does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texture.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"
#include "video/video_window.h"

// The end and pass reports of a video object, for an owner that listens.
class TVideoObjectListener {
public:
    virtual ~TVideoObjectListener() = default;
    // Once, when the movie has ended.
    virtual void OnVideoEnded() {}
    // After every completed pass, with the number of passes so far.
    virtual void OnVideoLoop(int32_t) {}
};

struct TVideoCue {
    std::string name;
    float time = 0.0f;
};

// "name,time;name,time"; an item that is not exactly two parts is left out.
void ParseTimedCueList(const std::string& text, std::vector<TVideoCue>& cues);

class TVideoObject : public TObject, public TVideoWindowDataListener {
public:
    // No movie's picture is taken beyond this many pixels on a side.
    static constexpr int32_t kMaxMovieSide = 4096;

    TVideoObject();
    ~TVideoObject() override;

    // The current frame at the anchored position; neither the base image nor the children.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindVideo; }
    // Opens the movie (unless it has played and `loadifplayed` is off) and shows its first
    // frame; the base's textures are not loaded.
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Starts the movie while the start count allows it.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    bool HitTestSelf(int32_t x, int32_t y) override;
    // TVideoWindowDataListener.
    void OnLoop(int32_t passesDone) override;

    // Opens the file when no frame texture exists yet.
    void OpenMovie(const std::string& file, bool stretchFrame, int32_t passes, bool alphaLayout);
    // The end: the end commands, the listener, and (while clicks are left) a counted click.
    void OnMovieEnd();
    void DecodeFirstFrame();
    // Deletes the player and releases the frame texture.
    void CloseMovie();

    TVideoWindow* GetPlayer() const { return mPlayer.get(); }
    const TTextureHandle& GetFrameTexture() const { return mFrameTexture; }
    const std::vector<TVideoCue>& GetMonologueCues() const { return mMonologueCues; }
    const std::vector<TVideoCue>& GetSoundCues() const { return mSoundCues; }
    const TTween& GetRepeatCountdown() const { return mRepeatCountdown; }
    float GetClock() const { return mClock; }
    float GetFrameInterval() const { return mFrameInterval; }
    int32_t GetStartCount() const { return mStartCount; }
    bool IsClosed() const { return mClosed; }
    bool HasPlayed() const { return mPlayed; }
    bool HasFrame() const { return mFrameShown; }
    // The picture's width as drawn (half the coded picture in the side-by-side alpha mode).
    int32_t PictureWidth() const;
    int32_t PictureHeight() const;

    TVideoObjectListener* videoListener = nullptr;
    int32_t maxCountActive = -1;
    int32_t loop = 1;
    bool withAlpha = false;
    bool stretch = false;
    float fps = 0.0f;
    float repeatTime = 0.0f;
    float repeatRand = 0.0f;
    bool firstFrameOnLoad = true;
    bool hideInterface = false;
    bool restoreInterface = true;
    bool showFrame = false;
    bool hideFrame = true;
    bool loadIfPlayed = true;
    bool lockLocation = false;
    bool unlockLocation = true;
    bool checkCoords = false;

protected:
    // Writes the decoded frame into the frame texture.
    void UploadFrame();

    std::unique_ptr<TVideoWindow> mPlayer;
    bool mReserved = false;
    float mClock = 0.0f;
    float mFrameAccumulator = 0.0f;
    int32_t mStartCount = 0;
    bool mClosed = true;
    TTextureHandle mFrameTexture;
    float mFrameInterval = 0.0f;
    TTween mRepeatCountdown;
    bool mPlayed = false;
    bool mFrameShown = false;
    bool mOpenFailureLogged = false;
    std::vector<TVideoCue> mMonologueCues;
    std::vector<TVideoCue> mSoundCues;
    int32_t mMonologueCue = 0;
    int32_t mSoundCue = 0;
};
