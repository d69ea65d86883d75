#include "gfx/cursors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/frame_sheet.h"
#include "gfx/video_fixture.h"

namespace {

class CursorsTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SavePng("assets/cur/arrow.png", 32, 32, [](int, int) { return 0xFFFFFFFFu; });
        // Four frames of 32 x 32, one colour each.
        SavePng("assets/cur/anim.png", 64, 64, [](int x, int y) {
            static const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
            return colours[(x / 32) + 2 * (y / 32)];
        });
        mCursors = std::make_unique<TGameCursors>();
    }
    void TearDown() override {
        mCursors.reset();  // frees its SDL cursors while video is up
        SDL_ShowCursor(SDL_ENABLE);
        VideoTest::TearDown();
    }
    void Load(const std::string& body) {
        Box().WriteFile("assets/cursors.xml", "<cursors>" + body + "</cursors>");
        mCursors->LoadCursors("cursors.xml");
    }
    static SDL_Rect Source(const TGameCursor* cursor) {
        const TDrawParams& p = cursor->image.GetParams();
        return SDL_Rect{static_cast<int>(p.srcX), static_cast<int>(p.srcY), static_cast<int>(p.srcW),
                        static_cast<int>(p.srcH)};
    }

    std::unique_ptr<TGameCursors> mCursors;
};

const char* const kFamilies =
    "<cursor name=\"default\" filename=\"cur/arrow\" hotspot=\"5,3\"/>"
    "<cursor name=\"hand\" filename=\"cur/arrow\"/>"
    "<cursor name=\"anim\" filename=\"cur/anim\" rect=\"0,0,32,32\" frames=\"4\" speed=\"0.25\"/>"
    "<cursor name=\"default\" filename=\"cur/arrow\" system=\"1\"/>"
    "<cursor name=\"hand\" filename=\"cur/arrow\" hotspot=\"2,2\" system=\"1\"/>"
    "<cursor name=\"text\" filename=\"cur/arrow\" system=\"1\"/>";

}  // namespace

TEST_F(CursorsTest, LookupsStayInTheCurrentFamilyAndModeSwitchesFindTheNamesake) {
    Load(kFamilies);
    ASSERT_EQ(mCursors->Count(), 6u);
    ASSERT_NE(mCursors->GetCurrent(), nullptr);
    EXPECT_EQ(mCursors->GetCurrent(), mCursors->At(0));
    EXPECT_EQ(mCursors->At(0)->hotX, 5);
    EXPECT_EQ(mCursors->At(0)->hotY, 3);
    EXPECT_EQ(mCursors->Find("hand"), mCursors->At(1));
    EXPECT_EQ(mCursors->Find("text"), nullptr);
    EXPECT_EQ(mCursors->Find("Hand"), nullptr);

    mCursors->Select("hand");
    mCursors->SetSystemMode(false);
    EXPECT_EQ(mCursors->GetCurrent(), mCursors->At(4));  // the system "hand"
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(mCursors->Find("text"), mCursors->At(5));
    mCursors->Select("text");
    mCursors->SetSystemMode(true);  // no drawn "text": the system one stays current
    EXPECT_EQ(mCursors->GetCurrent(), mCursors->At(5));
    mCursors->Select("nothing");
    EXPECT_EQ(mCursors->GetCurrent(), mCursors->At(5));
}

TEST_F(CursorsTest, AnAnimatedCursorCyclesItsFramesAndASecondSelectDoesNotRestartIt) {
    Load(kFamilies);
    mCursors->Select("anim");
    TGameCursor* anim = mCursors->GetCurrent();
    ASSERT_EQ(anim, mCursors->At(2));
    const int expected[][2] = {{32, 0}, {0, 32}, {32, 32}, {0, 0}, {32, 0}};
    EXPECT_EQ(Source(anim).x, 0);
    EXPECT_EQ(Source(anim).y, 0);
    for (const auto& at : expected) {
        mCursors->Update(0.125f);
        mCursors->Update(0.125f);
        EXPECT_EQ(Source(anim).x, at[0]);
        EXPECT_EQ(Source(anim).y, at[1]);
        EXPECT_EQ(Source(anim).w, 32);
    }
    mCursors->Select("anim");
    EXPECT_EQ(anim->frame, 1);
    // Outside the window nothing advances.
    mCursors->SetInside(false);
    mCursors->Update(1.0f);
    EXPECT_EQ(anim->frame, 1);
}

TEST_F(CursorsTest, FrameRectanglesOfBadStripsStayInsideTheImage) {
    Load("<cursor name=\"x\" filename=\"cur/anim\"/>");
    TGameCursor* c = mCursors->At(0);
    struct Case {
        int frames, w, h, index;
        SDL_Rect expected;
    } cases[] = {
        {1, 0, 0, 0, {0, 0, 64, 64}},  // no rectangle: the whole image
        {1, 16, 8, 0, {0, 0, 16, 8}},
        {3, 0, 32, 2, {0, 0, 64, 64}},      // no frame width: a single frame, not a division by zero
        {2, 100, 32, 1, {0, 32, 64, 32}},   // wider than the image: one frame per row, cut to it
        {4, 32, 32, 3, {32, 32, 32, 32}},
    };
    for (const Case& k : cases) {
        c->frames = k.frames;
        c->rectW = k.w;
        c->rectH = k.h;
        const SDL_Rect r = c->FrameRect(k.index);
        EXPECT_EQ(r.x, k.expected.x);
        EXPECT_EQ(r.y, k.expected.y);
        EXPECT_EQ(r.w, k.expected.w);
        EXPECT_EQ(r.h, k.expected.h);
    }
    c->frames = 3;
    c->rectW = 0;
    c->Activate();
    c->Update(0.0f);  // speed 0 advances on every update
    EXPECT_EQ(c->frame, 1);
}

