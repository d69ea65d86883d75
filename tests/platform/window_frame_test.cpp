// The window's frame kept until its end: a frame the same as the last draws nothing, every
// kind of change draws, and what is dropped or kept whole never changes the window's
// pixels. The window is the fixture's 64 x 64 one on SDL's software renderer, read back
// after each frame.
#include "platform/window_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/video_fixture.h"
#include "platform/render_copy.h"

namespace {

// What a frame of the small scene draws, each field one kind of change.
struct Scene {
    float spriteX = 10.0f;
    Uint8 spriteAlpha = 200;
    Uint8 spriteRed = 255;
    SDL_BlendMode spriteBlend = SDL_BLENDMODE_BLEND;
    SDL_Rect spriteSource{0, 0, 8, 8};
    double degrees = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color fill{200, 40, 40, 160};
    SDL_Rect fillRect{30, 30, 12, 9};
    float vertexX = 50.0f;
    float scale = 1.0f;
    SDL_Rect viewport{0, 0, 64, 64};
    bool clipped = false;
    bool extraDraw = false;
    bool backdropDrawn = true;
};

class WindowFrameTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SetWindowFrameKeeping(true);
        mBackdrop = MakeTexture(64, 64, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 4 << 8 | y * 4); });
        mSprite = MakeTexture(8, 8, [](int x, int y) { return 0x80000000u | static_cast<uint32_t>((x * 32) << 16 | y * 32); });
        ASSERT_NE(mBackdrop, nullptr);
        ASSERT_NE(mSprite, nullptr);
        SDL_SetTextureBlendMode(mBackdrop, SDL_BLENDMODE_NONE);
    }
    void TearDown() override {
        ReleaseWindowFrame();
        FrameDestroyTexture(mBackdrop);
        FrameDestroyTexture(mSprite);
        SetWindowFrameKeeping(true);
        VideoTest::TearDown();
    }
    SDL_Texture* MakeTexture(int w, int h, uint32_t (*argb)(int, int)) {
        SDL_Surface* s = MakeSurface(w, h, argb);
        SDL_Texture* t = SDL_CreateTextureFromSurface(Sdl(), s);
        SDL_FreeSurface(s);
        return t;
    }
    // One frame of the scene; answers whether it was drawn.
    bool Frame(const Scene& scene) {
        SDL_Renderer* r = Sdl();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        BeginWindowFrame(r);
        SDL_RenderSetScale(r, scene.scale, scene.scale);
        SDL_RenderSetViewport(r, &scene.viewport);
        const SDL_Rect clip{4, 4, 40, 40};
        SDL_RenderSetClipRect(r, scene.clipped ? &clip : nullptr);
        if (scene.backdropDrawn) {
            const SDL_FRect whole{0, 0, 64, 64};
            FrameCopy(r, mBackdrop, nullptr, &whole);
        }
        SDL_SetTextureAlphaMod(mSprite, scene.spriteAlpha);
        SDL_SetTextureColorMod(mSprite, scene.spriteRed, 255, 255);
        SDL_SetTextureBlendMode(mSprite, scene.spriteBlend);
        const SDL_FRect at{scene.spriteX, 12.0f, 16.0f, 16.0f};
        FrameCopyEx(r, mSprite, &scene.spriteSource, &at, scene.degrees, nullptr, scene.flip);
        SDL_SetRenderDrawColor(r, scene.fill.r, scene.fill.g, scene.fill.b, scene.fill.a);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        FrameFillRect(r, &scene.fillRect);
        const SDL_Vertex v[3] = {{{scene.vertexX, 40.0f}, {255, 255, 0, 255}, {0, 0}},
                                 {{60.0f, 44.0f}, {0, 255, 255, 255}, {0, 0}},
                                 {{52.0f, 60.0f}, {255, 0, 255, 255}, {0, 0}}};
        FrameGeometry(r, nullptr, v, 3, nullptr, 0);
        if (scene.extraDraw) {
            const SDL_FRect corner{0, 0, 8, 8};
            FrameCopy(r, mSprite, nullptr, &corner);
        }
        SDL_RenderSetScale(r, 1.0f, 1.0f);
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        return EndWindowFrame();
    }
    std::vector<uint32_t> Window() {
        std::vector<uint32_t> pixels(64 * 64);
        EXPECT_EQ(FrameReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4), 0);
        for (uint32_t& p : pixels) p |= 0xFF000000u;  // the window has no alpha
        return pixels;
    }

    // The kept path's frames against the plain path's, pixel for pixel, frame by frame.
    static void ExpectSameFrames(const std::vector<std::vector<uint32_t>>& kept,
                                 const std::vector<std::vector<uint32_t>>& plain) {
        ASSERT_EQ(kept.size(), plain.size());
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == plain[i]) << "frame " << i;
    }

    // `count` frames on the kept path or the plain one, each begun with the clear's colour,
    // drawn by `draw` (given the frame's number) and read back.
    std::vector<std::vector<uint32_t>> Frames(bool keeping, int count, SDL_Color clear,
                                              const std::function<void(SDL_Renderer*, int)>& draw) {
        SetWindowFrameKeeping(keeping);
        std::vector<std::vector<uint32_t>> shots;
        for (int i = 0; i < count; ++i) {
            SDL_Renderer* r = Sdl();
            SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
            BeginWindowFrame(r);
            draw(r, i);
            EXPECT_TRUE(EndWindowFrame());
            shots.push_back(Window());
        }
        return shots;
    }

    SDL_Texture* mBackdrop = nullptr;
    SDL_Texture* mSprite = nullptr;
};

}  // namespace

