/*
 * Plays a Theora movie out of memory. Open loads the file and has ParseHeaders set up the decoder;
 * from then on bytes go from mFile through mSync into mPage, pages into mStream, and packets out
 * of it into the decoder. DecodeUntil pulls packets until a frame reaches the caller's clock,
 * rewinding at the end of a pass. The uploads then convert the decoder's current picture into a
 * locked texture and fill the mask table on request. Without a successful Open there is no decoder
 * and so no picture.
 */
#include "video/video_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/log.h"

namespace {

// Pieces handed to the sync layer at a time.
constexpr size_t kReadChunk = 4096;
constexpr int32_t kPostLevelMax = 7;

int32_t Clamp255(int32_t value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// The luma columns (or rows) that both the luma plane and the chroma planes cover: luma
// sample c uses chroma sample c / 2.
int64_t LumaLimit(int64_t lumaSize, int64_t chromaSizeA, int64_t chromaSizeB) {
    // A luma width of 100 with chroma widths 40 and 48 gives min(100, 80) = 80: luma column 80
    // would need chroma sample 40, which the narrower plane lacks.
    return std::min(lumaSize, 2 * std::min(chromaSizeA, chromaSizeB));
}

bool PlanesPresent(const TVideoPicture& picture) {
    for (int i = 0; i < 3; ++i) {
        if (picture.planes[i].data == nullptr) return false;
    }
    return true;
}

}  // namespace

void VideoSampleToRgb(int32_t luma, int32_t cb, int32_t cr, int32_t& red, int32_t& green, int32_t& blue) {
    // cb and cr arrive centred, with 128 already subtracted by the callers. Luma 15 gives 0; luma
    // 125 with neutral chroma gives 9535 * 110 >> 13 = 128 on all three channels; luma 235 gives
    // 256, which the clamp cuts to 255.
    const int32_t l = 9535 * (luma - 15);
    red = Clamp255((l + 13074 * cr) >> 13);
    green = Clamp255((l - 3203 * cb - 6660 * cr) >> 13);
    blue = Clamp255((l + 16531 * cb) >> 13);
}

TVideoWindow::TVideoWindow() {
    ogg_sync_init(&mSync);
    th_info_init(&mInfo);
    th_comment_init(&mComment);
    mSyncReady = true;
    Reset();
}

TVideoWindow::~TVideoWindow() {
    FreeStreams();
    mMask.clear();
    mLensTexture.Reset();
    mFileHandle.Close();
}

// Drops the decoder and setup pointers without freeing them, so once a movie has been opened
// FreeStreams has to run first. Loop limit, listener and lens stay as the owner set them.
void TVideoWindow::Reset() {
    mActive = true;
    mReadOffset = 0;
    mHeaderCount = 0;
    mDecoder = nullptr;
    mSetup = nullptr;
    mPostLevelChange = 0;
    mFramesDecoded = 0;
    mFramesSkipped = 0;
    mPassesDone = 0;
    mRewinds = 0;
}

// mSyncReady makes a second call do nothing, so the destructor can follow any state Open left
// behind.
void TVideoWindow::FreeStreams() {
    if (!mSyncReady) return;
    th_comment_clear(&mComment);
    th_info_clear(&mInfo);
    if (mSetup != nullptr) th_setup_free(mSetup);
    mSetup = nullptr;
    if (mDecoder != nullptr) th_decode_free(mDecoder);
    mDecoder = nullptr;
    // mStream holds buffers only after ParseHeaders took over a candidate, which a header count
    // above 0 records.
    if (mHeaderCount > 0) ogg_stream_clear(&mStream);
    mHeaderCount = 0;
    ogg_sync_clear(&mSync);
    mSyncReady = false;
    mFile.clear();
    mFile.shrink_to_fit();
}

// The file is opened before anything is released, so a name that does not open leaves the previous
// movie's streams allocated but the player inactive. The answer is a plain quotient: 30000 / 1001
// is about 29.97.
float TVideoWindow::Open(const std::string& name) {
    if (!mFileHandle.Open(name, false)) {
        LogDebug(GetLog(), "TVideoWindow : error opening file %s", name.c_str());
        // Nothing to play: decode requests answer false.
        mActive = false;
        return 0.0f;
    }
    // A second movie starts from fresh stream states; the owner's settings stay.
    FreeStreams();
    ogg_sync_init(&mSync);
    th_info_init(&mInfo);
    th_comment_init(&mComment);
    mSyncReady = true;
    Reset();

    mFileName = name;
    const int32_t size = mFileHandle.GetSize();
    if (size > 0) {
        mFile.resize(static_cast<size_t>(size));
        const size_t got = std::fread(mFile.data(), 1, mFile.size(), mFileHandle.GetStream());
        mFile.resize(got);
    }
    mFileHandle.Close();

    if (!ParseHeaders()) return 0.0f;
    return static_cast<float>(mInfo.fps_numerator) / static_cast<float>(mInfo.fps_denominator);
}

// Asks the sync layer for a page and feeds it another piece of mFile while it lacks one: 10000
// bytes go in as 4096, 4096 and 1808. False means the data ran out before another full page, or no
// buffer could be had.
bool TVideoWindow::ReadPage() {
    for (;;) {
        const int result = ogg_sync_pageout(&mSync, &mPage);
        if (result > 0) return true;
        // A negative result skipped bytes that were no page: look again.
        if (result < 0) continue;
        if (mReadOffset >= mFile.size()) return false;
        const size_t n = std::min(kReadChunk, mFile.size() - mReadOffset);
        char* buffer = ogg_sync_buffer(&mSync, static_cast<long>(n));
        if (buffer == nullptr) return false;
        std::memcpy(buffer, mFile.data() + mReadOffset, n);
        ogg_sync_wrote(&mSync, static_cast<long>(n));
        mReadOffset += n;
    }
}

// Works in two stages: the opening pages are searched for the first Theora stream, then that
// stream's remaining headers are read until all three are in. Each failure clears mActive, so
// later decode requests answer false.
bool TVideoWindow::ParseHeaders() {
    bool pendingPage = false;
    while (ReadPage()) {
        // In Ogg the first pages of all streams come before any other page, so the first page
        // without that mark ends the search. It has already left the sync layer and is kept in
        // mPage for the stream below.
        if (ogg_page_bos(&mPage) == 0) {
            pendingPage = true;
            break;
        }
        ogg_stream_state candidate;
        ogg_stream_init(&candidate, ogg_page_serialno(&mPage));
        ogg_stream_pagein(&candidate, &mPage);
        ogg_packet packet;
        const bool havePacket = ogg_stream_packetout(&candidate, &packet) == 1;
        if (mHeaderCount == 0 && havePacket && th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) > 0) {
            // The stream state is taken over as it is, buffers included.
            std::memcpy(&mStream, &candidate, sizeof(mStream));
            mHeaderCount = 1;
        } else {
            // Cleared only when not taken over: after the copy, mStream uses the candidate's
            // buffers.
            ogg_stream_clear(&candidate);
        }
    }
    if (mHeaderCount == 0) {
        mActive = false;
        return false;
    }
    // ogg_stream_pagein refuses a page whose serial number differs, so a page of another stream
    // has no effect here.
    if (pendingPage) ogg_stream_pagein(&mStream, &mPage);

