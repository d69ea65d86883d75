// The engine's one textured draw, checked against pixels read back from an ARGB8888 render
// target on the software renderer.
#include "platform/render_copy.h"

#include <cmath>
#include <string>

#include "gfx/video_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Source pixels of the 4 x 2 test texture: every pixel its own opaque colour.
uint32_t SourceColour(int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(40 + x * 60) << 16) | (static_cast<uint32_t>(50 + y * 100) << 8) |
           static_cast<uint32_t>(16 * (1 + x + 4 * y));
}

struct CopyCase {
    const char* name;
    float sx, sy, sw, sh;
    float dx, dy, scaleX, scaleY;
    double angle;
    float cx, cy;
    int flip;
    // SDL's software renderer turns a two-triangle rectangle into an integer copy and
    // loses quarter turns on the way; only the copy path is checked for those.
    bool geometryToo = true;
};

// What the copy must show: each target pixel centre mapped back through the rotation about
// destination + centre x scale, the scale and the mirroring into the source rectangle.
std::vector<uint32_t> Expected(const CopyCase& c, int w, int h) {
    std::vector<uint32_t> out(static_cast<size_t>(w * h), 0);
    const double pcx = c.cx * c.scaleX;
    const double pcy = c.cy * c.scaleY;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const double qx = px + 0.5 - (c.dx + pcx);
            const double qy = py + 0.5 - (c.dy + pcy);
            const double lx = qx * std::cos(c.angle) + qy * std::sin(c.angle) + pcx;
            const double ly = -qx * std::sin(c.angle) + qy * std::cos(c.angle) + pcy;
            double u = lx / c.scaleX;
            double v = ly / c.scaleY;
            if (u < 0 || v < 0 || u >= c.sw || v >= c.sh) continue;
            if ((c.flip & 1) != 0) u = c.sw - u;
            if ((c.flip & 2) != 0) v = c.sh - v;
            out[static_cast<size_t>(py * w + px)] =
                SourceColour(static_cast<int>(std::floor(c.sx + u)), static_cast<int>(std::floor(c.sy + v)));
        }
    }
    return out;
}

std::string Picture(const std::vector<uint32_t>& pixels, int w, int h) {
    std::string text;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y * w + x)];
            text += p == 0 ? '.' : static_cast<char>('a' + ((p & 0xFF) / 16 - 1) % 26);
        }
        text += '\n';
    }
    return text;
}

class RenderCopyTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SDL_Surface* s = MakeSurface(4, 2, SourceColour);
        mTexture = SDL_CreateTextureFromSurface(Sdl(), s);
        SDL_FreeSurface(s);
        ASSERT_NE(mTexture, nullptr);
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
    }
    void TearDown() override {
        if (mTexture != nullptr) SDL_DestroyTexture(mTexture);
        VideoTest::TearDown();
    }
    std::vector<uint32_t> Draw(const CopyCase& c, bool geometry) {
        BeginTarget(16, 16);
        const auto fn = geometry ? RenderCopyExFloatGeometry : RenderCopyExFloat;
        EXPECT_EQ(fn(Sdl(), mTexture, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.scaleX, c.scaleY, c.angle, c.cx, c.cy,
                     c.flip),
                  0)
            << SDL_GetError();
        return ReadTarget();
    }

    SDL_Texture* mTexture = nullptr;
};

}  // namespace