// The same frame twice: the second sends SDL nothing and answers false (nothing to
// present). Then each kind of change draws its frame, and the frame after it, the same
// again, draws nothing.
TEST_F(WindowFrameTest, AFrameLikeTheLastDrawsNothingAndEveryKindOfChangeDraws) {
    const Scene base;
    ASSERT_TRUE(Frame(base));
    const uint64_t sent = GetSentWindowDraws();
    EXPECT_FALSE(Frame(base));
    EXPECT_EQ(GetSentWindowDraws(), sent);

    struct Change {
        const char* name;
        std::function<void(Scene&)> make;
        std::function<void()> beside;  // a change outside the draws
    };
    const Change changes[] = {
        {"a pixel further", [](Scene& s) { s.spriteX += 1.0f; }, nullptr},
        {"another alpha", [](Scene& s) { s.spriteAlpha = 199; }, nullptr},
        {"another colour", [](Scene& s) { s.spriteRed = 254; }, nullptr},
        {"another blend", [](Scene& s) { s.spriteBlend = SDL_BLENDMODE_ADD; }, nullptr},
        {"another frame of the sheet", [](Scene& s) { s.spriteSource = SDL_Rect{1, 0, 7, 8}; }, nullptr},
        {"turned", [](Scene& s) { s.degrees = 0.5; }, nullptr},
        {"mirrored", [](Scene& s) { s.flip = SDL_FLIP_HORIZONTAL; }, nullptr},
        {"another fill colour", [](Scene& s) { s.fill.g = 41; }, nullptr},
        {"a fill moved", [](Scene& s) { s.fillRect.x = 31; }, nullptr},
        {"a vertex moved", [](Scene& s) { s.vertexX = 49.5f; }, nullptr},
        {"another render scale", [](Scene& s) { s.scale = 1.5f; }, nullptr},
        {"another viewport", [](Scene& s) { s.viewport = SDL_Rect{2, 0, 62, 64}; }, nullptr},
        {"a clip", [](Scene& s) { s.clipped = true; }, nullptr},
        {"a draw more (a caret shown)", [](Scene& s) { s.extraDraw = true; }, nullptr},
        {"a draw less (the backdrop gone)", [](Scene& s) { s.backdropDrawn = false; }, nullptr},
        {"the sprite's pixels updated (a movie's frame)", nullptr,
         [this] {
             const uint32_t pixel = 0xFF00FF00u;
             const SDL_Rect one{0, 0, 1, 1};
             EXPECT_EQ(FrameUpdateTexture(mSprite, &one, &pixel, 4), 0);
         }},
        {"the sprite's pixels told changed", nullptr, [this] { FrameTextureChanged(mSprite); }},
        {"the window's pixels lost", nullptr, [] { InvalidateWindowFrame(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Scene changed = base;
        if (change.make) change.make(changed);
        if (change.beside) change.beside();
        const uint64_t before = GetSentWindowDraws();
        EXPECT_TRUE(Frame(changed));
        EXPECT_GT(GetSentWindowDraws(), before);
        const uint64_t after = GetSentWindowDraws();
        EXPECT_FALSE(Frame(changed));
        EXPECT_EQ(GetSentWindowDraws(), after);
        // Back to the base frame: drawn after a change of the draws, the same after one beside them.
        EXPECT_EQ(Frame(base), change.make != nullptr);
    }
    // On the software renderer an upright copy lands on whole pixels: a quarter pixel further
    // lands on the same ones and draws nothing.
    Scene drifted = base;
    drifted.spriteX += 0.25f;
    EXPECT_FALSE(Frame(drifted));
    // Kept off, every frame draws.
    SetWindowFrameKeeping(false);
    EXPECT_TRUE(Frame(base));
    EXPECT_TRUE(Frame(base));
}

// A scene whose bottom stays while one sprite moves: the kept path (the clear and the
// draws under the backdrop dropped, the still bottom copied from the kept texture) shows
// the plain path's pixels in every frame, pixel for pixel.
TEST_F(WindowFrameTest, DroppedAndKeptDrawsLeaveThePixelsOfThePlainPath) {
    auto frames = [this](bool keeping) {
        return Frames(keeping, 8, SDL_Color{90, 0, 0, 255}, [this](SDL_Renderer* r, int i) {
            // Under the backdrop: never shows.
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            const SDL_FRect hidden{20, 20, 30, 30};
            FrameCopy(r, mSprite, nullptr, &hidden);
            SDL_RenderSetScale(r, 1.25f, 1.25f);
            const SDL_FRect whole{0, 0, 51.2f, 51.2f};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            // The still layers: blended, added, modulated.
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD}) {
                SDL_SetTextureBlendMode(mSprite, blend);
                SDL_SetTextureAlphaMod(mSprite, 180);
                const SDL_FRect at{5.0f + 12.0f * static_cast<float>(blend), 8.0f, 20.0f, 13.0f};
                FrameCopyEx(r, mSprite, nullptr, &at, 17.0, nullptr, SDL_FLIP_NONE);
            }
            SDL_SetRenderDrawColor(r, 10, 200, 30, 120);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            const SDL_Rect band{0, 30, 51, 4};
            FrameFillRect(r, &band);
            // What moves, on top.
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(mSprite, 255);
            const SDL_FRect moving{2.0f + 3.5f * static_cast<float>(i), 36.0f, 10.0f, 10.0f};
            FrameCopy(r, mSprite, nullptr, &moving);
            SDL_RenderSetScale(r, 1.0f, 1.0f);
        });
    };
    const uint64_t copies = GetKeptLayerCopies();
    const auto kept = frames(true);
    EXPECT_GT(GetKeptLayerCopies(), copies);  // the still bottom came from the kept texture
    const auto plain = frames(false);
    ASSERT_EQ(kept.size(), plain.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        int differ = 0;
        std::string first;
        for (size_t p = 0; p < kept[i].size(); ++p) {
            if (kept[i][p] == plain[i][p]) continue;
            if (differ++ == 0) {
                std::ostringstream text;
                text << "first at " << p % 64 << "," << p / 64 << ": " << std::hex << kept[i][p] << " against "
                     << plain[i][p];
                first = text.str();
            }
        }
        EXPECT_EQ(differ, 0) << first;
    }
}

// A texture changed in the middle of a frame after it was drawn: the kept draws go first,
// so the first copy shows the old pixels and the second the new ones, as on the plain path.
TEST_F(WindowFrameTest, ATextureChangedAfterItsDrawKeepsTheOldPixelsInThatDraw) {
    SDL_Texture* streaming = SDL_CreateTexture(Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 4, 4);
    ASSERT_NE(streaming, nullptr);
    auto paint = [&](uint32_t colour) {
        const std::vector<uint32_t> pixels(16, colour);
        ASSERT_EQ(FrameUpdateTexture(streaming, nullptr, pixels.data(), 16), 0);
    };
    paint(0xFFFF0000u);
    SDL_Renderer* r = Sdl();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    BeginWindowFrame(r);
    const SDL_FRect left{0, 0, 8, 8};
    const SDL_FRect right{20, 0, 8, 8};
    FrameCopy(r, streaming, nullptr, &left);
    paint(0xFF0000FFu);
    FrameCopy(r, streaming, nullptr, &right);
    EXPECT_TRUE(EndWindowFrame());
    const std::vector<uint32_t> pixels = Window();
    FrameDestroyTexture(streaming);
    EXPECT_EQ(pixels[2 * 64 + 2], 0xFFFF0000u);
    EXPECT_EQ(pixels[2 * 64 + 22], 0xFF0000FFu);
    EXPECT_EQ(pixels[2 * 64 + 40], 0xFF000000u);
}

// Textures made, changed, drawn and destroyed one after another, as texts and pictures are
// all through a game: each frame shows its new texture, and none is remembered once gone.
TEST_F(WindowFrameTest, DestroyedTexturesLeaveNoRecordAndTheirSuccessorsDraw) {
    const size_t records = GetWindowFrameTextureRecords();
    SDL_Renderer* r = Sdl();
    const SDL_FRect at{0, 0, 8, 8};
    for (int i = 0; i < 50; ++i) {
        SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 4, 4);
        ASSERT_NE(texture, nullptr);
        const std::vector<uint32_t> pixels(16, 0xFF000000u | static_cast<uint32_t>(i * 4));
        ASSERT_EQ(FrameUpdateTexture(texture, nullptr, pixels.data(), 16), 0);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        BeginWindowFrame(r);
        FrameCopy(r, texture, nullptr, &at);
        EXPECT_TRUE(EndWindowFrame()) << i;
        EXPECT_EQ(Window()[2 * 64 + 2], pixels[0]) << i;
        FrameDestroyTexture(texture);
    }
    EXPECT_EQ(GetWindowFrameTextureRecords(), records);
}