    while (mHeaderCount < 3) {
        const int result = ogg_stream_packetout(&mStream, &mPacket);
        if (result < 0) {
            mActive = false;
            return false;
        }
        if (result > 0) {
            // 0 is the first picture packet: the headers ended too early.
            if (th_decode_headerin(&mInfo, &mComment, &mSetup, &mPacket) <= 0) {
                mActive = false;
                return false;
            }
            ++mHeaderCount;
            continue;
        }
        if (!ReadPage()) {
            mActive = false;
            return false;
        }
        if (ogg_page_serialno(&mPage) == mStream.serialno) ogg_stream_pagein(&mStream, &mPage);
    }

    // The uploads read chroma at half width and half height, and the clock divides by the
    // frame rate: other layouts and a zero rate are not played.
    if (mInfo.pixel_fmt != TH_PF_420) {
        LogPrintf(GetLog(), "TVideoWindow : %s is not a 4:2:0 movie", mFileName.c_str());
        mActive = false;
        return false;
    }
    if (mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0) {
        LogPrintf(GetLog(), "TVideoWindow : %s has no frame rate", mFileName.c_str());
        mActive = false;
        return false;
    }
    mDecoder = th_decode_alloc(&mInfo, mSetup);
    th_setup_free(mSetup);
    mSetup = nullptr;
    if (mDecoder == nullptr) {
        mActive = false;
        return false;
    }
    mFrameDuration = 1000.0f * static_cast<float>(mInfo.fps_denominator) / static_cast<float>(mInfo.fps_numerator);
    mPostLevelMax = kPostLevelMax;
    mPostLevel = mPostLevelMax;
    int level = mPostLevel;
    th_decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
    return true;
}

