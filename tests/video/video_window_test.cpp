/*
 * Drives TVideoWindow from two sides. The colour and conversion tests hand it pictures built in
 * memory by Planes and compare single pixels and mask values. The playback tests write clips into
 * a sandbox, then go through Open, DecodeUntil and an upload into FakeTexture, whose untouched
 * pixels keep a sentinel value. Passes records the loop callbacks, and the Ogg page helpers cut or
 * patch a good clip into damaged ones.
 */
#include "video/video_window.h"

#include <ogg/ogg.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/ogg_fixture.h"
#include "support/sandbox.h"

namespace {

// The tests count on this clip holding 30 frames of 160 x 120 at 15 frames a second, so a rebuilt
// clip with other numbers breaks their expectations.
const char* const kPlainClip = LUMOVEX_BINARY_DIR "/assets/video/aurora.ogv";
// The picture is 320 wide: the colour half and the alpha half side by side, which give one output
// of 160 x 120.
const char* const kAlphaClip = LUMOVEX_BINARY_DIR "/assets/video/orb_alpha.ogv";
const char* const kOffsetClip = LUMOVEX_BINARY_DIR "/test_fixtures/video/offset_frame.ogv";

// Answers an empty string both for a file that can't be opened and for one without bytes; the
// callers treat either as a clip that is not there.
std::string ReadBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A texture that locks into plain memory, optionally with an alpha copy for lens tests.
class FakeTexture : public TTexture {
public:
    // The pitch counts 32-bit pixels, not bytes. The buffer holds pitch * height of them, so a
    // pitch above the width leaves padding columns in which a write past the width shows up.
    FakeTexture(uint32_t width, uint32_t height, int32_t pitch)
        : mW(width), mH(height), mPitch(pitch), pixels(static_cast<size_t>(pitch) * height, kSentinel) {}
    // Hands out the vector's own storage, so the pointer holds only while pixels is not resized.
    // Nothing refuses a second lock; the tests compare the two counters instead.
    bool Lock(void** out, int32_t* pitch) override {
        *out = pixels.data();
        *pitch = mPitch;
        ++locks;
        return true;
    }
    void Unlock() override { ++unlocks; }
    uint32_t GetWidth() const override { return mW; }
    uint32_t GetHeight() const override { return mH; }
    // The alpha copy is packed by width, unlike the pixels, which go by pitch. Coordinates are not
    // checked here, so the caller has to stay inside the texture.
    uint8_t AlphaAt(int32_t x, int32_t y) const override {
        if (alpha.empty()) return 0;
        return alpha[static_cast<size_t>(y) * mW + static_cast<size_t>(x)];
    }
    // Goes by pitch, so an x from the width up to the pitch reads the padding of that row.
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * mPitch + static_cast<size_t>(x)]; }

    // Its top byte is 0x12, so it can't be mistaken for an opaque pixel, whose top byte is 0xFF.
    static constexpr uint32_t kSentinel = 0x12345678u;
    uint32_t mW;
    uint32_t mH;
    int32_t mPitch;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> alpha;
    int locks = 0;
    int unlocks = 0;
};

// The raw pointer stays beside the handle so that tests can reach the fake's counters and buffers.
// It is declared first because the handle is built from it.
struct FakeHandle {
    FakeHandle(uint32_t w, uint32_t h, int32_t pitch) : texture(new FakeTexture(w, h, pitch)), handle(texture) {}
    FakeTexture* texture;
    TTextureHandle handle;
};