// The comparison is sound only while every draw reaches SDL through the frame: no source
// outside it calls SDL's draws, target switches, texture updates or destruction itself.
TEST(WindowFrameSources, NoDrawReachesSdlPastTheFrame) {
    namespace fs = std::filesystem;
    const std::regex direct(
        R"(\bSDL_(RenderCopy\w*|RenderGeometry\w*|RenderFill\w*|RenderDraw\w*|RenderClear|SetRenderTarget|)"
        R"(UpdateTexture|Update\w+Texture|LockTexture\w*|UnlockTexture|DestroyTexture|RenderReadPixels)\s*\()");
    const fs::path src = fs::path(LUMOVEX_SOURCE_DIR) / "src";
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        // The frame's own sources.
        if (path.filename() == "window_frame.cpp" || path.filename() == "window_surface_draws.cpp") continue;
        std::ifstream in(path);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const size_t comment = line.find("//");
            const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
            if (std::regex_search(code, direct)) {
                found.push_back(fs::relative(path, src).string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    std::string list;
    for (const std::string& f : found) list += f + "\n";
    EXPECT_TRUE(found.empty()) << list;
}

// Letterboxed: the view a band across the window between bars. A see-through picture
// under an opaque one that fills the view is not sent (the bars and the clear are, since
// nothing covers them), and the window shows the plain path's pixels.
TEST_F(WindowFrameTest, ADrawUnderAnOpaqueDrawFillingItsViewIsNotSent) {
    auto frame = [this](bool keeping) {
        SetWindowFrameKeeping(keeping);
        SDL_Renderer* r = Sdl();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        const uint64_t sent = GetSentWindowDraws();
        BeginWindowFrame(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const SDL_Rect bars[2] = {{0, 0, 64, 8}, {0, 56, 64, 8}};
        for (const SDL_Rect& bar : bars) FrameFillRect(r, &bar);
        const SDL_Rect band{0, 8, 64, 48};
        SDL_RenderSetViewport(r, &band);
        SDL_RenderSetScale(r, 0.75f, 0.75f);
        // 85.4 x 64 at three quarters: the band's 64 x 48, its right edge a fraction over.
        const SDL_FRect whole{0, 0, 85.4f, 64.0f};
        SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
        FrameCopy(r, mSprite, nullptr, &whole);
        FrameCopy(r, mBackdrop, nullptr, &whole);
        const SDL_FRect on{10, 10, 20, 20};
        FrameCopy(r, mSprite, nullptr, &on);
        SDL_RenderSetScale(r, 1.0f, 1.0f);
        SDL_RenderSetViewport(r, nullptr);
        EXPECT_TRUE(EndWindowFrame());
        return std::make_pair(GetSentWindowDraws() - sent, Window());
    };
    InvalidateWindowFrame();
    const auto kept = frame(true);
    const auto plain = frame(false);
    EXPECT_EQ(kept.first, 5u);  // the clear, two bars, the opaque picture, the sprite
    EXPECT_EQ(kept.second, plain.second);
}

// A scene of the kinds of motion the main menu has, over many frames: a backdrop stretched
// by the render scale, a sprite drifting by fractions of a pixel, a picture turned a little
// more each frame (blended, through geometry), a picture painted a few pixels at a time, one
// fading out to nothing and a stretched picture under a clip that cuts it. The kept path
// draws most frames only where they changed, over the window's last pixels, and shows the
// plain path's pixels: exactly, but for the turned picture, which the software renderer's
// kept path blends as an upright copy and may round by one a channel.
TEST_F(WindowFrameTest, FramesDrawnWhereTheyChangedShowThePixelsOfThePlainPath) {
    SDL_Texture* painted = SDL_CreateTexture(Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 16, 16);
    ASSERT_NE(painted, nullptr);
    SDL_SetTextureBlendMode(painted, SDL_BLENDMODE_BLEND);
    auto frames = [&](bool keeping) {
        SetWindowFrameKeeping(keeping);
        const std::vector<uint32_t> clear(16 * 16, 0x00000000u);
        EXPECT_EQ(FrameUpdateTexture(painted, nullptr, clear.data(), 16 * 4), 0);
        std::vector<std::vector<uint32_t>> shots;
        for (int i = 0; i < 40; ++i) {
            SDL_Renderer* r = Sdl();
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            // One more row of the painted picture each frame.
            const std::vector<uint32_t> row(16, 0xC000A0F0u + static_cast<uint32_t>(i * 5));
            const SDL_Rect line{0, i % 16, 16, 1};
            EXPECT_EQ(FrameUpdateTexture(painted, &line, row.data(), 16 * 4), 0);
            BeginWindowFrame(r);
            SDL_RenderSetScale(r, 0.75f, 0.75f);
            const SDL_FRect whole{0, 0, 85.4f, 85.4f};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(mSprite, 255);
            SDL_SetTextureColorMod(mSprite, 255, 255, 255);
            const SDL_FRect drifting{4.0f + 0.3f * static_cast<float>(i), 6.0f, 16.0f, 16.0f};
            FrameCopy(r, mSprite, nullptr, &drifting);
            SDL_SetTextureAlphaMod(mSprite, 190);
            SDL_SetTextureColorMod(mSprite, 255, 220, 200);
            RenderCopyExFloat(r, mSprite, 0, 0, 8, 8, 40.0f, 40.0f, 3.0f, 2.5f, 0.02 * i, 4.0f, 4.0f, 0);
            SDL_SetTextureColorMod(mSprite, 255, 255, 255);
            SDL_SetTextureAlphaMod(mSprite, static_cast<Uint8>(std::max(0, 200 - 10 * i)));
            const SDL_FRect fading{50.0f, 4.0f, 20.0f, 20.0f};
            FrameCopy(r, mSprite, nullptr, &fading);
            SDL_SetTextureAlphaMod(mSprite, 255);
            const SDL_Rect cut{0, 60, 30, 20};
            SDL_RenderSetClipRect(r, &cut);
            const SDL_FRect underClip{2.0f, 56.0f, 24.0f, 24.0f};
            FrameCopy(r, mSprite, nullptr, &underClip);
            SDL_RenderSetClipRect(r, nullptr);
            SDL_RenderSetScale(r, 1.0f, 1.0f);
            const SDL_FRect at{30.0f, 2.0f, 16.0f, 16.0f};
            FrameCopy(r, painted, nullptr, &at);
            EXPECT_TRUE(EndWindowFrame());
            PresentWindowFrame(r);
            shots.push_back(Window());
        }
        return shots;
    };
    const uint64_t partial = GetPartialWindowFrames();
    const uint64_t drawn = GetDrawnWindowPixels();
    const auto kept = frames(true);
    // Most frames were drawn in their changed areas, which held far fewer pixels than the window.
    EXPECT_GE(GetPartialWindowFrames() - partial, 30u);
    EXPECT_LT(GetDrawnWindowPixels() - drawn, 40u * 64u * 64u / 2u);
    const auto plain = frames(false);
    FrameDestroyTexture(painted);
    ASSERT_EQ(kept.size(), plain.size());
    // The turned picture's place, with a pixel around it: the rest must match exactly.
    const auto turnedArea = [](int x, int y) { return x >= 26 && x <= 64 && y >= 26 && y <= 64; };
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        int differ = 0;
        int most = 0;
        std::string first;
        for (size_t p = 0; p < kept[i].size(); ++p) {
            if (kept[i][p] == plain[i][p]) continue;
            const int x = static_cast<int>(p % 64);
            const int y = static_cast<int>(p / 64);
            int channel = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                channel = std::max(channel, std::abs(static_cast<int>((kept[i][p] >> shift) & 0xFF) -
                                                     static_cast<int>((plain[i][p] >> shift) & 0xFF)));
            }
            most = std::max(most, channel);
            if (turnedArea(x, y) && channel <= 1) continue;
            if (differ++ == 0) {
                std::ostringstream text;
                text << "first at " << x << "," << y << ": " << std::hex << kept[i][p] << " against " << plain[i][p];
                first = text.str();
            }
        }
        EXPECT_EQ(differ, 0) << first << " (most " << most << ")";
    }
}

// Turned pictures drawn as textured geometry (as the engine turns its sprites), at fractions
// of a pixel, scaled, in a view off the corner, partly off it: faded, tinted and plain,
// blended and added, of a picture half transparent and of one whose alpha runs from none
// to whole. Half of them turn slowly, half stand still under a small picture that moves
// across them, so that frames are drawn in areas that cut the still ones. The kept frame
// shows the pixels of the plain path exactly in every frame.
TEST_F(WindowFrameTest, TurnedPicturesAsGeometryShowThePixelsOfThePlainPath) {
    const SDL_Color colours[] = {{255, 255, 255, 255}, {255, 255, 255, 191}, {200, 120, 255, 230}};
    SDL_Texture* const halfClear = mSprite;
    SDL_Texture* const graded = MakeTexture(8, 8, [](int x, int y) {
        const uint32_t alpha = x == 0 ? 0u : x == 7 ? 255u : static_cast<uint32_t>((x * 37 + y * 23) % 256);
        return alpha << 24 | static_cast<uint32_t>((x * 32) << 16 | (255 - y * 32) << 8 | (x * y * 4));
    });
    ASSERT_NE(graded, nullptr);
    auto frames = [&](bool keeping) {
        return Frames(keeping, 6, SDL_Color{0, 0, 0, 255}, [&](SDL_Renderer* r, int i) {
            const SDL_Rect view{3, 5, 58, 50};
            SDL_RenderSetViewport(r, &view);
            SDL_RenderSetScale(r, 0.75f, 0.75f);
            const SDL_FRect whole{0, 0, 80, 70};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            int n = 0;
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
                for (const SDL_Color& c : colours) for (SDL_Texture* picture : {halfClear, graded}) {
                    mSprite = picture;
                    SDL_SetTextureBlendMode(mSprite, blend);
                    const float cx = -4.3f + 8.55f * static_cast<float>(n % 6);
                    const float cy = 9.6f + 33.7f * static_cast<float>(n / 6);
                    const double a = 0.31 + ((n % 2 == 0) == (n % 4 < 2) ? 0.013 * i : 0.0) + 0.4 * n;
                    ++n;
                    const float dx = static_cast<float>(std::cos(a) * 9.0);
                    const float dy = static_cast<float>(std::sin(a) * 9.0);
                    const SDL_Vertex v[4] = {{{cx - dx + dy, cy - dy - dx}, c, {0, 0}},
                                             {{cx + dx + dy, cy + dy - dx}, c, {1, 0}},
                                             {{cx + dx - dy, cy + dy + dx}, c, {1, 1}},
                                             {{cx - dx - dy, cy - dy + dx}, c, {0, 1}}};
                    const int quad[6] = {0, 1, 2, 0, 2, 3};
                    FrameGeometry(r, mSprite, v, 4, quad, 6);
                }
            }
            mSprite = halfClear;
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            const SDL_FRect moving{1.5f + 9.25f * static_cast<float>(i), 18.0f, 7.0f, 30.0f};
            FrameCopy(r, mSprite, nullptr, &moving);
            SDL_RenderSetScale(r, 1.0f, 1.0f);
            SDL_RenderSetViewport(r, nullptr);
        });
    };
    const auto kept = frames(true);
    const auto plain = frames(false);
    FrameDestroyTexture(graded);
    ASSERT_EQ(kept.size(), plain.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        int differ = 0;
        for (size_t p = 0; p < kept[i].size(); ++p) differ += kept[i][p] != plain[i][p] ? 1 : 0;
        EXPECT_EQ(differ, 0) << "frame " << i;
    }
}