// Whole-number source rectangles: the SDL_RenderCopyExF path and the geometry path must
// both show exactly the expected picture.
TEST_F(RenderCopyTest, WholeRectanglesAgreeOnBothPathsAndMatchTheGeometry) {
    const CopyCase cases[] = {
        {"plain", 0, 0, 4, 2, 3, 2, 1, 1, 0.0, 0, 0, 0},
        {"scaled 2 x 3", 0, 0, 4, 2, 1, 1, 2, 3, 0.0, 0, 0, 0},
        {"part of the source", 1, 1, 2, 1, 5, 6, 2, 2, 0.0, 0, 0, 0},
        {"quarter turn about the top-left corner", 0, 0, 4, 2, 8, 4, 1, 1, kPi / 2, 0, 0, 0, false},
        {"half turn about the middle", 0, 0, 4, 2, 6, 6, 1, 1, kPi, 2, 1, 0},
        {"quarter turn about a scaled centre", 0, 0, 4, 2, 4, 4, 2, 2, kPi / 2, 1, 1, 0, false},
        {"flip horizontally", 0, 0, 4, 2, 2, 2, 1, 1, 0.0, 0, 0, 1},
        {"flip vertically", 0, 0, 4, 2, 2, 2, 2, 1, 0.0, 0, 0, 2},
        {"flip both", 0, 0, 4, 2, 2, 2, 1, 2, 0.0, 0, 0, 3},
        {"flip then quarter turn", 0, 0, 4, 2, 8, 4, 1, 1, kPi / 2, 0, 0, 1, false},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> expected = Expected(c, 16, 16);
        const std::vector<uint32_t> copied = Draw(c, false);
        EXPECT_EQ(Picture(copied, 16, 16), Picture(expected, 16, 16));
        EXPECT_EQ(copied, expected);
        if (!c.geometryToo) continue;
        const std::vector<uint32_t> geometry = Draw(c, true);
        EXPECT_EQ(geometry, copied);
    }
}

// The fractional path covers the destination rectangle of source size x scale, and
// every pixel shows a source pixel of the rectangle's columns.
TEST_F(RenderCopyTest, FractionalSourceFillsItsDestinationRectangle) {
    const CopyCase c{"fractional", 0.5f, 0, 2, 2, 3, 4, 2, 1, 0.0, 0, 0, 0};
    const std::vector<uint32_t> drawn = Draw(c, false);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t p = drawn[static_cast<size_t>(y * 16 + x)];
            const bool inside = x >= 3 && x < 7 && y >= 4 && y < 6;
            if (!inside) {
                EXPECT_EQ(p, 0u) << x << "," << y;
                continue;
            }
            bool fromSource = false;
            for (int sx = 0; sx <= 2; ++sx) fromSource = fromSource || p == SourceColour(sx, y - 4);
            EXPECT_TRUE(fromSource) << x << "," << y << " " << std::hex << p;
        }
    }
}

// Geometry ignores the texture's modulation unless the vertex colours carry it: a
// fractional source over a flat texture must blend exactly like the whole-number copy.
TEST_F(RenderCopyTest, FractionalPathKeepsColourAndAlphaModulation) {
    SDL_Surface* s = MakeSurface(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    SDL_Texture* white = SDL_CreateTextureFromSurface(Sdl(), s);
    SDL_FreeSurface(s);
    ASSERT_NE(white, nullptr);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(white, 255, 128, 0);
    SDL_SetTextureAlphaMod(white, 128);

    BeginTarget(8, 8, 0xFF000000);
    ASSERT_EQ(RenderCopyExFloat(Sdl(), white, 1, 1, 2, 2, 0, 0, 2, 2, 0.0, 0, 0, 0), 0);
    const std::vector<uint32_t> whole = ReadTarget();
    BeginTarget(8, 8, 0xFF000000);
    ASSERT_EQ(RenderCopyExFloat(Sdl(), white, 0.5f, 0.5f, 2, 2, 0, 0, 2, 2, 0.0, 0, 0, 0), 0);
    const std::vector<uint32_t> fractional = ReadTarget();
    SDL_DestroyTexture(white);

    const uint32_t p = whole[0];
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);  // 255 x 128/255 over black
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 64, 2);
    EXPECT_EQ(p & 0xFF, 0u);
    for (size_t i = 0; i < whole.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((fractional[i] >> shift) & 0xFF), static_cast<int>((whole[i] >> shift) & 0xFF),
                        1)
                << "pixel " << i;
        }
    }
    EXPECT_EQ(whole[4 * 8 + 4], 0xFF000000u);  // outside the 4 x 4 destination
}

