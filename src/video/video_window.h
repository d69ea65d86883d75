#pragma once
// The Ogg Theora movie player. The whole file is held in memory and handed to the Ogg sync
// layer in small pieces; each decode request decodes up to the owner's clock and an upload
// converts the decoded picture into 32-bit pixels of the owner's streaming texture, either
// opaque or, for movies that carry the colour on the left and a grey alpha picture on the
// right, with alpha. The player counts passes over the movie, rewinds for the next one and
// tells its listener at the end of each. It plays no sound. Main thread only.

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "gfx/texture.h"

class TVideoWindowDataListener {
public:
    virtual ~TVideoWindowDataListener() = default;
    // At the end of every pass, with the number of passes done so far.
    virtual void OnLoop(int32_t passesDone) = 0;
};

// A decoded picture: the three planes and the visible region of the luma plane. The chroma
// planes are half as wide and half as high (4:2:0).
struct TVideoPicture {
    th_ycbcr_buffer planes;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// BT.601 in 13-bit fixed point, luma offset 15; each channel clamped to 0..255.
void VideoSampleToRgb(int32_t luma, int32_t cb, int32_t cr, int32_t& red, int32_t& green, int32_t& blue);

class TVideoWindow {
public:
    TVideoWindow();
    ~TVideoWindow();
    TVideoWindow(const TVideoWindow&) = delete;
    TVideoWindow& operator=(const TVideoWindow&) = delete;

    // Reads the whole file through the file layer and parses the Theora headers. Answers the
    // frame rate, or 0 when the file does not open or holds no playable 4:2:0 Theora stream.
    float Open(const std::string& name);
    // Decodes packets until a frame ends at or after the clock (seconds). False when the
    // player is inactive. A pass that ends inside counts, tells the listener, and either
    // rewinds or, at the loop limit, clears the active flag (still answering true).
    bool DecodeUntil(float clock);
    // Writes the current picture into the locked target, at most the target's size; with
    // fillMask the mask table gets 255 per written pixel.
    void UploadFrame(const TTextureHandle& target, bool fillMask);
    // The left half is the colour, the right half's luma the alpha (through the lens, when
    // one is set); with fillMask the mask table gets each pixel's alpha.
    void UploadFrameWithAlpha(const TTextureHandle& target, bool fillMask);
    // 0 outside the table.
    uint32_t GetMaskValue(int32_t column, int32_t row) const;

    // The conversions of the uploads on a given picture into pixels rows `pitch` pixels
    // apart; at most width x height pixels are written. Answer whether anything was.
    bool ConvertPicture(const TVideoPicture& picture, uint32_t* pixels, int32_t pitch, int32_t width,
                        int32_t height, bool fillMask);
    bool ConvertPictureWithAlpha(const TVideoPicture& picture, uint32_t* pixels, int32_t pitch, int32_t width,
                                 int32_t height, bool fillMask);

    void SetLoopLimit(int32_t passes) { mLoopLimit = passes; }
    int32_t GetLoopLimit() const { return mLoopLimit; }
    void SetAlphaLayout(bool alpha) { mAlphaLayout = alpha; }
    bool IsAlphaLayout() const { return mAlphaLayout; }
    void SetDataListener(TVideoWindowDataListener* listener) { mDataListener = listener; }
    void SetLens(const TTextureHandle& lens, int32_t offsetX, int32_t offsetY) {
        mLensTexture = lens;
        mLensX = offsetX;
        mLensY = offsetY;
    }
    void SetLensOffset(int32_t x, int32_t y) {
        mLensX = x;
        mLensY = y;
    }
    bool IsLensHit() const { return mLensHit; }
    void ClearLensHit() { mLensHit = false; }
    bool IsFrameReady() const { return mFrameReady; }
    void ClearFrameReady() { mFrameReady = false; }
    void SetStartTicks(uint32_t ticks) { mStartTicks = ticks; }
    uint32_t GetStartTicks() const { return mStartTicks; }

    bool IsActive() const { return mActive; }
    bool IsRewound() const { return mRewound; }
    void ClearRewound() { mRewound = false; }
    // The stream's picture size (the alpha layout's output is half as wide).
    int32_t GetPictureWidth() const { return static_cast<int32_t>(mInfo.pic_width); }
    int32_t GetPictureHeight() const { return static_cast<int32_t>(mInfo.pic_height); }
    float GetFrameDuration() const { return mFrameDuration; }
    float GetLastFrameEnd() const { return mLastFrameEnd; }
    float GetPlaybackClock() const { return mPlaybackClock; }
    int32_t GetPostProcessingLevel() const { return mPostLevel; }
    int32_t GetFramesDecoded() const { return mFramesDecoded; }
    int32_t GetFramesSkipped() const { return mFramesSkipped; }
    int32_t GetPassesDone() const { return mPassesDone; }
    const std::string& GetFileName() const { return mFileName; }
    size_t GetMaskRows() const { return mMask.size(); }

private:
    void Reset();
    void FreeStreams();
    bool ReadPage();
    // The next packet of the Theora stream; at the end of the data the pass is counted and
    // the movie rewinds, or, at the loop limit, the player stops and answers false.
    bool NextPacket();
    // The next packet without the end-of-data handling.
    bool ReadPacket();
    bool ParseHeaders();
    bool HasDecoder() const { return mDecoder != nullptr; }
    // The decoder's current picture; false when no frame has been decoded yet.
    bool CurrentPicture(TVideoPicture& picture);
    void Upload(const TTextureHandle& target, bool fillMask, bool withAlpha);
    // Locks the target and answers its pixels with the pitch and the writable size.
    static bool LockTarget(const TTextureHandle& target, uint32_t*& pixels, int32_t& pitch, int32_t& width,
                           int32_t& height);
    void SizeMask(int32_t width, int32_t height);

    bool mActive = true;
    size_t mReadOffset = 0;
    ogg_sync_state mSync{};
    ogg_page mPage{};
    ogg_packet mPacket{};
    ogg_stream_state mStream{};
    int32_t mHeaderCount = 0;
    th_info mInfo{};
    th_comment mComment{};
    th_dec_ctx* mDecoder = nullptr;
    th_setup_info* mSetup = nullptr;
    float mFrameDuration = 0.0f;
    float mLastFrameEnd = 0.0f;
    int32_t mPostLevel = 0;
    int32_t mPostLevelMax = 0;
    int32_t mPostLevelChange = 0;
    int32_t mFramesDecoded = 0;
    int32_t mFramesSkipped = 0;
    std::vector<uint8_t> mFile;
    float mPlaybackClock = 0.0f;
    bool mRewound = false;
    std::string mFileName;
    TFileHandle mFileHandle;
    int32_t mLoopLimit = 1;
    int32_t mPassesDone = 0;
    bool mAlphaLayout = false;
    bool mLensHit = false;
    bool mFrameReady = false;
    int32_t mLensX = 0;
    int32_t mLensY = 0;
    TTextureHandle mLensTexture;
    uint32_t mStartTicks = 0;
    TVideoWindowDataListener* mDataListener = nullptr;
    std::vector<std::vector<uint32_t>> mMask;
    // Rewinds since the player was opened; a decode request that sees two with no frame
    // between them stops, so a movie without pictures cannot keep it spinning.
    int32_t mRewinds = 0;
    bool mSyncReady = false;
};
