/*
 * Checks textures from file lookup to the pixels on a target. The cases write small pictures whose
 * widths or channel values identify them, fetch them through the cache as single images or colour
 * and mask pairs, and then compare sizes, alpha and RGB lookups or drawn pixels. Global switches
 * decide at load time which pixel copies a texture keeps, so the fixture restores them after each
 * test. Handles share ownership, and the cache does not keep a texture alive, so the scopes of the
 * handles are part of what is tested.
 */
#include "gfx/texture.h"

#include <cmath>
#include <thread>

#include "gfx/draw_params.h"
#include "gfx/texture_cache.h"
#include "gfx/video_fixture.h"
#include "platform/render_copy.h"

namespace {

// The top byte of the argument must be 0, because the alpha is merged in with an OR.
uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

class TextureTest : public VideoTest {
protected:
    void TearDown() override {
        // Both switches are globals, so a test that stops halfway would otherwise change how later
        // tests load their textures.
        TextureAlphaCopy = true;
        gGlobalContext.textureOption = false;
        VideoTest::TearDown();
    }
    // A w x h opaque PNG (whatever the file's extension says).
    void Image(const std::string& relative, int w, int h, uint32_t rgb = 0x336699) {
        SavePng(relative, w, h, [rgb](int, int) { return Opaque(rgb); });
    }
};

}  // namespace

TEST_F(TextureTest, NamesResolveInAssetsWithPngThenJpgAndExtensionsAsWritten) {
    Image("assets/r1/sh1.jpg", 3, 1);
    // The two files differ in width, 5 against 6, so the width alone tells which one was opened.
    Image("assets/r2/sh1.png", 5, 1);
    Image("assets/r2/sh1.jpg", 6, 1);
    Image("assets/r3/pic.v2.png", 7, 1);
    Image("assets/r4/exact.png", 8, 1);
    // The file really exists beside the asset tree, so the absolute name below must fail although
    // there is something to open.
    Image("elsewhere/abs.png", 9, 1);
    // This folder has to match the one that Box().SaveFolder() returns, or the "r6/saved" case
    // finds nothing.
    Image("Quorvane/Lumovex1/saved.png", 10, 1);
    const std::string absolute = Box().Path("elsewhere/abs");
    struct Case {
        std::string name;
        std::string opened;  // empty: nothing loads
        uint32_t width;
    } cases[] = {
        {"r1/sh1", "assets/r1/sh1.jpg", 3},
        {"r2/sh1", "assets/r2/sh1.png", 5},
        {"r3/pic.v2", "", 0},  // has a "." : no ".png" added
        {"r4/exact.png", "assets/r4/exact.png", 8},
        {"r4/exact", "assets/r4/exact.png", 8},
        // The save folder by the file name; names from data files stay in the asset tree.
        {"r6/saved", Box().SaveFolder() + "/saved.png", 10},
        {absolute, "", 0},
        {"../elsewhere/abs", "", 0},
        {"r4/../r4/exact", "", 0},
        {"r5/missing", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTextureHandle h = GetTexture(c.name);
        if (c.opened.empty()) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h->GetLoadedPath(), c.opened);
        // The texture keeps the name it was asked for, not the path that was found for it.
        EXPECT_EQ(h->GetName(), c.name);
        EXPECT_EQ(h->GetWidth(), c.width);
        EXPECT_EQ(h->GetHeight(), 1u);
        EXPECT_FALSE(h->Load(c.name));  // a loaded texture refuses a second load
    }
}

TEST_F(TextureTest, CacheHoldsOneTextureWhileAliveAndReloadsAfterTheLastRelease) {
    Image("assets/c/one.png", 4, 4);
    {
        TTextureHandle a = GetTexture("c/one");
        ASSERT_TRUE(a);
        // The file on disk now has another size, so the width tells a cached texture from one read
        // again.
        Image("assets/c/one.png", 10, 2);  // not read while the texture lives
        TTextureHandle b = GetTexture("c/one");
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_EQ(a.UseCount(), 2);
        EXPECT_EQ(a.HolderCount(), 3);  // two handles and the cache's weak entry
        EXPECT_EQ(b->GetWidth(), 4u);
        EXPECT_TRUE(GetTextureCache().IsAlive("c/one"));
    }
    // Both handles ended with the block, and the cache's weak entry alone does not keep the
    // texture.
    EXPECT_FALSE(GetTextureCache().IsAlive("c/one"));
    TTextureHandle c = GetTexture("c/one");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetWidth(), 10u);
    EXPECT_EQ(c.UseCount(), 1);
}

