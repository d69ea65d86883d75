#pragma once
// Sprite-sheet animations: the frames are equal cells of one image, laid out left to right
// and then down, drawn through an inner image whose source rectangle is the current cell.
// TCadrImage shows every frame for one fixed delay; TTimeCadrImage gives each frame its own
// time from a list. Both can save their running state into a buffer and restore it.

#include <cstdint>
#include <string>
#include <vector>

#include "data/timer.h"
#include "gfx/draw_object.h"
#include "gfx/frame_sheet.h"
#include "gfx/static_image.h"

class TBaseBuffer;
class TCadrImage;
class TiXmlElement;

class TCadrImageListener {
public:
    virtual ~TCadrImageListener() = default;
    // At the end of every loop, before the frame goes back.
    virtual void OnAnimationLoop(TCadrImage* animation) = 0;
};

class TCadrImage : public DrawObject {
public:
    TCadrImage();
    ~TCadrImage() override;

    // Draws the inner image at this object's offset.
    void Draw(float alpha) override;
    // At most one frame per call; answers true while not playing.
    bool Update(float seconds) override;
    void SetVisible(bool visible) override { mImage.SetVisible(visible); }
    bool IsVisible() const override { return mImage.IsVisible(); }
    float GetX() const override { return mImage.GetX(); }
    float GetY() const override { return mImage.GetY(); }
    void SetScale(float scale) override { mImage.SetScale(scale); }
    void SetScaleXY(float sx, float sy) override { mImage.SetScaleXY(sx, sy); }
    // Also centres the rotation on the current cell once one is shown.
    void SetAngle(float radians) override;
    float GetAngle() const override { return mImage.GetAngle(); }

    // Restores the record written by SaveState. The frame is clamped to the frame list and
    // the loop counters to their range, so a damaged record cannot point outside them.
    virtual void LoadState(TBaseBuffer& buffer);
    // Starts from the start frame; -1 loops endlessly. Nothing happens without frames.
    virtual void Play(int32_t loops);
    virtual void Stop() { mPlaying = false; }
    virtual void SaveState(TBaseBuffer& buffer) const;

    // The element's sheet, cells, speed, position, blend, scale, angle and centre. Sheet
    // and cell sizes are kept within the largest sheet, the start frame within the most
    // frames, positions within the coordinate range. The texture loads now only when
    // asked; otherwise the owner calls LoadTexture later.
    void LoadFromXml(const TiXmlElement* element, bool loadNow, const std::string& folderPrefix);
    void Setup(float frameDelay, const std::string& fileName, int32_t frameCount, int32_t cellWidth,
               int32_t cellHeight, bool loadNow);
    // Resets the running state and rebuilds the frame list for the cell size.
    void SetFrames(float frameDelay, int32_t frameCount, int32_t cellWidth, int32_t cellHeight);
    // Loads the sheet; a sheet without frames becomes one frame of one second.
    void LoadTexture();
    // Builds the frame rectangles; a count beyond what the sheet can hold is cut to it.
    void BuildFrames(int32_t count);
    // The number of cells the sheet holds (never more than kMaxFrames).
    int32_t FrameCapacity() const;
    static constexpr int32_t kMaxSheetSide = ::kMaxSheetSide;
    static constexpr int32_t kMaxFrames = kMaxSheetFrames;
    // The cell of frame i in the sheet (the loaded texture's width, else the "tw" width).
    TFrameRect FrameRect(int32_t index) const;
    void SetFrame(int32_t index);

    void SetListener(TCadrImageListener* listener) { mListener = listener; }
    void SetStayOnLast(bool stay) { mStayOnLast = stay; }
    bool GetStayOnLast() const { return mStayOnLast; }
    void SetStartFrame(int32_t frame) { mStartFrame = frame; }
    void SetSheetSize(int32_t width, int32_t height) {
        mSheetWidth = width;
        mSheetHeight = height;
    }
    bool IsPlaying() const { return mPlaying; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    int32_t GetFrameCount() const { return mFrameCount; }
    float GetFrameDelay() const { return mFrameDelay; }
    float GetTimeInFrame() const { return mTimeInFrame; }
    int32_t GetLoopCount() const { return mLoopCount; }
    int32_t GetLoopsDone() const { return mLoopsDone; }
    int32_t GetStartFrame() const { return mStartFrame; }
    const std::string& GetFileName() const { return mFileName; }
    const std::vector<TFrameRect>& GetFrames() const { return mFrames; }
    StaticImage& GetImage() { return mImage; }
    const StaticImage& GetImage() const { return mImage; }

protected:
    // The inner image's source becomes frame i, cut to the loaded sheet; indices outside
    // the list change nothing.
    void ShowFrame(int32_t index);
    int32_t ClampToFrames(int32_t index) const;

    bool mPlaying = false;
    TFrameRect mFrameSize{};
    int32_t mFrameCount = 1;
    float mFrameDelay = 0.0f;
    float mTimeInFrame = 0.0f;
    int32_t mCurrentFrame = 0;
    int32_t mStartFrame = 0;
    StaticImage mImage;
    std::string mFileName;
    int32_t mLoopCount = 1;
    int32_t mLoopsDone = 0;
    int32_t mSheetWidth = 0;
    int32_t mSheetHeight = 0;
    bool mStayOnLast = false;
    TCadrImageListener* mListener = nullptr;
    std::vector<TFrameRect> mFrames;
};

class TTimeCadrImage : public TCadrImage {
public:
    TTimeCadrImage();
    ~TTimeCadrImage() override;

    bool Update(float seconds) override;
    void LoadState(TBaseBuffer& buffer) override;
    // Starts at the first frame and the first time; 0 loops behaves as endless after the
    // first pass.
    void Play(int32_t loops) override;
    void Stop() override { mTimedPlaying = false; }
    void SaveState(TBaseBuffer& buffer) const override;
    // "ctime": comma-separated seconds, appended to the frame times.
    virtual void LoadTimes(const TiXmlElement* element);

    void AddFrameTime(float seconds) { mFrameTimes.push_back(seconds); }
    const std::vector<float>& GetFrameTimes() const { return mFrameTimes; }
    size_t GetTimeCursor() const { return mTimeCursor; }
    int32_t GetFrameIndex() const { return mFrameIndex; }
    int32_t GetLoopsLeft() const { return mLoopsLeft; }
    bool IsTimedPlaying() const { return mTimedPlaying; }
    TTimer& GetTimer() { return mTimer; }

private:
    // Starts the timer with the time at the cursor when that time is above 0.
    void StartTimerAtCursor();

    std::vector<float> mFrameTimes;
    size_t mTimeCursor = 0;
    TTimer mTimer;
    bool mTimedPlaying = false;
    int32_t mFrameIndex = 0;
    int32_t mLoopsLeft = 0;
};