// Drawn far larger than the target, a copy draws only the part that lands on it (SDL's
// software renderer would make a surface of the whole destination): each quarter of the
// source shows in its place, and a size that is not a finite number draws nothing.
TEST_F(RenderCopyTest, HugeCopiesDrawTheVisiblePartOnly) {
    const uint32_t quarters[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    SDL_Surface* s = MakeSurface(2, 2, [&](int x, int y) { return quarters[y * 2 + x]; });
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Sdl(), s);
    SDL_FreeSurface(s);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    // A 4 x 4 picture of the same quarters drawn 6000 x 6000 with its middle at the
    // target's (4, 4): every quarter in its place, to the pixel.
    SDL_Surface* big = MakeSurface(4, 4, [&](int x, int y) { return quarters[(y / 2) * 2 + x / 2]; });
    SDL_Texture* large = SDL_CreateTextureFromSurface(Sdl(), big);
    SDL_FreeSurface(big);
    ASSERT_NE(large, nullptr);
    SDL_SetTextureBlendMode(large, SDL_BLENDMODE_NONE);
    BeginTarget(8, 8, 0xFF000000);
    ASSERT_EQ(RenderCopyExFloat(Sdl(), large, 0, 0, 4, 4, -2996, -2996, 1500, 1500, 0.0, 0, 0, 0), 0);
    const std::vector<uint32_t> middle = ReadTarget();
    EXPECT_EQ(middle[0 * 8 + 0], quarters[0]);
    EXPECT_EQ(middle[3 * 8 + 3], quarters[0]);
    EXPECT_EQ(middle[0 * 8 + 4], quarters[1]);
    EXPECT_EQ(middle[4 * 8 + 3], quarters[2]);
    EXPECT_EQ(middle[7 * 8 + 7], quarters[3]);
    BeginTarget(8, 8, 0xFF000000);
    ASSERT_EQ(RenderCopyExFloat(Sdl(), large, 0, 0, 4, 4, -2996, -2996, 1500, 1500, 0.0, 0, 0, 1), 0);
    const std::vector<uint32_t> mirrored = ReadTarget();
    SDL_DestroyTexture(large);
    EXPECT_EQ(mirrored[0 * 8 + 0], quarters[1]);
    EXPECT_EQ(mirrored[0 * 8 + 4], quarters[0]);
    EXPECT_EQ(mirrored[7 * 8 + 7], quarters[2]);
    // 10000 x 10000, placed so that the target sees the middle of one quarter.
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        BeginTarget(8, 8, 0xFF000000);
        const float x = quarter % 2 == 0 ? -2500.0f : -7500.0f;
        const float y = quarter / 2 == 0 ? -2500.0f : -7500.0f;
        ASSERT_EQ(RenderCopyExFloat(Sdl(), texture, 0, 0, 2, 2, x, y, 5000, 5000, 0.0, 0, 0, 0), 0);
        const std::vector<uint32_t> pixels = ReadTarget();
        EXPECT_EQ(pixels[0], quarters[quarter]);
        EXPECT_EQ(pixels[63], quarters[quarter]);
    }
    BeginTarget(8, 8, 0xFF000000);
    EXPECT_EQ(RenderCopyExFloat(Sdl(), texture, 0, 0, 2, 2, 0, 0, std::nanf(""), 1, 0.0, 0, 0, 0), 0);
    EXPECT_EQ(ReadTarget()[0], 0xFF000000u);
    // Turned and huge: through geometry, which fills only the target.
    EXPECT_EQ(RenderCopyExFloat(Sdl(), texture, 0, 0, 2, 2, 0, 0, 1e30f, 1e30f, 0.5, 0, 0, 0), 0);
    SDL_DestroyTexture(texture);
}