TEST_F(TextureTest, FailedLoadIsNotCached) {
    EXPECT_FALSE(GetTexture("c/late"));
    // The size is taken after a first failure, so it shows whether repeated failures, plain or
    // masked, add entries.
    const size_t before = GetTextureCache().Size();
    EXPECT_FALSE(GetTexture("c/late"));
    EXPECT_FALSE(GetMaskedTexture("c/late", "c/late", true));
    EXPECT_EQ(GetTextureCache().Size(), before);
    Image("assets/c/late.png", 2, 3);
    // The same name loads as soon as its file exists, because the earlier failures were not
    // remembered.
    TTextureHandle h = GetTexture("c/late");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetHeight(), 3u);
}

// A colour image and a mask: drawn alpha and hit alpha as the mask's kind decides.
TEST_F(TextureTest, ColourAndMaskPairs) {
    // The four columns get the levels 0, 80, 160 and 240, which are all distinct and fit in a
    // byte.
    const auto level = [](int x, int) { return static_cast<uint8_t>(x * 80); };
    SavePng("assets/m/grey.jpg", 4, 1, [](int, int) { return Opaque(0xFF2040); });
    SaveGreyPalettePng("assets/m/grey.png", 4, 1, level);
    SavePng("assets/m/rgb.jpg", 4, 1, [](int, int) { return Opaque(0x00FF00); });
    // The level sits in red only, while green and blue are a constant 7, so alpha taken from
    // another channel would not match.
    SaveRgbPng("assets/m/rgb.png", 4, 1, [&](int x, int y) { return static_cast<uint32_t>(level(x, y)) << 16 | 0x0707; });
    SaveGreyPalettePng("assets/m/maskonly.png", 4, 1, level);
    // The colour image is one pixel wider than its mask, which must make the pair fail.
    SavePng("assets/m/wide.jpg", 5, 1, [](int, int) { return Opaque(0xFFFFFF); });
    SaveGreyPalettePng("assets/m/wide.png", 4, 1, level);

    struct Case {
        const char* name;
        bool requireBoth;
        bool loads;
        uint32_t rgb;     // drawn colour
        bool maskHits;    // hit alpha = mask level (else 255)
    } cases[] = {
        {"m/grey", true, true, 0xFF2040, true},
        {"m/rgb", true, true, 0x00FF00, false},     // red of the mask draws, hits stay opaque
        {"m/maskonly", false, true, 0xFFFFFF, true},  // no colour image: white
        {"m/maskonly", true, false, 0, false},
        {"m/wide", true, false, 0, false},  // sizes differ
        {"m/grey.png", true, false, 0, false},  // both paths the same file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTextureHandle h = GetMaskedTexture(c.name, c.name, c.requireBoth);
        // The cast is needed because the handle converts to bool only explicitly or in a
        // condition, and the check must stop before a null handle is used.
        ASSERT_EQ(static_cast<bool>(h), c.loads);
        if (!c.loads) continue;
        EXPECT_EQ(h->GetMaskPath(), std::string("assets/") + c.name + ".png");
        BeginTarget(4, 1);
        TDrawParams params;
        params.Init(0, 0, 1.0f, 1.0f, 0);
        // Without blending the texture's own alpha is written to the target, so the mask can be
        // read back from the top byte.
        params.blendMode = kBlendNone;
        h->Draw(params);
        const std::vector<uint32_t> pixels = ReadTarget();
        for (int x = 0; x < 4; ++x) {
            // For "m/grey" at x = 2 the level is 160, or 0xA0, so the pixel must be 0xA0FF2040.
            EXPECT_EQ(pixels[static_cast<size_t>(x)], (static_cast<uint32_t>(level(x, 0)) << 24) | c.rgb) << x;
            EXPECT_EQ(h->AlphaAt(x, 0), c.maskHits ? level(x, 0) : 255) << x;
        }
    }
    // A name holding "_" is taken as a pair; any other as one image.
    SavePng("assets/m/a_b.jpg", 4, 1, [](int, int) { return Opaque(0x123456); });
    SaveGreyPalettePng("assets/m/a_b.png", 4, 1, level);
    TTextureHandle pair = GetTextureByName("m/a_b", true);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->GetLoadedPath(), "assets/m/a_b.jpg");
    // The name has no "_", so the mask file is loaded as an ordinary picture, and its .png is
    // preferred to the colour .jpg.
    TTextureHandle single = GetTextureByName("m/grey", true);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->GetLoadedPath(), "assets/m/grey.png");
    EXPECT_TRUE(single->GetMaskPath().empty());
}