// A turned picture's pixels are kept in memory while its texture's stay the same: a frame
// after the texture was updated shows the new pixels as the plain path does, and the copy
// goes when the texture is destroyed, and when the keeping is turned off.
TEST_F(WindowFrameTest, TurnedPicturesShowTheirTexturesNewPixelsAndLeaveNoCopyBehind) {
    SDL_Texture* const picture = MakeTexture(8, 8, [](int x, int y) { return 0xC0000000u | static_cast<uint32_t>(x * 30 << 16 | y * 30); });
    ASSERT_NE(picture, nullptr);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    std::vector<uint32_t> repainted(64);
    for (size_t i = 0; i < repainted.size(); ++i) repainted[i] = 0x90000000u | static_cast<uint32_t>(i * 0x030507);
    auto frames = [&](bool keeping) {
        const SDL_Rect all{0, 0, 8, 8};
        std::vector<uint32_t> first(64);
        for (size_t i = 0; i < first.size(); ++i) first[i] = 0xC0000000u | static_cast<uint32_t>((i % 8) * 30 << 16 | (i / 8) * 30);
        FrameUpdateTexture(picture, &all, first.data(), 8 * 4);
        return Frames(keeping, 4, SDL_Color{0, 0, 0, 255}, [&](SDL_Renderer* r, int i) {
            const SDL_FRect whole{0, 0, 64, 64};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            if (i == 2) FrameUpdateTexture(picture, &all, repainted.data(), 8 * 4);
            const SDL_Color c{255, 255, 255, 255};
            const float dx = 1.37f * static_cast<float>(i);
            const SDL_Vertex v[4] = {{{20.3f + dx, 6.1f}, c, {0, 0}}, {{45.7f + dx, 19.2f}, c, {1, 0}},
                                     {{32.6f + dx, 44.9f}, c, {1, 1}}, {{7.2f + dx, 31.8f}, c, {0, 1}}};
            const int quad[6] = {0, 1, 2, 0, 2, 3};
            FrameGeometry(r, picture, v, 4, quad, 6);
        });
    };
    const auto kept = frames(true);
    EXPECT_EQ(GetTurnedTexelCopies(), 1u);
    const auto plain = frames(false);
    EXPECT_EQ(GetTurnedTexelCopies(), 0u);  // the plain path keeps none
    ExpectSameFrames(kept, plain);

    frames(true);
    EXPECT_EQ(GetTurnedTexelCopies(), 1u);
    FrameDestroyTexture(picture);
    EXPECT_EQ(GetTurnedTexelCopies(), 0u);
}