// Planes of a hand-made 4:2:0 picture with its own strides.
struct Planes {
    // Starts as plain black: luma 15 with both chroma planes at their neutral 128. The picture
    // holds pointers into the three vectors, so a copy of the picture is good only while this
    // object lives and its vectors keep their size.
    Planes(int32_t lumaW, int32_t lumaH, int32_t lumaStride, int32_t chromaStride)
        : luma(static_cast<size_t>(lumaStride) * lumaH, 15),
          cb(static_cast<size_t>(chromaStride) * (lumaH / 2), 128),
          cr(static_cast<size_t>(chromaStride) * (lumaH / 2), 128) {
        picture.planes[0] = th_img_plane{lumaW, lumaH, lumaStride, luma.data()};
        // Chroma has half the luma size each way, so a 10 x 2 luma plane gets 5 x 1 chroma planes.
        // The region to show is left for each test to set.
        picture.planes[1] = th_img_plane{lumaW / 2, lumaH / 2, chromaStride, cb.data()};
        picture.planes[2] = th_img_plane{lumaW / 2, lumaH / 2, chromaStride, cr.data()};
    }
    uint8_t& Y(int32_t x, int32_t y) { return luma[static_cast<size_t>(y) * picture.planes[0].stride + x]; }
    // Takes chroma coordinates: Cr(2, 0) colours luma columns 4 and 5 of rows 0 and 1.
    uint8_t& Cr(int32_t x, int32_t y) { return cr[static_cast<size_t>(y) * picture.planes[2].stride + x]; }
    std::vector<uint8_t> luma, cb, cr;
    TVideoPicture picture;
};

class Passes : public TVideoWindowDataListener {
public:
    // Keeps the numbers and not just a count, so a pass reported twice or out of order fails the
    // comparison.
    void OnLoop(int32_t passesDone) override { told.push_back(passesDone); }
    std::vector<int32_t> told;
};

// The pages of an Ogg file, each as its raw bytes.
std::vector<std::string> SplitPages(const std::string& file) {
    std::vector<std::string> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The bytes must be copied into libogg's own buffer, and ogg_sync_wrote then tells it how many
    // arrived; before that call pageout would find nothing.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_page page;
    // A result of 0 means no whole page is left and -1 means bytes were skipped. Both end the
    // loop, so a damaged input yields just the pages before the damage.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The page's pointers lead into the sync buffer, so header and body are copied out before
        // the next call can move it.
        pages.emplace_back(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        pages.back().append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
    ogg_sync_clear(&sync);
    return pages;
}

// Changes body bytes of a raw page and recomputes its checksum.
std::string PatchPage(std::string raw, size_t bodyOffset, const std::vector<std::pair<size_t, uint8_t>>& bytes,
                      uint8_t mask = 0xFF) {
    // A page header is 27 bytes plus a segment table whose length stands in byte 26; with one
    // segment the body starts at 28. The cast keeps counts above 127 from turning negative.
    const size_t headerLen = 27 + static_cast<uint8_t>(raw[26]);
    for (const auto& [at, value] : bytes) {
        char& c = raw[headerLen + bodyOffset + at];
        // Replaces just the bits set in the mask. With mask 0x18 and value 0x10, a byte 0x4B
        // becomes 0x53.
        c = static_cast<char>((static_cast<uint8_t>(c) & ~mask) | (value & mask));
    }
    ogg_page page;
    page.header = reinterpret_cast<unsigned char*>(&raw[0]);
    page.header_len = static_cast<long>(headerLen);
    page.body = reinterpret_cast<unsigned char*>(&raw[headerLen]);
    page.body_len = static_cast<long>(raw.size() - headerLen);
    // The page points into raw, so the new checksum lands in the returned bytes. Without it libogg
    // would drop the page, and the test would exercise a lost page instead of the changed field.
    ogg_page_checksum_set(&page);
    return raw;
}

int64_t PageGranule(const std::string& raw) {
    int64_t g = 0;
    // The granule position is eight bytes, lowest first, from offset 6, so the loop starts at the
    // highest. Bytes 01 02 followed by zeros give 513.
    for (int i = 7; i >= 0; --i) g = (g << 8) | static_cast<uint8_t>(raw[6 + i]);
    return g;
}

class VideoWindowTest : public testsupport::SandboxTest {
protected:
    // The clip's bytes; tests that need the clips check REQUIRE_CLIPS() first.
    std::string Clip(const char* path) {
        // ADD_FAILURE marks the test as failed but doesn't leave it, so the caller goes on with an
        // empty string.
        std::string bytes = ReadBytes(path);
        if (bytes.empty()) ADD_FAILURE() << "missing " << path;
        return bytes;
    }
    // Asks for the plain and the alpha clip together. The offset clip is not included; its one
    // test checks for it itself.
    bool HaveClips() const { return !ReadBytes(kPlainClip).empty() && !ReadBytes(kAlphaClip).empty(); }
};

// FAIL returns from the function it stands in, so this has to be used directly in a test body;
// inside a helper it would leave only the helper. Missing clips count as a failure, not as a
// skipped test.
#define REQUIRE_CLIPS()                                                  \
    do {                                                                 \
        if (!HaveClips()) FAIL() << "the Theora clips are not built"; \
    } while (0)

}  // namespace