// Used right after a rewind in place of NextPacket, which would count another pass if the data
// ended again. Gaps are skipped here.
bool TVideoWindow::ReadPacket() {
    for (;;) {
        const int result = ogg_stream_packetout(&mStream, &mPacket);
        if (result > 0) return true;
        if (result < 0) continue;
        if (!ReadPage()) return false;
        if (ogg_page_serialno(&mPage) == mStream.serialno) ogg_stream_pagein(&mStream, &mPage);
    }
}

bool TVideoWindow::NextPacket() {
    if (mHeaderCount == 0) return false;
    for (;;) {
        const int result = ogg_stream_packetout(&mStream, &mPacket);
        if (result > 0) return true;
        // A gap in the packet sequence ends the pass like the end of the file.
        if (result < 0) break;
        if (!ReadPage()) break;
        if (ogg_page_serialno(&mPage) == mStream.serialno) ogg_stream_pagein(&mStream, &mPage);
    }

    // The listener runs before the limit is read, so a SetLoopLimit from inside OnLoop already
    // counts for this pass. A limit of -1 never stops; with a limit of 1 the first pass ends the
    // movie.
    ++mPassesDone;
    if (mDataListener != nullptr) mDataListener->OnLoop(mPassesDone);
    if (mLoopLimit != -1 && mPassesDone >= mLoopLimit) {
        mActive = false;
        return false;
    }

    // The clock restarts with the movie, so the DecodeUntil that triggered the rewind compares the
    // new frames with 0 instead of skipping up to its old clock.
    mReadOffset = 0;
    mLastFrameEnd = 0.0f;
    mPlaybackClock = 0.0f;
    mRewound = true;
    ++mRewinds;
    // Pages of the new pass start their sequence again; stale bytes and packets would read
    // as a gap.
    ogg_sync_reset(&mSync);
    ogg_stream_reset(&mStream);
    if (mDecoder != nullptr) {
        // The next frame decoded is frame 0 of the new pass: the granule position of a
        // key frame numbered 0 (streams of version 3.2.1 on count key frames from 1).
        const int shift = mInfo.keyframe_granule_shift;
        ogg_int64_t start = static_cast<ogg_int64_t>(1) << shift;
        // With a shift of 6 the first guess is 64. A stream that counts key frames from 1 reads it
        // as frame 0; one that counts from 0 reads it as frame 1, and start drops to 0.
        if (th_granule_frame(mDecoder, start) != 0) start = 0;
        th_decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &start, sizeof(start));
    }
    if (!ReadPacket()) {
        mActive = false;
        return false;
    }
    mActive = true;
    return true;
}