// A still backdrop and picture under a picture that moves every third frame and one that
// moves every frame, as the menu's sky lies under clouds that step a whole pixel now and then: the run
// of draws the same as the frame before's grows and shrinks from frame to frame, and the
// still backdrop is kept all the same (and comes from the kept texture), with the plain
// path's pixels in every frame.
TEST_F(WindowFrameTest, AStillBackdropUnderThingsMovingNowAndThenIsKept) {
    auto frames = [this](bool keeping) {
        return Frames(keeping, 40, SDL_Color{0, 0, 0, 255}, [this](SDL_Renderer* r, int i) {
            SDL_RenderSetScale(r, 0.75f, 0.75f);
            const SDL_FRect whole{0, 0, 85.4f, 85.4f};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(mSprite, 255);
            const SDL_FRect still{40.0f, 30.0f, 16.0f, 16.0f};
            FrameCopy(r, mSprite, nullptr, &still);
            const SDL_FRect now{4.0f + static_cast<float>(i / 3 * 2), 10.0f, 12.0f, 12.0f};
            FrameCopy(r, mSprite, nullptr, &now);
            const SDL_FRect always{6.0f + 1.5f * static_cast<float>(i), 50.0f, 10.0f, 10.0f};
            FrameCopy(r, mSprite, nullptr, &always);
            SDL_RenderSetScale(r, 1.0f, 1.0f);
        });
    };
    const uint64_t copies = GetKeptLayerCopies();
    const auto kept = frames(true);
    EXPECT_GE(GetKeptLayerCopies() - copies, 30u);
    const auto plain = frames(false);
    ExpectSameFrames(kept, plain);
}