TEST(VideoColour, Bt601EndsAndChannels) {
    // Luma is the raw sample, while cb and cr have 128 already taken off. For 125 the luma step is
    // 110, and 9535 * 110 is 1048850, which shifted right by 13 gives 128.
    struct Case {
        int32_t y, cb, cr;
        int32_t r, g, b;
    } cases[] = {
        {15, 0, 0, 0, 0, 0},         // black
        {235, 0, 0, 255, 255, 255},  // white after clamping (256 before)
        {0, 0, 0, 0, 0, 0},          // below black clamps to 0
        {125, 0, 0, 128, 128, 128},  // 9535 * 110 >> 13
        {81, -38, 112, 255, 0, 0},   // red of the studio range
        {145, -74, -94, 0, 255, 0},  // green
        {41, 112, -18, 0, 0, 255},   // blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        int32_t r = -1, g = -1, b = -1;
        VideoSampleToRgb(c.y, c.cb, c.cr, r, g, b);
        EXPECT_NEAR(r, c.r, 2);
        EXPECT_NEAR(g, c.g, 2);
        EXPECT_NEAR(b, c.b, 2);
    }
}

TEST(VideoConvert, ReadsThePictureRegionThroughStridesAndStaysInsideTheTarget) {
    // A 16 x 8 coded frame with wide strides; the picture is 10 x 6 at (2, 2).
    Planes planes(16, 8, 24, 13);
    for (int32_t y = 0; y < 8; ++y) {
        // Each position gets its own value: x moves it by 10 and y by at most 7, so rows never run
        // into the next column. The largest, 15 + 150 + 7 = 172, still fits a byte.
        for (int32_t x = 0; x < 16; ++x) planes.Y(x, y) = static_cast<uint8_t>(15 + 10 * x + y);
    }
    planes.picture.x = 2;
    planes.picture.y = 2;
    planes.picture.width = 10;
    planes.picture.height = 6;

    TVideoWindow player;
    // The target is smaller than the picture: 4 x 3 of a row of 6 pixels.
    std::vector<uint32_t> pixels(6 * 4, FakeTexture::kSentinel);
    // After the buffer come its pitch in pixels, the width and height to fill, and whether to
    // build the mask.
    ASSERT_TRUE(player.ConvertPicture(planes.picture, pixels.data(), 6, 4, 3, true));
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint32_t got = pixels[static_cast<size_t>(y) * 6 + x];
            // Columns 4 and 5 and the whole of row 3 belong to the buffer but not to the target,
            // so a write there would replace the sentinel.
            if (x >= 4 || y >= 3) {
                EXPECT_EQ(got, FakeTexture::kSentinel);
                continue;
            }
            int32_t r = 0, g = 0, b = 0;
            // Output (0, 0) must read coded position (2, 2), luma 37, and output (3, 2) must read
            // (5, 4), luma 69. Chroma is still neutral, hence the zeros.
            VideoSampleToRgb(15 + 10 * (x + 2) + (y + 2), 0, 0, r, g, b);
            EXPECT_EQ(got, 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
                               static_cast<uint32_t>(b));
        }
    }
    // The mask covers what was written, here 4 x 3, and a position outside it, negative ones too,
    // answers 0.
    EXPECT_EQ(player.GetMaskRows(), 3u);
    EXPECT_EQ(player.GetMaskValue(3, 2), 255u);
    EXPECT_EQ(player.GetMaskValue(4, 2), 0u);
    EXPECT_EQ(player.GetMaskValue(0, 3), 0u);
    EXPECT_EQ(player.GetMaskValue(-1, 0), 0u);

    // A picture region claimed beyond the planes is cut to what they hold.
    planes.picture.width = 1000;
    // From (2, 2) the planes hold 16 - 2 = 14 columns and 8 - 2 = 6 rows. The target of 40 x 20
    // has room for more, so only the planes can set the limit.
    planes.picture.height = 1000;
    std::vector<uint32_t> wide(40 * 20, FakeTexture::kSentinel);
    ASSERT_TRUE(player.ConvertPicture(planes.picture, wide.data(), 40, 40, 20, true));
    EXPECT_EQ(player.GetMaskRows(), 6u);  // rows 2..7
    EXPECT_EQ(player.GetMaskValue(13, 5), 255u);  // columns 2..15
    EXPECT_EQ(player.GetMaskValue(14, 5), 0u);
    // The first pixel right of the 14 columns, and below it the first pixel under the 6 rows, must
    // still be untouched.
    EXPECT_EQ(wide[14], FakeTexture::kSentinel);
    EXPECT_EQ(wide[40 * 6], FakeTexture::kSentinel);
}