TEST_F(TextureTest, AlphaAndRgbCopies) {
    SavePng("assets/a/fade.png", 3, 2, [](int x, int y) {
        // Every channel encodes the place: alpha is x * 100 + y, red is x, green is 2 and blue is
        // y. Pixel (2, 1) therefore has alpha 201 and colour (2, 2, 1).
        return (static_cast<uint32_t>(x * 100 + y) << 24) | (static_cast<uint32_t>(x) << 16) | 0x0200 | static_cast<uint32_t>(y);
    });
    {
        // The switch matters only during the load, so it is put back at once. The block then
        // releases this texture, since the cache would otherwise hand the one without a copy to
        // the second load.
        TextureAlphaCopy = false;
        TTextureHandle off = GetTexture("a/fade");
        TextureAlphaCopy = true;
        ASSERT_TRUE(off);
        EXPECT_FALSE(off->HasAlphaCopy());
        // Without a copy the alpha reads as 0 everywhere, whatever the picture holds.
        for (int x = 0; x < 3; ++x) EXPECT_EQ(off->AlphaAt(x, 1), 0);
    }
    gGlobalContext.textureOption = true;  // the context's keep-RGB flag
    TTextureHandle on = GetTexture("a/fade");
    ASSERT_TRUE(on);
    EXPECT_EQ(on->AlphaAt(2, 1), 201);
    // The index is -1 + 1 * 3 = 2, which is pixel (2, 0) with alpha 200. Only the final index is
    // checked, not x by itself.
    EXPECT_EQ(on->AlphaAt(-1, 1), 200);  // index x + y * width, as the copy is laid out
    // The index is 3 + 1 * 3 = 6, one past the six stored pixels.
    EXPECT_EQ(on->AlphaAt(3, 1), 0);     // past the copy
    EXPECT_EQ(on->AlphaAt(0, -1), 0);
    uint8_t rgb[3] = {};
    EXPECT_TRUE(on->RgbAt(2, 1, rgb));
    EXPECT_EQ(rgb[0], 2);
    EXPECT_EQ(rgb[1], 2);
    EXPECT_EQ(rgb[2], 1);
    EXPECT_FALSE(on->RgbAt(0, 2, rgb));
}