// Frames that end before the clock are still decoded, since later frames build on them. At 25
// frames per second and a clock of 0.1, those ending at 0.04 and 0.08 are passed over and the one
// ending at 0.12 stays as the current picture.
bool TVideoWindow::DecodeUntil(float clock) {
    if (!mActive) return false;
    mPlaybackClock = clock;

    const int32_t rewindsAtStart = mRewinds;
    int32_t rewindsSeen = mRewinds;
    int32_t framesInCall = 0;
    int32_t framesAtRewind = 0;
    while (NextPacket()) {
        if (mRewinds != rewindsSeen) {
            // A whole pass without a picture: give up for this request.
            if (rewindsSeen != rewindsAtStart && framesInCall == framesAtRewind) break;
            rewindsSeen = mRewinds;
            framesAtRewind = framesInCall;
        }
        // A change chosen after an earlier frame is applied here, before the next packet is
        // decoded. The choices below test the bounds first, so the level stays between 0 and
        // mPostLevelMax.
        if (mPostLevelChange != 0) {
            mPostLevel += mPostLevelChange;
            if (mDecoder != nullptr && mPostLevel <= kPostLevelMax) {
                int level = mPostLevel;
                th_decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
            }
            mPostLevelChange = 0;
        }
        // The header packets that open every further pass are no pictures; their granule
        // position (0) would number the next pass's frames from -1.
        if (mDecoder == nullptr || th_packet_isheader(&mPacket) != 0) continue;
        // Packets without a granule position have -1. Where there is one, it renumbers the frame
        // about to be decoded, so the numbering follows the stream again after lost packets.
        if (mPacket.granulepos >= 0) {
            ogg_int64_t granule = mPacket.granulepos;
            th_decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
        }
        ogg_int64_t granule = -1;
        // TH_DUPFRAME is non-zero as well, so a packet that only repeats the last frame neither
        // counts as decoded nor ends the loop.
        if (th_decode_packetin(mDecoder, &mPacket, &granule) != 0) continue;

        float end = -1.0f;
        if (granule >= 0) {
            // th_granule_frame counts from 0, and a frame ends where the next one starts: at 25
            // frames per second frame 0 ends at 1 / 25 = 0.04 s and frame 9 at 0.4 s.
            const double frames = static_cast<double>(th_granule_frame(mDecoder, granule) + 1);
            end = static_cast<float>(frames * static_cast<double>(mInfo.fps_denominator) /
                                     static_cast<double>(mInfo.fps_numerator));
        }
        ++mFramesDecoded;
        ++framesInCall;
        mLastFrameEnd = end;
        // A rewind inside this request restarted the clock at 0.
        if (mPlaybackClock <= end) break;
        ++mFramesSkipped;
        mPostLevelChange = mPostLevel > 0 ? -1 : 0;
    }

    // The lead is how far the frame's end lies past the clock. With frames of 0.04 s, a lead of
    // 0.06 asks for one level more and 0.02 for one less; the change takes effect in the next
    // request.
    const float lead = mLastFrameEnd - mPlaybackClock;
    const float duration = mFrameDuration / 1000.0f;
    if (duration < lead) {
        mPostLevelChange = mPostLevel < mPostLevelMax ? 1 : 0;
    } else if (duration > lead) {
        mPostLevelChange = mPostLevel > 0 ? -1 : 0;
    }
    return true;
}

// The planes point into the decoder's own buffers and nothing is copied, so the picture has to be
// used before the next packet is decoded.
bool TVideoWindow::CurrentPicture(TVideoPicture& picture) {
    if (mDecoder == nullptr || mFramesDecoded == 0) return false;
    if (th_decode_ycbcr_out(mDecoder, picture.planes) != 0) return false;
    picture.x = static_cast<int32_t>(mInfo.pic_x);
    picture.y = static_cast<int32_t>(mInfo.pic_y);
    picture.width = static_cast<int32_t>(mInfo.pic_width);
    picture.height = static_cast<int32_t>(mInfo.pic_height);
    return true;
}

// A true answer leaves the target locked, and the caller has to unlock it. The pitch counts
// pixels, not bytes; the width is cut to it so that a row cannot run into the next.
bool TVideoWindow::LockTarget(const TTextureHandle& target, uint32_t*& pixels, int32_t& pitch, int32_t& width,
                              int32_t& height) {
    if (!target) return false;
    void* locked = nullptr;
    if (!target->Lock(&locked, &pitch) || locked == nullptr) return false;
    if (pitch <= 0) {
        target->Unlock();
        return false;
    }
    pixels = static_cast<uint32_t*>(locked);
    width = static_cast<int32_t>(std::min<uint32_t>(target->GetWidth(), static_cast<uint32_t>(pitch)));
    height = static_cast<int32_t>(std::min<uint32_t>(target->GetHeight(), 0x7FFFFFFF));
    return true;
}