// A hot spot or a strip from a damaged file is kept in range, and a strip has no more
// frames than its image holds cells, so drawing and stepping cannot overflow.
TEST_F(CursorsTest, HostileHotSpotsAndStripsAreKeptInRange) {
    Load("<cursor name=\"default\" filename=\"cur/arrow\" hotspot=\"-9999999999,99999999999\"/>"
         "<cursor name=\"hand\" filename=\"cur/anim\" rect=\"-5,0,64,1500000000\" frames=\"3\"/>"
         "<cursor name=\"drag\" filename=\"cur/anim\" rect=\"0,0,32,32\" frames=\"2000000000\"/>"
         "<cursor name=\"text\" filename=\"cur/missing\" rect=\"0,0,32,32\" frames=\"-4\"/>");
    ASSERT_EQ(mCursors->Count(), 4u);
    EXPECT_EQ(mCursors->At(0)->hotX, -kMaxSheetSide);
    EXPECT_EQ(mCursors->At(0)->hotY, kMaxSheetSide);
    EXPECT_EQ(mCursors->At(1)->rectX, 0);
    EXPECT_EQ(mCursors->At(1)->rectH, kMaxSheetSide);
    EXPECT_EQ(mCursors->At(1)->frames, 1);  // one cell of 64 x 16384 is more than the image
    EXPECT_EQ(mCursors->At(2)->frames, 4);  // a 64 x 64 image holds four 32 x 32 cells
    EXPECT_EQ(mCursors->At(3)->frames, 1);
    // Drawn no larger than the image, whatever the rectangle says.
    const SDL_Rect tall = mCursors->At(1)->FrameRect(0);
    EXPECT_EQ(tall.w, 64);
    EXPECT_EQ(tall.h, 64);
    mCursors->SetPosition(INT32_MAX / 2, INT32_MIN / 2);
    for (const char* name : {"default", "hand", "drag", "text"}) {
        mCursors->Select(name);
        for (int i = 0; i < 6; ++i) mCursors->Update(1.0f);
        mCursors->Draw();
    }
}

TEST_F(CursorsTest, TheHotSpotLandsOnTheMousePositionAndOutsideNothingIsDrawn) {
    Load(kFamilies);
    mCursors->SetPosition(100, 100);
    BeginTarget(140, 140, 0xFF000000);
    mCursors->Draw();
    auto pixels = ReadTarget();
    auto at = [&](int x, int y) { return pixels[y * TargetW() + x]; };
    EXPECT_EQ(at(95, 97), 0xFFFFFFFFu);
    EXPECT_EQ(at(126, 128), 0xFFFFFFFFu);
    EXPECT_EQ(at(94, 97), 0xFF000000u);
    EXPECT_EQ(at(95, 96), 0xFF000000u);
    EXPECT_EQ(at(127, 100), 0xFF000000u);

    mCursors->SetInside(false);
    BeginTarget(140, 140, 0xFF000000);
    mCursors->Draw();
    pixels = ReadTarget();
    EXPECT_EQ(at(100, 100), 0xFF000000u);
}

TEST_F(CursorsTest, TheSystemPointerShowsWheneverNoDrawnCursorTakesItsPlace) {
    // No "cursors.xml": custom mode must not leave the player without a pointer.
    mCursors->LoadCursors("cursors.xml");
    mCursors->SetSystemMode(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    mCursors->Update(0.1f);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // A drawn default whose image is missing draws nothing either.
    Load("<cursor name=\"default\" filename=\"cur/none\"/>");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    TGameCursors drawn;
    Box().WriteFile("assets/c2.xml", std::string("<cursors>") + kFamilies + "</cursors>");
    drawn.LoadCursors("c2.xml");
    drawn.SetSystemMode(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_TRUE(drawn.IsDrawnMode());
    drawn.SetSystemMode(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(drawn.IsDrawnMode());
}

namespace {
class TCountingSystemCursor : public TSystemGameCursor {
public:
    int made = 0;

protected:
    SDL_Cursor* MakeSdlCursor() override {
        ++made;
        return TSystemGameCursor::MakeSdlCursor();
    }
};
}  // namespace

TEST_F(CursorsTest, EachSystemCursorMakesItsSdlCursorOnce) {
    TCountingSystemCursor cursor;
    cursor.fileName = "cur/arrow";
    for (int i = 0; i < 3; ++i) cursor.Activate();
    EXPECT_EQ(cursor.made, 1);
    // Where the video driver has cursors, the one made is the system's cursor now.
    if (cursor.GetSdlCursor() != nullptr) {
        EXPECT_EQ(SDL_GetCursor(), cursor.GetSdlCursor());
    }

    TCountingSystemCursor missing;
    missing.fileName = "cur/none";
    missing.Activate();
    missing.Activate();
    EXPECT_EQ(missing.made, 1);
    EXPECT_EQ(missing.GetSdlCursor(), nullptr);
}
