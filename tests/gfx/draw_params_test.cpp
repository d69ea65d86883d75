/*
 * Checks how draw parameters and packed colours are built and how a zoomed viewport shifts the
 * renderer. The matrix and colour tests compare plain values and need no video. The viewport tests
 * run under the video fixture and share the global gDisplay, the renderer's scale and its
 * viewport. Their order of calls matters, because SDL converts a viewport with the scale in force
 * at the moment it is set or read, so the scale is put to 1 before a viewport is read back in real
 * pixels.
 */
#include "gfx/draw_params.h"

#include "gfx/video_fixture.h"

// Init resets as well as sets: the blend mode, red and source rectangle given beforehand must not
// survive it, and fall back to alpha blending, 1 and 0.
TEST(DrawParams, InitScalesTheAxesAndPlacesTheTranslation) {
    TDrawParams p;
    p.blendMode = 3;
    p.red = 0.2f;
    p.SetSourceRect(1, 2, 3, 4);
    p.Init(5, 6, 0.5f, 1.0f, kDrawFlipV);
    EXPECT_EQ(p.matrix.m[0][0], 1.0f);
    EXPECT_EQ(p.matrix.m[0][1], 0.0f);
    EXPECT_EQ(p.matrix.m[1][0], 0.0f);
    EXPECT_EQ(p.matrix.m[1][1], 1.0f);
    EXPECT_EQ(p.matrix.m[2][0], 5.0f);
    EXPECT_EQ(p.matrix.m[2][1], 6.0f);
    EXPECT_EQ(p.alpha, 0.5f);
    EXPECT_EQ(p.flags, kDrawFlipV);
    EXPECT_EQ(p.blendMode, kBlendAlpha);
    EXPECT_EQ(p.red, 1.0f);
    EXPECT_EQ(p.srcW, 0.0f);
    p.Init(0, 0, 1.0f, 2.0f, 0);
    EXPECT_EQ(p.matrix.m[0][0], 2.0f);
    EXPECT_EQ(p.matrix.m[1][1], 2.0f);
    EXPECT_EQ(p.matrix.m[0][1], 0.0f);
}

// The 2 x 2 parts multiply row by column: the top left is 1*5 + 2*7 = 19 and the bottom right 3*6
// + 4*8 = 50. The translation sits in row 2.
TEST(DrawParams, MultiplyKeepsTheLeftTranslationAndIgnoresTheRight) {
    TMatrix3 left;
    left.m[0][0] = 1;
    left.m[0][1] = 2;
    left.m[1][0] = 3;
    left.m[1][1] = 4;
    left.SetTranslation(10, 20);
    TMatrix3 right;
    right.m[0][0] = 5;
    right.m[0][1] = 6;
    right.m[1][0] = 7;
    right.m[1][1] = 8;
    right.SetTranslation(99, 99);
    const TMatrix3 out = TMatrix3::Multiply(left, right);
    EXPECT_EQ(out.m[0][0], 19.0f);
    EXPECT_EQ(out.m[0][1], 22.0f);
    EXPECT_EQ(out.m[1][0], 43.0f);
    EXPECT_EQ(out.m[1][1], 50.0f);
    EXPECT_EQ(out.m[0][2], 0.0f);
    EXPECT_EQ(out.m[2][0], 10.0f);
    EXPECT_EQ(out.m[2][1], 20.0f);

    TMatrix3 moved;
    moved.SetTranslation(7, 8);
    // Scaling leaves the translation row alone, so the position stays 7, 8 instead of becoming 14,
    // 24.
    moved.Scale(2, 3);
    EXPECT_EQ(moved.m[0][0], 2.0f);
    EXPECT_EQ(moved.m[1][1], 3.0f);
    EXPECT_EQ(moved.m[2][0], 7.0f);
    EXPECT_EQ(moved.m[2][1], 8.0f);
}