TEST_F(TextureTest, DrawHandsTheParamsToTheRendererCopy) {
    // The eight pixels get blue values from 0x10 to 0x80, all different and none zero, so a wrong
    // flip or source offset changes the result.
    SavePng("assets/d/src.png", 4, 2, [](int x, int y) { return Opaque(static_cast<uint32_t>(0x10 * (1 + x + 4 * y))); });
    TTextureHandle h = GetTexture("d/src");
    ASSERT_TRUE(h);
    SDL_Texture* sdl = h->GetSdlTexture();
    constexpr float kPi = 3.14159265f;

    // The matrix gives the destination and, by its axis lengths, the scale; its rotation
    // is not used. Source rectangle, flips and centre come from the flags.
    TDrawParams p;
    p.Init(0, 0, 1.0f, 1.0f, kDrawUseSource | kDrawFlipH | kDrawUseCenter);
    // The axes are (0, 2) and (-3, 0), a quarter turn with lengths 2 and 3. Only the lengths may
    // count, as the scale in x and y; the turn itself comes from p.angle.
    p.matrix.m[0][0] = 0.0f;
    p.matrix.m[0][1] = 2.0f;
    p.matrix.m[1][0] = -3.0f;
    p.matrix.m[1][1] = 0.0f;
    p.matrix.SetTranslation(6, 5);
    p.SetSourceRect(1, 0, 3, 2);
    p.centerX = 1;
    p.centerY = 1;
    p.angle = kPi;
    p.blendMode = kBlendNone;
    BeginTarget(16, 16);
    h->Draw(p);
    const std::vector<uint32_t> drawn = ReadTarget();
    BeginTarget(16, 16);
    // The blend mode stays on the SDL texture between draws, so the reference copy sets its own
    // instead of relying on what Draw left behind.
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
    // This is the reference: source (1, 0, 3, 2), destination (6, 5), scale 2 by 3, half a turn
    // about (1, 1) and a horizontal flip.
    RenderCopyExFloat(Sdl(), sdl, 1, 0, 3, 2, 6, 5, 2, 3, static_cast<double>(kPi), 1, 1, 1);
    EXPECT_EQ(drawn, ReadTarget());
    int lit = 0;
    for (uint32_t px : drawn) lit += px != 0 ? 1 : 0;
    // Equal targets would also result if both were blank or cut off. The count rules that out: 3 *
    // 2 source pixels, each drawn as 2 * 3, make 36.
    EXPECT_EQ(lit, 3 * 2 * 2 * 3);

    // Alpha 0 draws nothing; alpha above 1 modulates with 255; colours clamp.
    TDrawParams q;
    q.Init(0, 0, 0.0f, 1.0f, 0);
    BeginTarget(4, 2);
    h->Draw(q);
    for (uint32_t px : ReadTarget()) EXPECT_EQ(px, 0u);
    q.alpha = 1.5f;
    q.red = -0.5f;
    q.green = 0.5f;
    q.blue = 7.0f;
    h->Draw(q);
    Uint8 a = 0, r = 0, g = 0, b = 0;
    // The modulation stays on the SDL texture after Draw, so it can be read back from there.
    SDL_GetTextureAlphaMod(sdl, &a);
    SDL_GetTextureColorMod(sdl, &r, &g, &b);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(r, 0);
    // 0.5 * 255 = 127.5 is cut down to 127, not rounded up.
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 255);

    // The picture is opaque: drawn at full strength it needs no blending, at half strength
    // it does.
    ASSERT_TRUE(h->IsOpaque());
    // Value 7 has no blend mode of its own and falls back to no blending.
    const std::pair<int32_t, SDL_BlendMode> modes[] = {{0, SDL_BLENDMODE_NONE}, {1, SDL_BLENDMODE_NONE},
                                                       {2, SDL_BLENDMODE_ADD},  {3, SDL_BLENDMODE_MOD},
                                                       {7, SDL_BLENDMODE_NONE}};
    // An alpha of 1.5 counts as full strength. Only at 0.5 does value 1 need real blending, and
    // the other values give the same mode at both strengths.
    for (float alpha : {1.5f, 0.5f}) {
        q.alpha = alpha;
        for (const auto& [value, mode] : modes) {
            q.blendMode = value;
            h->ApplyDrawState(0, 0, q);
            SDL_BlendMode got = SDL_BLENDMODE_INVALID;
            SDL_GetTextureBlendMode(sdl, &got);
            EXPECT_EQ(got, value == 1 && alpha < 1.0f ? SDL_BLENDMODE_BLEND : mode) << value << " at " << alpha;
        }
    }
}