// A place or an angle far beyond the target (a room's offset of -2147483649 turned by as
// many radians) never reaches SDL, whose software renderer corrupts memory on such a copy;
// nearer the target, a huge angle draws as the same angle brought back by whole turns.
TEST_F(RenderCopyTest, FarOffPlacesAndHugeAnglesNeverReachSdl) {
    const float far = -2147483649.0f;
    const double turned = -2147483649.0;
    const CopyCase offTarget[] = {
        {"far above, turned", 0, 0, 4, 2, 100, far, 1, 1, turned, 2, 1, 0},
        {"far left, turned", 0, 0, 4, 2, far, 4, 1, 1, turned, 0, 0, 0},
        {"far off both ways, upright", 0, 0, 4, 2, far, -far, 1, 1, 0.0, 0, 0, 0},
        {"far off, fractional source", 0.5f, 0, 2, 2, far, far, 3, 3, turned, 1, 1, 1},
        {"far off, huge", 0, 0, 4, 2, far, far, 2000, 2000, turned, 0, 0, 0},
        {"beyond the right edge", 0, 0, 4, 2, 17, 3, 1, 1, 0.0, 0, 0, 0},
        {"turned away about a far centre", 0, 0, 4, 2, 4, 4, 1, 1, kPi / 2, 1e9f, 0, 0},
    };
    for (const CopyCase& c : offTarget) {
        SCOPED_TRACE(c.name);
        BeginTarget(16, 16, 0xFF000000);
        EXPECT_EQ(RenderCopyExFloat(Sdl(), mTexture, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.scaleX, c.scaleY, c.angle,
                                    c.cx, c.cy, c.flip),
                  0);
        for (uint32_t p : ReadTarget()) ASSERT_EQ(p, 0xFF000000u);
    }
    // On the target: a third of a turn, once as it is and once with a million turns added.
    const double third = 2.0 * kPi / 3.0;
    const CopyCase plain{"a third of a turn", 0, 0, 4, 2, 6, 6, 2, 2, third, 2, 1, 0};
    CopyCase wound = plain;
    wound.angle = third + 2.0 * kPi * 1e6;
    EXPECT_EQ(Draw(wound, false), Draw(plain, false));
    // Huge and turned with its corners far off: only the part near the target reaches SDL,
    // and the target shows the source pixel under its middle.
    const uint32_t quarters[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    SDL_Surface* s = MakeSurface(2, 2, [&](int x, int y) { return quarters[y * 2 + x]; });
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Sdl(), s);
    SDL_FreeSurface(s);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    BeginTarget(8, 8, 0xFF000000);
    // 2e8 pixels wide, its middle 5e7 pixels up and left of the target, turned half about
    // its middle: the target lies in its bottom-right quarter, where the turn brings the
    // source's top-left pixel.
    EXPECT_EQ(RenderCopyExFloat(Sdl(), texture, 0, 0, 2, 2, -1.5e8f, -1.5e8f, 1e8f, 1e8f, kPi, 1, 1, 0), 0);
    const std::vector<uint32_t> pixels = ReadTarget();
    SDL_DestroyTexture(texture);
    EXPECT_EQ(pixels[0], quarters[0]);
    EXPECT_EQ(pixels[63], quarters[0]);
}