TEST(VideoConvert, BottomUpPlanesWithNegativeStrides) {
    Planes planes(4, 2, 4, 2);
    planes.Y(0, 0) = 235;  // row 0 white, row 1 black
    planes.Y(1, 0) = 235;
    planes.Y(2, 0) = 235;
    planes.Y(3, 0) = 235;
    // Present the rows in the opposite order: data at the last row, negative stride.
    TVideoPicture flipped = planes.picture;
    for (int i = 0; i < 3; ++i) {
        // The pointer has to move while the stride is still positive. Luma moves by (2 - 1) * 4
        // bytes to row 1; the chroma planes have one row and stay where they are.
        flipped.planes[i].data += (flipped.planes[i].height - 1) * flipped.planes[i].stride;
        flipped.planes[i].stride = -flipped.planes[i].stride;
    }
    flipped.width = 4;
    flipped.height = 2;
    TVideoWindow player;
    std::vector<uint32_t> pixels(8, 0);
    ASSERT_TRUE(player.ConvertPicture(flipped, pixels.data(), 4, 4, 2, false));
    // The flipped picture begins with the last stored row, so black comes out on top and the white
    // row second.
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[4], 0xFFFFFFFFu);
    EXPECT_EQ(player.GetMaskRows(), 0u);  // no mask asked for
}

TEST(VideoConvert, AlphaHalfAndLens) {
    // 8 x 2 picture: colour in columns 0..3, alpha in 4..7.
    Planes planes(8, 2, 8, 4);
    const uint8_t alphaLuma[4] = {15, 235, 125, 235};
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            planes.Y(x, y) = 235;
            planes.Y(x + 4, y) = alphaLuma[x];
        }
    }
    planes.picture.width = 8;
    planes.picture.height = 2;

    TVideoWindow player;
    std::vector<uint32_t> pixels(8, 0);
    // The target is half as wide as the picture: output column x takes its colour from column x
    // and its alpha from column x + 4.
    ASSERT_TRUE(player.ConvertPictureWithAlpha(planes.picture, pixels.data(), 4, 4, 2, true));
    // A pixel with alpha 0 still carries its white colour, as the two halves are converted
    // independently.
    EXPECT_EQ(pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2] >> 24, 128u);
    EXPECT_EQ(player.GetMaskValue(2, 1), 128u);
    EXPECT_FALSE(player.IsLensHit());

    // The alpha picture's red comes from its own chroma: a red-shifted alpha half is more
    // opaque than its luma alone.
    planes.Cr(2, 0) = 128 + 40;
    // Cr column 2 is the first chroma sample of the alpha half, so the colour half is not
    // affected. With luma 15 the whole alpha of pixel 0 comes from this shift.
    ASSERT_TRUE(player.ConvertPictureWithAlpha(planes.picture, pixels.data(), 4, 4, 2, false));
    EXPECT_GT(pixels[0] >> 24, 0u);

    // Through a 2 x 2 lens: an opaque alpha picture keeps what the lens lets through.
    planes.Cr(2, 0) = 128;
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 4; ++x) planes.Y(4 + x, y) = 235;
    }
    FakeHandle lens(2, 2, 2);
    // Lens alpha works in reverse: 0 lets the picture through whole, 255 hides it, and everything
    // beside the lens is hidden as well.
    lens.texture->alpha = {0, 255, 0, 64};  // (0,0) (1,0) / (0,1) (1,1)
    // Written as a float product, so its cut to an integer falls the same way as a float
    // conversion would; the value is about 191.
    const uint32_t through64 = static_cast<uint32_t>(255.0f * ((255 - 64) / 255.0f));
    struct Case {
        int32_t offsetX;
        uint32_t row0[4];
        uint32_t row1[4];
    } cases[] = {
        {1, {0, 0, 0, 0}, {through64, 0, 0, 0}},           // column 0 sees lens column 1
        {-1, {0, 255, 0, 0}, {0, 255, through64, 0}},      // columns 1 and 2 see the lens
        {5, {0, 0, 0, 0}, {0, 0, 0, 0}},                   // the lens is beside the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetX);
        // Output column x looks at lens column x + offsetX. With -1, column 1 meets lens column 0
        // and column 2 meets lens column 1, while columns 0 and 3 fall outside.
        player.SetLens(lens.handle, c.offsetX, 0);
        ASSERT_TRUE(player.ConvertPictureWithAlpha(planes.picture, pixels.data(), 4, 4, 2, true));
        bool anyVisible = false;
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(pixels[static_cast<size_t>(x)] >> 24, c.row0[x]) << x;
            EXPECT_EQ(pixels[static_cast<size_t>(4 + x)] >> 24, c.row1[x]) << x;
            EXPECT_EQ(player.GetMaskValue(x, 1), c.row1[x]);
            anyVisible = anyVisible || c.row0[x] != 0 || c.row1[x] != 0;
        }
        // The hit flag has to follow each conversion: after two cases with visible pixels, the
        // lens moved beside the picture must bring it back to false.
        EXPECT_EQ(player.IsLensHit(), anyVisible);
    }
}