TEST_F(TextureTest, BlankTexturesLockAndEmptyHandlesFail) {
    TTextureHandle streaming = CreateBlankTexture(5, 3, 1);
    ASSERT_TRUE(streaming);
    void* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(streaming->Lock(&pixels, &pitch));
    EXPECT_TRUE(streaming->IsLocked());
    // A row of 5 pixels at 4 bytes takes at least 20 bytes, so a pitch below 20 can only be
    // counted in pixels.
    EXPECT_GE(pitch, 5);  // pixels, not bytes
    EXPECT_LT(pitch, 20);
    streaming->Unlock();
    EXPECT_FALSE(streaming->IsLocked());

    TTextureHandle target = CreateBlankTexture(2, 2, 2);
    ASSERT_TRUE(target);
    int access = -1;
    Uint32 format = 0;
    SDL_QueryTexture(target->GetSdlTexture(), &format, &access, nullptr, nullptr);
    EXPECT_EQ(access, SDL_TEXTUREACCESS_TARGET);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
    TTextureHandle fixed = CreateBlankTexture(2, 2, 0);
    ASSERT_TRUE(fixed);
    // Kind 0 is neither streaming nor a target, and its pixels cannot be locked.
    EXPECT_FALSE(fixed->Lock(&pixels, &pitch));
    EXPECT_FALSE(CreateBlankTexture(-1, 2, 1));

    TTextureHandle empty;
    // This makes a texture object with no SDL texture behind it, so the handle is valid while
    // size, locking and flags must still answer harmlessly.
    empty.CreateEmpty();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Lock(&pixels, &pitch));
    EXPECT_EQ(empty->GetWidth(), 0u);
    EXPECT_FALSE(empty->QueryFlag(1));
    // Handing the texture its own handle must leave exactly one user, the local variable.
    empty->ReleaseHandleCopy(empty);
    EXPECT_EQ(empty.UseCount(), 1);
}

TEST_F(TextureTest, BlankTexturesInAnotherFormatUpdateARectangleInPlace) {
    constexpr int kW = 4;
    constexpr int kH = 3;
    TTextureHandle h = CreateBlankTexture(kW, kH, 1, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(h);
    Uint32 format = 0;
    int access = -1;
    SDL_QueryTexture(h->GetSdlTexture(), &format, &access, nullptr, nullptr);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888));
    EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
    EXPECT_EQ(h->GetWidth(), static_cast<uint32_t>(kW));
    EXPECT_EQ(h->GetHeight(), static_cast<uint32_t>(kH));

    // ABGR8888 keeps red in the low byte.
    const std::vector<uint32_t> red(kW * kH, 0xFF0000FFu);
    // A null rectangle updates the whole texture, and the pitch passed in is in bytes: 4 pixels of
    // 4 bytes.
    ASSERT_TRUE(h->UpdateRegion(nullptr, red.data(), kW * 4));
    const uint32_t blue[2] = {0xFFFF0000u, 0xFFFF0000u};
    // One row of two pixels is replaced, (1, 1) and (2, 1), and the rest must stay red.
    const SDL_Rect rect{1, 1, 2, 1};
    ASSERT_TRUE(h->UpdateRegion(&rect, blue, 2 * 4));
    EXPECT_FALSE(h->UpdateRegion(&rect, nullptr, 8));

    TDrawParams p;
    p.Init(0, 0, 1.0f, 1.0f, 0);
    BeginTarget(kW, kH);
    h->Draw(p);
    const std::vector<uint32_t> shown = ReadTarget();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inRect = y == 1 && (x == 1 || x == 2);
            // The target is read back with red in the high byte, so blue now shows as 0xFF0000FF,
            // the same number that meant red in the upload.
            EXPECT_EQ(shown[y * kW + x], inRect ? 0xFF0000FFu : 0xFFFF0000u) << x << "," << y;
        }
    }

    TTextureHandle empty;
    empty.CreateEmpty();
    EXPECT_FALSE(empty->UpdateRegion(nullptr, red.data(), kW * 4));
}

TEST_F(TextureTest, TexturesAreMadeOnTheMainThreadOnly) {
    Image("assets/t/worker.png", 2, 2);
    // Both flags start as true, so they turn false only if the worker ran and its calls failed.
    bool loaded = true;
    bool blank = true;
    std::thread worker([&] {
        // The handle is reduced to a bool inside the worker, so no texture handle crosses between
        // the threads.
        loaded = static_cast<bool>(GetTexture("t/worker"));
        blank = static_cast<bool>(CreateBlankTexture(2, 2, 1));
    });
    // The flags are plain bools without a lock, so they may be read only after the join.
    worker.join();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(blank);
    // The same name loads here, which shows that the thread and not the file caused the failure,
    // and that the failure was not cached.
    EXPECT_TRUE(GetTexture("t/worker"));
}