// On the software renderer a turned sprite goes through geometry, which samples the nearest
// source pixel where SDL's own turn smooths. A smoothed, scaled sprite with see-through
// edges, turned by angles a sprite of the main menu turns by, blended over a backdrop: the
// two agree within a small tolerance (a few levels on average, and more only on a thin
// share of edge pixels). With LUMOVEX_SHOTS set, both are written as PNG files.
TEST_F(RenderCopyTest, TurnedSpritesThroughGeometryLookLikeSdlsTurn) {
    constexpr int kW = 40;
    constexpr int kH = 28;
    // Rings of colour with an alpha that fades towards the edges, as a petal or a ray.
    SDL_Surface* s = MakeSurface(kW, kH, [](int x, int y) {
        const double dx = (x + 0.5 - kW / 2.0) / (kW / 2.0);
        const double dy = (y + 0.5 - kH / 2.0) / (kH / 2.0);
        const double r = std::sqrt(dx * dx + dy * dy);
        const uint32_t a = r >= 1.0 ? 0u : static_cast<uint32_t>(255.0 * (1.0 - r * r));
        const uint32_t red = 120 + static_cast<uint32_t>(120.0 * std::fabs(std::sin(r * 6.0)));
        const uint32_t green = 60 + static_cast<uint32_t>(x * 4);
        const uint32_t blue = 200 - static_cast<uint32_t>(y * 5);
        return (a << 24) | (red << 16) | (green << 8) | blue;
    });
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(Sdl(), s);
    SDL_FreeSurface(s);
    ASSERT_NE(sprite, nullptr);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sprite, SDL_ScaleModeLinear);
    const double degrees[] = {2.8, 22.8, -156.8, 45.0, 200.0};
    for (double angle : degrees) {
        SCOPED_TRACE(angle);
        const double radians = angle * kPi / 180.0;
        const float scale = 1.5f;
        const float cx = kW / 2.0f;
        const float cy = kH / 2.0f;
        BeginTarget(96, 96, 0xFF204060);
        const SDL_Rect src{0, 0, kW, kH};
        const SDL_FRect dst{18.0f, 27.0f, kW * scale, kH * scale};
        const SDL_FPoint centre{cx * scale, cy * scale};
        ASSERT_EQ(SDL_RenderCopyExF(Sdl(), sprite, &src, &dst, angle, &centre, SDL_FLIP_NONE), 0);
        const std::vector<uint32_t> turned = ReadShot("turned-sdl-" + std::to_string(static_cast<int>(angle)));
        BeginTarget(96, 96, 0xFF204060);
        ASSERT_EQ(RenderCopyExFloat(Sdl(), sprite, 0, 0, kW, kH, 18, 27, scale, scale, radians, cx, cy, 0), 0);
        const std::vector<uint32_t> geometry = ReadShot("turned-geometry-" + std::to_string(static_cast<int>(angle)));
        double total = 0.0;
        int far = 0;
        for (size_t i = 0; i < turned.size(); ++i) {
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((turned[i] >> shift) & 0xFF) -
                                       static_cast<int>((geometry[i] >> shift) & 0xFF));
                total += d;
                worst = std::max(worst, d);
            }
            if (worst > 40) ++far;
        }
        const double mean = total / (3.0 * static_cast<double>(turned.size()));
        EXPECT_LT(mean, 2.0);
        EXPECT_LT(far, static_cast<int>(turned.size()) / 50);
        // Something was drawn at all: the middle of the sprite is not the backdrop.
        EXPECT_NE(geometry[static_cast<size_t>(47 * 96 + 47)], 0xFF204060u);
    }
    SDL_DestroyTexture(sprite);
}

// A large texture turned a little, as a room's swaying full-screen backdrop: SDL's software
// renderer reads each pixel of a triangle that large from far outside the texture (and
// crashes where that memory is not mapped). Drawn in smaller triangles, every pixel is the
// texture's one colour or the target's own.
TEST_F(RenderCopyTest, LargeTurnedTexturesReadOnlyTheirOwnPixels) {
    constexpr int kSide = 1024;
    constexpr uint32_t kRed = 0xFFFF0000u;
    constexpr uint32_t kBackground = 0xFF000000u;
    SDL_Surface* s = MakeSurface(kSide, kSide, [](int, int) { return kRed; });
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Sdl(), s);
    SDL_FreeSurface(s);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    for (double angle : {0.05, 0.3, -1.2}) {
        SCOPED_TRACE(angle);
        BeginTarget(720, 720, kBackground);
        ASSERT_EQ(RenderCopyExFloat(Sdl(), texture, 0, 0, kSide, kSide, -150, -150, 1, 1, angle, kSide / 2.0f,
                                    kSide / 2.0f, 0),
                  0);
        const std::vector<uint32_t> pixels = ReadTarget();
        size_t red = 0;
        size_t other = 0;
        for (uint32_t p : pixels) {
            red += p == kRed;
            other += p != kRed && p != kBackground;
        }
        EXPECT_EQ(other, 0u);
        EXPECT_EQ(pixels[360 * 720 + 360], kRed);
        EXPECT_GT(red, pixels.size() / 2);
    }
    SDL_DestroyTexture(texture);
}