TEST(VideoConvert, OddHalfWidthReadsTheAlphaChromaHalfTheHalfAlong) {
    // 10 x 2 picture: colour in columns 0..4, alpha in 5..9 (luma 15: no alpha of its own).
    // Output column x takes the alpha picture's chroma at x / 2 + 5 / 2.
    Planes planes(10, 2, 10, 5);
    planes.picture.width = 10;
    planes.picture.height = 2;
    planes.Cr(2, 0) = 128 + 40;
    TVideoWindow player;
    std::vector<uint32_t> pixels(10, 0);
    ASSERT_TRUE(player.ConvertPictureWithAlpha(planes.picture, pixels.data(), 5, 5, 2, false));
    // 13074 * 40 is 522960, which shifted right by 13 leaves 63.
    const uint32_t shifted = static_cast<uint32_t>((13074 * 40) >> 13);
    // Columns 0 and 1 both read chroma column 0 + 2, the shifted one. Halving the full position,
    // (x + 5) / 2, would send column 1 to chroma column 3 and lose its shift.
    const uint32_t want[5] = {shifted, shifted, 0, 0, 0};
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(pixels[static_cast<size_t>(x)] >> 24, want[x]) << x;
}

TEST_F(VideoWindowTest, MissingAndForeignFilesAnswerNoRate) {
    // Files are written below assets/, while Open takes the path without that folder. No file is
    // written for the first name in the loop.
    Box().WriteFile("assets/video/text.ogv", "this is not an Ogg file at all");
    Box().WriteFile("assets/video/empty.ogv", "");
    Box().WriteFile("assets/video/tone.ogg", audiotest::EncodeOggTone(1, 22050, 0.2));
    for (const char* name : {"video/missing.ogv", "video/text.ogv", "video/empty.ogv", "video/tone.ogg"}) {
        SCOPED_TRACE(name);
        TVideoWindow player;
        Passes passes;
        player.SetDataListener(&passes);
        // Endless looping is the harder setting here: a failed Open must not leave a player that
        // rewinds for ever or reports passes.
        player.SetLoopLimit(-1);
        EXPECT_EQ(player.Open(name), 0.0f);
        EXPECT_FALSE(player.DecodeUntil(1.0f));
        FakeHandle target(8, 8, 8);
        player.UploadFrame(target.handle, true);
        EXPECT_FALSE(player.IsFrameReady());
        // With no frame decoded, the upload has to give up before it locks the texture.
        EXPECT_EQ(target.texture->locks, 0);
        EXPECT_TRUE(passes.told.empty());
    }
}