void TVideoWindow::SizeMask(int32_t width, int32_t height) {
    mMask.resize(static_cast<size_t>(height));
    for (auto& row : mMask) row.assign(static_cast<size_t>(width), 0u);
}

bool TVideoWindow::ConvertPicture(const TVideoPicture& picture, uint32_t* pixels, int32_t pitch, int32_t width,
                                  int32_t height, bool fillMask) {
    if (pixels == nullptr || !PlanesPresent(picture) || picture.x < 0 || picture.y < 0) return false;
    const th_img_plane& lumaPlane = picture.planes[0];
    const th_img_plane& cbPlane = picture.planes[1];
    const th_img_plane& crPlane = picture.planes[2];
    // What remains to the right of the picture's corner: 320 luma columns with chroma 160 wide and
    // x = 16 leave 304. A corner beyond the plane gives a negative count, which becomes 0 below.
    const int64_t columns = LumaLimit(lumaPlane.width, cbPlane.width, crPlane.width) - picture.x;
    const int64_t rows = LumaLimit(lumaPlane.height, cbPlane.height, crPlane.height) - picture.y;
    const int32_t w = static_cast<int32_t>(
        std::max<int64_t>(0, std::min<int64_t>({picture.width, width, pitch, columns})));
    const int32_t h = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>({picture.height, height, rows})));
    // Sized before the empty check, so a picture with nothing to write also leaves no old mask
    // behind.
    if (fillMask) SizeMask(w, h);
    if (w == 0 || h == 0) return false;

    for (int32_t row = 0; row < h; ++row) {
        const int64_t lumaRow = picture.y + row;
        const uint8_t* luma = lumaPlane.data + lumaRow * lumaPlane.stride;
        const uint8_t* cb = cbPlane.data + (lumaRow >> 1) * cbPlane.stride;
        const uint8_t* cr = crPlane.data + (lumaRow >> 1) * crPlane.stride;
        uint32_t* out = pixels + static_cast<int64_t>(row) * pitch;
        for (int32_t col = 0; col < w; ++col) {
            const int32_t lumaCol = picture.x + col;
            int32_t r = 0, g = 0, b = 0;
            VideoSampleToRgb(luma[lumaCol], cb[lumaCol >> 1] - 128, cr[lumaCol >> 1] - 128, r, g, b);
            out[col] = 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
                       static_cast<uint32_t>(b);
        }
        if (fillMask) std::fill(mMask[static_cast<size_t>(row)].begin(), mMask[static_cast<size_t>(row)].end(), 255u);
    }
    return true;
}