// Over a still backdrop and picture, a picture that changes every fifth frame: a kept
// texture that holds it is found out at its next change, and the next one is made of what
// stayed the same through the longer count, the backdrop and the still picture, and then
// kept; not one made again after every change. The pixels are the plain path's throughout.
TEST_F(WindowFrameTest, ADrawThatChangesEveryFewFramesIsNotKeptAgainAndAgain) {
    auto frames = [this](bool keeping) {
        return Frames(keeping, 120, SDL_Color{0, 0, 0, 255}, [this](SDL_Renderer* r, int i) {
            const SDL_FRect whole{0, 0, 64, 64};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(mSprite, 255);
            const SDL_FRect still{40.0f, 30.0f, 16.0f, 16.0f};
            FrameCopy(r, mSprite, nullptr, &still);
            const SDL_FRect blinking{4.0f + static_cast<float>(i / 5 % 2 * 6), 10.0f, 12.0f, 12.0f};
            FrameCopy(r, mSprite, nullptr, &blinking);
            const SDL_FRect moving{2.0f + static_cast<float>(i % 50), 50.0f, 10.0f, 10.0f};
            FrameCopy(r, mSprite, nullptr, &moving);
        });
    };
    const uint64_t made = GetKeptLayersMade();
    const uint64_t copies = GetKeptLayerCopies();
    const auto kept = frames(true);
    EXPECT_LE(GetKeptLayersMade() - made, 3u);
    EXPECT_GE(GetKeptLayerCopies() - copies, 80u);
    const auto plain = frames(false);
    ExpectSameFrames(kept, plain);
}