TEST_F(VideoWindowTest, OnePassDecodesEveryLateFrameThenStops) {
    REQUIRE_CLIPS();
    Box().WriteFile("assets/video/a.ogv", Clip(kPlainClip));
    TVideoWindow player;
    Passes passes;
    player.SetDataListener(&passes);
    // Open answers the frame rate, and 0 means failure. No loop limit is set, so this test also
    // pins the default of a single pass.
    EXPECT_FLOAT_EQ(player.Open("video/a.ogv"), 15.0f);
    EXPECT_TRUE(player.IsActive());
    EXPECT_EQ(player.GetPictureWidth(), 160);
    EXPECT_EQ(player.GetPictureHeight(), 120);
    EXPECT_NEAR(player.GetFrameDuration(), 1000.0f / 15.0f, 1e-3);
    EXPECT_EQ(player.GetPostProcessingLevel(), 7);

    FakeHandle early(4, 4, 4);
    player.UploadFrame(early.handle, false);  // nothing decoded yet
    EXPECT_FALSE(player.IsFrameReady());

    // The clock is far beyond the 2 seconds of film, so all 30 frames are late and count as
    // skipped. The call that reaches the end still answers true; the next one answers false and
    // reports nothing more.
    EXPECT_TRUE(player.DecodeUntil(100.0f));
    EXPECT_EQ(player.GetFramesDecoded(), 30);
    EXPECT_EQ(player.GetFramesSkipped(), 30);
    EXPECT_NEAR(player.GetLastFrameEnd(), 2.0f, 1e-4);
    EXPECT_EQ(passes.told, std::vector<int32_t>{1});
    EXPECT_FALSE(player.IsActive());
    EXPECT_FALSE(player.IsRewound());
    EXPECT_FALSE(player.DecodeUntil(101.0f));
    EXPECT_EQ(passes.told.size(), 1u);
}