// An output column takes its colour from the left half and its alpha from half a picture further
// right: with x 0 and a width of 640, colour column 10 is paired with luma column 330.
bool TVideoWindow::ConvertPictureWithAlpha(const TVideoPicture& picture, uint32_t* pixels, int32_t pitch,
                                           int32_t width, int32_t height, bool fillMask) {
    mLensHit = false;
    if (pixels == nullptr || !PlanesPresent(picture) || picture.x < 0 || picture.y < 0) return false;
    const th_img_plane& lumaPlane = picture.planes[0];
    const th_img_plane& cbPlane = picture.planes[1];
    const th_img_plane& crPlane = picture.planes[2];
    const int32_t half = picture.width / 2;
    // The alpha samples lie half a picture to the right of the colour ones and bound both.
    const int64_t columns = LumaLimit(lumaPlane.width, cbPlane.width, crPlane.width) - picture.x - half;
    const int64_t rows = LumaLimit(lumaPlane.height, cbPlane.height, crPlane.height) - picture.y;
    const int32_t w = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>({half, width, pitch, columns})));
    const int32_t h = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>({picture.height, height, rows})));
    if (fillMask) SizeMask(w, h);
    if (w == 0 || h == 0) return false;

    const TTexture* lens = mLensTexture.Get();
    const int64_t lensW = lens != nullptr ? static_cast<int64_t>(lens->GetWidth()) : 0;
    const int64_t lensH = lens != nullptr ? static_cast<int64_t>(lens->GetHeight()) : 0;
    for (int32_t row = 0; row < h; ++row) {
        const int64_t lumaRow = picture.y + row;
        const uint8_t* luma = lumaPlane.data + lumaRow * lumaPlane.stride;
        const uint8_t* cb = cbPlane.data + (lumaRow >> 1) * cbPlane.stride;
        const uint8_t* cr = crPlane.data + (lumaRow >> 1) * crPlane.stride;
        uint32_t* out = pixels + static_cast<int64_t>(row) * pitch;
        for (int32_t col = 0; col < w; ++col) {
            const int32_t lumaCol = picture.x + col;
            int32_t r = 0, g = 0, b = 0;
            VideoSampleToRgb(luma[lumaCol], cb[lumaCol >> 1] - 128, cr[lumaCol >> 1] - 128, r, g, b);
            // The alpha picture's chroma column is the colour pixel's one moved on by half
            // the output width (with an odd width, at odd columns, one short of the chroma
            // under the alpha sample itself; never past it, so inside the plane).
            const int32_t alphaCol = lumaCol + half;
            const int32_t alphaChroma = (lumaCol >> 1) + (half >> 1);
            // The red channel's formula applied to the alpha sample: with neutral cr, luma 15
            // becomes 0 and luma 235 becomes 255.
            int32_t alpha = Clamp255((9535 * (luma[alphaCol] - 15) + 13074 * (cr[alphaChroma] - 128)) >> 13);
            // The lens works inverted: its opaque pixels hide the movie, its transparent ones let
            // it through. An alpha of 200 under a lens alpha of 51 becomes 200 * 204 / 255 = 160.
            // Beyond the lens texture nothing shows.
            if (lens != nullptr) {
                const int64_t px = static_cast<int64_t>(col) + mLensX;
                const int64_t py = static_cast<int64_t>(row) + mLensY;
                if (px >= 0 && px < lensW && py >= 0 && py < lensH) {
                    const float keep =
                        static_cast<float>(255 - lens->AlphaAt(static_cast<int32_t>(px), static_cast<int32_t>(py))) /
                        255.0f;
                    alpha = static_cast<int32_t>(static_cast<float>(alpha) * keep);
                } else {
                    alpha = 0;
                }
                if (alpha > 0) mLensHit = true;
            }
            out[col] = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(r) << 16 |
                       static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
            if (fillMask) mMask[static_cast<size_t>(row)][static_cast<size_t>(col)] = static_cast<uint32_t>(alpha);
        }
    }
    return true;
}

void TVideoWindow::UploadFrame(const TTextureHandle& target, bool fillMask) { Upload(target, fillMask, false); }

void TVideoWindow::UploadFrameWithAlpha(const TTextureHandle& target, bool fillMask) {
    Upload(target, fillMask, true);
}

// The picture is fetched before the target is locked, so a movie without a decoded frame does not
// touch the texture and leaves mFrameReady as it was.
void TVideoWindow::Upload(const TTextureHandle& target, bool fillMask, bool withAlpha) {
    mAlphaLayout = withAlpha;
    mLensHit = false;
    TVideoPicture picture;
    if (!CurrentPicture(picture)) return;
    uint32_t* pixels = nullptr;
    int32_t pitch = 0, width = 0, height = 0;
    if (!LockTarget(target, pixels, pitch, width, height)) return;
    if (withAlpha) {
        ConvertPictureWithAlpha(picture, pixels, pitch, width, height, fillMask);
    } else {
        ConvertPicture(picture, pixels, pitch, width, height, fillMask);
    }
    target->Unlock();
    mFrameReady = true;
}

// The table is as large as the area last converted with a mask, which can be smaller than the
// target, so both indexes are tested against it.
uint32_t TVideoWindow::GetMaskValue(int32_t column, int32_t row) const {
    if (row < 0 || static_cast<size_t>(row) >= mMask.size()) return 0;
    const std::vector<uint32_t>& values = mMask[static_cast<size_t>(row)];
    if (column < 0 || static_cast<size_t>(column) >= values.size()) return 0;
    return values[static_cast<size_t>(column)];
}