// A stretched backdrop alone under a picture that moves every frame (the sky of the menu in
// a window of the logical size): drawn stretched in every area it costs more than a copy of
// the kept texture, so it is kept, with the plain path's pixels.
TEST_F(WindowFrameTest, AStretchedBackdropAloneIsKept) {
    auto frames = [this](bool keeping) {
        return Frames(keeping, 40, SDL_Color{0, 0, 0, 255}, [this](SDL_Renderer* r, int i) {
            const SDL_Rect half{0, 0, 32, 32};
            const SDL_FRect whole{0, 0, 64, 64};
            FrameCopy(r, mBackdrop, &half, &whole);
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(mSprite, 255);
            const SDL_FRect moving{2.0f + static_cast<float>(i), 20.0f, 10.0f, 10.0f};
            FrameCopy(r, mSprite, nullptr, &moving);
        });
    };
    const uint64_t copies = GetKeptLayerCopies();
    const auto kept = frames(true);
    EXPECT_GE(GetKeptLayerCopies() - copies, 30u);
    const auto plain = frames(false);
    ExpectSameFrames(kept, plain);
}

// Faded and tinted blended copies at their pictures' own size in output pixels, which the
// frame blends onto the window's surface itself: of pictures with alpha in either byte
// order, modulated in alpha, in colour or both, whole and from a part, partly off the
// window, under a clip, in a view off the corner at a scale that keeps their size. One
// picture is painted anew halfway, so the pixels read back from it must follow. A small
// picture moves on top, so that later frames are drawn in areas that cut the copies. The
// kept frame shows the pixels of the plain path exactly in every frame.
TEST_F(WindowFrameTest, FadedCopiesBlendedByTheFrameShowThePixelsOfThePlainPath) {
    constexpr int kSide = 40;
    const auto texel = [](int x, int y, int seed) {
        const uint32_t alpha = x == 0 ? 0u : x == 1 ? 255u : static_cast<uint32_t>((x * 37 + y * 23 + seed) % 256);
        return alpha << 24 | static_cast<uint32_t>((x * 6 + seed) % 256) << 16 |
               static_cast<uint32_t>((255 - y * 6) % 256) << 8 | static_cast<uint32_t>((x * y + seed) % 256);
    };
    // The ARGB pixels in the byte order of `format`.
    const auto paint = [&](SDL_Texture* texture, Uint32 format, int seed) {
        std::vector<uint32_t> argb(kSide * kSide);
        for (int y = 0; y < kSide; ++y) for (int x = 0; x < kSide; ++x) argb[y * kSide + x] = texel(x, y, seed);
        std::vector<uint32_t> pixels(argb.size());
        ASSERT_EQ(SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_ARGB8888, argb.data(), kSide * 4, format,
                                    pixels.data(), kSide * 4), 0);
        ASSERT_EQ(FrameUpdateTexture(texture, nullptr, pixels.data(), kSide * 4), 0);
    };
    SDL_Texture* pictures[2] = {};
    const Uint32 formats[2] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};
    for (int i = 0; i < 2; ++i) {
        pictures[i] = SDL_CreateTexture(Sdl(), formats[i], SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        ASSERT_NE(pictures[i], nullptr);
        SDL_SetTextureBlendMode(pictures[i], SDL_BLENDMODE_BLEND);
    }
    struct TCopy {
        SDL_Color mod;
        SDL_Rect src;
        float x, y;
        float scale;
        bool clipped;
    };
    const TCopy copies[] = {
        {{255, 255, 255, 191}, {0, 0, kSide, kSide}, 3.0f, 2.0f, 1.0f, false},
        {{200, 120, 255, 255}, {0, 0, kSide, kSide}, -7.3f, 30.6f, 1.0f, false},
        {{90, 200, 30, 77}, {3, 5, 34, 32}, 30.0f, 40.0f, 1.0f, false},
        {{255, 255, 255, 1}, {0, 0, kSide, kSide}, 40.0f, 3.0f, 1.0f, false},
        {{255, 128, 64, 230}, {0, 0, kSide, kSide}, 10.0f, 12.0f, 1.0f, true},
        {{255, 255, 255, 128}, {0, 0, kSide, kSide}, 21.0f, 9.0f, 0.5f, false},
    };
    auto frames = [&](bool keeping) {
        paint(pictures[0], formats[0], 0);
        paint(pictures[1], formats[1], 0);
        return Frames(keeping, 8, SDL_Color{0, 0, 0, 255}, [&](SDL_Renderer* r, int i) {
            if (i == 4) paint(pictures[1], formats[1], 99);
            const SDL_FRect whole{0, 0, 64, 64};
            FrameCopy(r, mBackdrop, nullptr, &whole);
            const SDL_Rect view{5, 3, 56, 58};
            const SDL_Rect clip{14, 16, 20, 25};
            for (SDL_Texture* picture : pictures) {
                for (const TCopy& c : copies) {
                    SDL_RenderSetViewport(r, c.scale != 1.0f ? &view : nullptr);
                    SDL_RenderSetScale(r, c.scale, c.scale);
                    SDL_RenderSetClipRect(r, c.clipped ? &clip : nullptr);
                    SDL_SetTextureColorMod(picture, c.mod.r, c.mod.g, c.mod.b);
                    SDL_SetTextureAlphaMod(picture, c.mod.a);
                    const SDL_FRect at{c.x, c.y, c.src.w / c.scale, c.src.h / c.scale};
                    FrameCopy(r, picture, &c.src, &at);
                }
            }
            SDL_RenderSetScale(r, 1.0f, 1.0f);
            SDL_RenderSetViewport(r, nullptr);
            SDL_RenderSetClipRect(r, nullptr);
            SDL_SetTextureAlphaMod(mSprite, 255);
            SDL_SetTextureColorMod(mSprite, 255, 255, 255);
            SDL_SetTextureBlendMode(mSprite, SDL_BLENDMODE_BLEND);
            const SDL_FRect moving{2.0f + 7.0f * static_cast<float>(i), 20.0f, 8.0f, 8.0f};
            FrameCopy(r, mSprite, nullptr, &moving);
        });
    };
    const uint64_t faded = GetFadedWindowCopies();
    const auto kept = frames(true);
    // The copies of most frames were blended by the frame (those of a frame drawn in areas
    // only where they meet one).
    EXPECT_GE(GetFadedWindowCopies() - faded, 2u * std::size(copies) * 3u);
    const auto plain = frames(false);
    for (SDL_Texture* picture : pictures) FrameDestroyTexture(picture);
    ASSERT_EQ(kept.size(), plain.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        int differ = 0;
        std::string first;
        for (size_t p = 0; p < kept[i].size(); ++p) {
            if (kept[i][p] == plain[i][p]) continue;
            if (differ++ == 0) {
                std::ostringstream text;
                text << "first at " << p % 64 << "," << p / 64 << ": " << std::hex << kept[i][p] << " against "
                     << plain[i][p];
                first = text.str();
            }
        }
        EXPECT_EQ(differ, 0) << "frame " << i << ", " << first;
    }
}