// Alpha is the top byte, then red, green and blue. Values out of range wrap instead of clamping:
// 256 becomes 00 and -1 becomes FF.
TEST(DrawParams, PackedColourTakesTheLowBytes) {
    EXPECT_EQ(TPackedColor(255, 128, 0, 255).value, 0xFFFF8000u);
    EXPECT_EQ(TPackedColor(256, 1, 2, 3).value, 0x03000102u);
    EXPECT_EQ(TPackedColor(-1, 0, 0, 0).value, 0x00FF0000u);
}

class ViewportScopeTest : public VideoTest {};

TEST_F(ViewportScopeTest, ScopeShiftsAndZoomsAndItsEndAlwaysRestores) {
    gDisplay.scaleX = 1.5f;
    gDisplay.scaleY = 0.5f;
    // This 1 is not what the scope's end brings back: the scale then comes from gDisplay, 1.5 and
    // 0.5.
    SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
    TRenderer* record = GetRenderer();
    float sx = 0, sy = 0;
    SDL_Rect viewport{};
    {
        TViewportScope scope(10.7f, 20.2f, 2.0f, 4.0f);
        EXPECT_EQ(record->mViewportX, 10);
        EXPECT_EQ(record->mViewportY, 20);
        SDL_RenderGetScale(Sdl(), &sx, &sy);
        // The zoom multiplies the display scale: 2 * 1.5 = 3 across and 4 * 0.5 = 2 down.
        EXPECT_FLOAT_EQ(sx, 3.0f);
        EXPECT_FLOAT_EQ(sy, 2.0f);
        // The origin was set under the scale of that moment (1, 1): 10 and 20 real pixels.
        SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
        SDL_RenderGetViewport(Sdl(), &viewport);
        EXPECT_EQ(viewport.x, 10);
        EXPECT_EQ(viewport.y, 20);
        SetZoomedViewport(30, 40, 1.0f, 1.0f);  // something in between may change it again
        EXPECT_EQ(record->mViewportX, 30);
    }
    SDL_RenderGetScale(Sdl(), &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.5f);
    EXPECT_FLOAT_EQ(sy, 0.5f);
    EXPECT_EQ(record->mViewportX, 0);
    EXPECT_EQ(record->mViewportY, 0);
    SDL_RenderGetViewport(Sdl(), &viewport);
    EXPECT_EQ(viewport.x, 0);
    EXPECT_EQ(viewport.y, 0);
}

// With bars beside the logical screen (a 64 by 64 window shows it in a band 35 pixels high,
// 14 below the top), a zoomed viewport counts from the band's corner and its end gives the
// band back; drawing into a texture counts from the texture's corner.
TEST_F(ViewportScopeTest, AScopeCountsFromTheLogicalScreensCornerPastTheBars) {
    LayOutFrame(Sdl());
    ASSERT_EQ(gDisplay.originX, 0);
    ASSERT_EQ(gDisplay.originY, 14);
    SDL_Rect viewport{};
    const auto deviceViewport = [&] {
        float sx = 1.0f, sy = 1.0f;
        SDL_RenderGetScale(Sdl(), &sx, &sy);
        // The scale is saved and put back around the reading, so measuring does not disturb the
        // state under test.
        SDL_RenderSetScale(Sdl(), 1.0f, 1.0f);
        SDL_RenderGetViewport(Sdl(), &viewport);
        SDL_RenderSetScale(Sdl(), sx, sy);
    };
    {
        TViewportScope scope(0.0f, 0.0f, 2.0f, 2.0f);
        deviceViewport();
        EXPECT_EQ(viewport.x, 0);
        EXPECT_EQ(viewport.y, 14);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(Sdl(), &sx, &sy);
        EXPECT_FLOAT_EQ(sx, 2.0f * gDisplay.scaleX);
    }
    deviceViewport();
    EXPECT_EQ(viewport.y, 14);
    EXPECT_EQ(viewport.h, 35);

    BeginTarget(32, 32);
    {
        TViewportScope scope(0.0f, 0.0f, 1.0f, 1.0f);
        deviceViewport();
        EXPECT_EQ(viewport.y, 0);
    }
    SDL_SetRenderTarget(Sdl(), nullptr);
}