TEST_F(VideoWindowTest, EndlessLoopRewindsEachPassAndKeepsPlaying) {
    REQUIRE_CLIPS();
    Box().WriteFile("assets/video/a.ogv", Clip(kPlainClip));
    TVideoWindow player;
    Passes passes;
    player.SetDataListener(&passes);
    player.SetLoopLimit(-1);
    ASSERT_GT(player.Open("video/a.ogv"), 0.0f);

    // The owner's way: a frame's worth of clock per call, restarting at 0 after a rewind.
    int frame = 0;
    int rewinds = 0;
    // One frame per call over a clip of 30 frames passes the end twice and stops within the third
    // pass, hence two rewinds.
    for (int call = 0; call < 75; ++call) {
        ++frame;
        ASSERT_TRUE(player.DecodeUntil(static_cast<float>(frame) / 15.0f));
        if (player.IsRewound()) {
            ++rewinds;
            // The flag is cleared and the clock restarted together, because after a rewind the
            // player's frame times count from 0 again. Keeping the old clock would make the new
            // pass look late.
            player.ClearRewound();
            frame = 0;
            EXPECT_NEAR(player.GetLastFrameEnd(), 1.0f / 15.0f, 1e-4) << "a pass starts at its first frame";
        }
        EXPECT_TRUE(player.IsActive());
    }
    EXPECT_EQ(rewinds, 2);
    EXPECT_EQ(passes.told, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(player.GetFramesSkipped(), 0);

    // A clock far past the end: one pass is skipped through, then the next pass starts at
    // its first frame instead of chasing the clock for ever.
    ASSERT_TRUE(player.DecodeUntil(1.0e6f));
    EXPECT_TRUE(player.IsRewound());
    EXPECT_TRUE(player.IsActive());
    // Just one more pass is reported, although the clock has room for a great many.
    EXPECT_EQ(passes.told.size(), 3u);
    EXPECT_NEAR(player.GetLastFrameEnd(), 1.0f / 15.0f, 1e-4);
}

TEST_F(VideoWindowTest, UploadsClampToTheTargetAndFillTheMask) {
    REQUIRE_CLIPS();
    Box().WriteFile("assets/video/a.ogv", Clip(kPlainClip));
    Box().WriteFile("assets/video/b.ogv", Clip(kAlphaClip));

    TVideoWindow plain;
    ASSERT_GT(plain.Open("video/a.ogv"), 0.0f);
    ASSERT_TRUE(plain.DecodeUntil(0.5f));
    // Smaller than the picture both ways and with six padding pixels in each row, so the width and
    // the pitch can't be mixed up unnoticed.
    FakeHandle small(64, 48, 70);
    plain.UploadFrame(small.handle, true);
    EXPECT_TRUE(plain.IsFrameReady());
    EXPECT_FALSE(plain.IsAlphaLayout());
    EXPECT_EQ(small.texture->locks, 1);
    EXPECT_EQ(small.texture->unlocks, 1);
    EXPECT_EQ(plain.GetMaskRows(), 48u);
    EXPECT_EQ(plain.GetMaskValue(63, 47), 255u);
    EXPECT_EQ(plain.GetMaskValue(64, 0), 0u);
    EXPECT_EQ(plain.GetMaskValue(0, 48), 0u);
    uint32_t distinct = 0;
    for (int32_t y = 0; y < 48; ++y) {
        EXPECT_EQ(small.texture->At(64, y), FakeTexture::kSentinel);  // beyond the width, inside the pitch
        for (int32_t x = 0; x < 64; ++x) {
            EXPECT_EQ(small.texture->At(x, y) >> 24, 0xFFu);
            // Counts the pixels that differ from the corner pixel, not the number of different
            // colours.
            if (small.texture->At(x, y) != small.texture->At(0, 0)) ++distinct;
        }
    }
    EXPECT_GT(distinct, 100u) << "the picture has a gradient";

    TVideoWindow alpha;
    alpha.SetAlphaLayout(true);
    ASSERT_GT(alpha.Open("video/b.ogv"), 0.0f);
    // The reported width spans both halves, although the texture below needs only 160 columns.
    EXPECT_EQ(alpha.GetPictureWidth(), 320);
    ASSERT_TRUE(alpha.DecodeUntil(0.01f));  // the first frame: the orb at (30, 60)
    FakeHandle full(160, 120, 160);
    alpha.UploadFrameWithAlpha(full.handle, true);
    EXPECT_TRUE(alpha.IsAlphaLayout());
    EXPECT_GT(full.texture->At(30, 60) >> 24, 200u);
    EXPECT_LT(full.texture->At(150, 5) >> 24, 16u);
    EXPECT_EQ(alpha.GetMaskValue(30, 60), full.texture->At(30, 60) >> 24);
    EXPECT_EQ(alpha.GetMaskRows(), 120u);

    // A lens over columns 20..39 only: the orb's middle shows, its rim beside the lens not.
    const uint32_t rimBefore = full.texture->At(45, 60) >> 24;
    // The rim has to be visible before the lens is set, or its alpha of 0 afterwards would prove
    // nothing.
    EXPECT_GT(rimBefore, 50u);
    FakeHandle lens(20, 120, 20);
    // All zero, so the lens hides nothing within its own 20 columns and only its edges matter.
    lens.texture->alpha.assign(20 * 120, 0);
    alpha.SetLens(lens.handle, -20, 0);  // output column x looks at lens column x - 20
    alpha.UploadFrameWithAlpha(full.handle, false);
    EXPECT_TRUE(alpha.IsLensHit());
    EXPECT_GT(full.texture->At(30, 60) >> 24, 200u);
    // Column 45 looks at lens column 25 and column 19 at lens column -1. Both are outside, and the
    // earlier alpha in the reused texture must be overwritten with 0.
    EXPECT_EQ(full.texture->At(45, 60) >> 24, 0u);
    EXPECT_EQ(full.texture->At(19, 60) >> 24, 0u);
    alpha.SetLensOffset(500, 0);
    alpha.UploadFrameWithAlpha(full.handle, false);
    EXPECT_FALSE(alpha.IsLensHit());
}

TEST_F(VideoWindowTest, PictureOffsetInsideTheCodedFrame) {
    const std::string bytes = ReadBytes(kOffsetClip);
    if (bytes.empty()) FAIL() << "the offset fixture is not built";
    Box().WriteFile("assets/video/o.ogv", bytes);
    TVideoWindow player;
    ASSERT_FLOAT_EQ(player.Open("video/o.ogv"), 10.0f);
    EXPECT_EQ(player.GetPictureWidth(), 40);
    EXPECT_EQ(player.GetPictureHeight(), 24);
    ASSERT_TRUE(player.DecodeUntil(0.05f));
    // Theora codes frames in multiples of 16, so a 40 x 24 picture needs at least 48 x 32. A
    // converter that ignored the picture region would write into the margin checked below.
    FakeHandle target(48, 32, 48);
    player.UploadFrame(target.handle, false);
    // The black border of the coded frame never shows: only the white picture is written.
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 48; ++x) {
            const uint32_t got = target.texture->At(x, y);
            if (x >= 40 || y >= 24) {
                EXPECT_EQ(got, FakeTexture::kSentinel);
            } else {
                // Compares against a bound, since lossy coding does not keep white at exactly 255.
                EXPECT_GT(got & 0xFF, 200u) << x << "," << y;
            }
        }
    }
}

TEST_F(VideoWindowTest, DamagedMoviesEndCleanly) {
    REQUIRE_CLIPS();
    const std::string clip = Clip(kPlainClip);
    const std::vector<std::string> pages = SplitPages(clip);
    ASSERT_GT(pages.size(), 3u);
    std::string headersOnly;
    size_t headerBytes = 0;
    for (const std::string& page : pages) {
        // Header pages carry granule position 0, so the first page with another value marks the
        // end of the headers.
        if (PageGranule(page) != 0) break;
        headersOnly += page;
    }
    headerBytes = headersOnly.size();
    ASSERT_GT(headerBytes, 0u);
    ASSERT_LT(headerBytes, clip.size());

    // Byte 41 of the identification header holds the pixel format in bits 3 and 4
    // (2: 4:2:2); bytes 22..25 the frame-rate numerator.
    std::string yuv422 = PatchPage(pages[0], 0, {{41, 2 << 3}}, 0x18);
    for (size_t i = 1; i < pages.size(); ++i) yuv422 += pages[i];
    std::string noRate = PatchPage(pages[0], 0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}});
    for (size_t i = 1; i < pages.size(); ++i) noRate += pages[i];

    // The field opens says whether Open is expected to succeed: damage to the headers must refuse
    // the file, while damage after them only shortens the movie.
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"cut in the first page", clip.substr(0, 30), false},
        {"cut in the headers", clip.substr(0, headerBytes - 10), false},
        {"4:2:2", yuv422, false},
        {"zero frame rate", noRate, false},
        {"headers without frames", headersOnly, true},
        {"cut in the frames", clip.substr(0, clip.size() / 2), true},
    };
    for (const Case& c : cases) {
        // Both limits matter: a movie without frames that loops endlessly could rewind for ever
        // within one request.
        for (int32_t limit : {1, -1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", loop limit " << limit);
            Box().WriteFile("assets/video/bad.ogv", c.bytes);
            TVideoWindow player;
            Passes passes;
            player.SetDataListener(&passes);
            player.SetLoopLimit(limit);
            const float rate = player.Open("video/bad.ogv");
            if (!c.opens) {
                EXPECT_EQ(rate, 0.0f);
                EXPECT_FALSE(player.IsActive());
                EXPECT_FALSE(player.DecodeUntil(0.5f));
                continue;
            }
            ASSERT_EQ(rate, 15.0f);
            // Every request returns, whatever the clock, and frames never exceed the cut.
            for (float clock : {0.1f, 0.5f, 1000.0f, 1.0e9f}) {
                if (!player.DecodeUntil(clock)) break;
            }
            // Four requests, with room for one full clip of 30 frames in each.
            EXPECT_LE(player.GetFramesDecoded(), 4 * 30);
            if (limit == 1) {
                EXPECT_FALSE(player.IsActive());
                EXPECT_EQ(passes.told, std::vector<int32_t>{1});
            } else {
                EXPECT_TRUE(player.IsActive());
                // A pass counts even when it held no frame. The upper bound allows two passes for
                // each of the four requests.
                EXPECT_FALSE(passes.told.empty());
                EXPECT_LE(passes.told.size(), 8u);
            }
        }
    }
}
