/*
 * Checks the row of page dots: where the dots are placed, how a button box configures the control,
 * what is drawn, and how releases and moves are answered. The two halves of the test picture have
 * different colours, so a pixel shows which half a dot came from. Releases are given in screen
 * coordinates but moves in the control's own, and the tests build their events accordingly. A
 * single listener object records what reaches it and can also refuse a page change; its two roles
 * are installed by separate calls.
 */
#include "ui/point_page_shower.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/cursors.h"
#include "gfx/video_fixture.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_text_boxes.h"

namespace {

constexpr uint32_t kOtherDot = 0xFFFF0000;
constexpr uint32_t kCurrentDot = 0xFF00FF00;

// Hears the indicator's releases and moves.
class TDotListener : public TMyWindowListener, public TPointPageShowerListener {
public:
    // The size of this list counts the releases passed on, and its values show which coordinates
    // they carried.
    void OnMouseUp(TMyWindow*, const TWindowMouseEvent& event) override { ups.push_back(event.x); }
    void OnMouseMove(TMyWindow*, const TWindowMouseEvent&) override { ++moves; }
    bool CanChangePage() override {
        // Counting the questions separates a change that was refused from one that was not asked
        // about.
        ++asked;
        return allow;
    }

    std::vector<int32_t> ups;
    int moves = 0;
    int asked = 0;
    bool allow = true;
};

class PointPageShowerTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        // 24 x 12: the left dot red, the right (current) dot green.
        SavePng("assets/gui/dots.png", 24, 12, [](int x, int) { return x < 12 ? kOtherDot : kCurrentDot; });
    }
    void TearDown() override {
        // The cursors are reached through a global accessor, so they are destroyed here to keep
        // one test's cursors out of the next.
        DestroyGameCursors();
        VideoTest::TearDown();
    }
    void LoadCursors() {
        Box().WriteFile("assets/cursors.xml",
                        "<cursors><cursor name=\"default\" filename=\"none\"/>"
                        "<cursor name=\"hand\" filename=\"none\"/></cursors>");
        GetGameCursors()->LoadCursors("cursors.xml");
    }
    // A width and height of 0 ask the control to take the size of the picture.
    static std::unique_ptr<TUIMyButton> DotsBox(int32_t x, int32_t y, int32_t w, int32_t h) {
        auto box = std::make_unique<TUIMyButton>();
        box->image = "gui/dots";
        box->x = x;
        box->y = y;
        box->w = w;
        box->h = h;
        return box;
    }
    static TWindowMouseEvent At(int32_t x, int32_t y) {
        TWindowMouseEvent event;
        event.x = x;
        event.y = y;
        return event;
    }
};

TEST_F(PointPageShowerTest, DotsSpreadEvenlyOverTheWidth) {
    struct TCase {
        int32_t pages, w, h;
        std::vector<int32_t> xs;
        int32_t y;
    };
    // Each page gets an equal share of the width and its dot sits in the middle of that share.
    // Five pages over 200 have shares of 40, so 20, 60 and so on. Three over 100 give 16.67, 50
    // and 83.33, rounded to the nearest: 17, 50, 83. The height is halved downwards: 31 gives 15.
    const TCase cases[] = {
        {5, 200, 20, {20, 60, 100, 140, 180}, 10},
        {3, 100, 20, {17, 50, 83}, 10},
        {1, 90, 31, {45}, 15},
        {0, 90, 20, {}, 0},
        {-2, 90, 20, {}, 0},  // a count below 0 is none
    };
    for (const TCase& c : cases) {
        TPointPageShower dots;
        dots.SetSize(c.w, c.h);
        // Setting the count lays out the dots by itself; the size has been set before it, since
        // the places are derived from the size.
        dots.SetPageCount(c.pages);
        ASSERT_EQ(dots.GetDots().size(), c.xs.size()) << c.pages;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(dots.GetDots()[i].x, c.xs[i]) << c.pages << " pages, dot " << i;
            EXPECT_EQ(dots.GetDots()[i].y, c.y);
        }
        dots.LayoutDots();  // with no pages: no division by zero, nothing changes
        EXPECT_EQ(dots.GetDots().size(), c.xs.size());
    }
}

TEST_F(PointPageShowerTest, AButtonBoxSetsItUp) {
    TMyWindow parent;
    auto* dots = new TPointPageShower(&parent);
    EXPECT_EQ(parent.GetChildCount(), 1u);
    EXPECT_EQ(dots->GetParent(), &parent);
    EXPECT_EQ(dots->GetType(), kWindowKindPlain);

    // The box is a temporary that is destroyed at the end of this statement, so the control has to
    // copy what it needs and not keep the pointer.
    dots->SetupFromBox(DotsBox(40, 50, 0, 0).get());
    EXPECT_EQ(dots->GetWidth(), 24);  // the whole image, not one dot
    EXPECT_EQ(dots->GetHeight(), 12);
    // The picture holds two dots side by side, so one dot is half its width, 24 / 2 = 12, and its
    // full height.
    EXPECT_EQ(dots->GetDotWidth(), 12);
    EXPECT_EQ(dots->GetDotHeight(), 12);

    auto box = DotsBox(683, 700, 200, 20);
    box->halign = kAlignCentre;
    box->id = 9;
    box->name = "pagescounter";
    box->disabled = true;
    box->visible = false;
    box->allowMouseReaction = false;
    box->soundMouseLeave = "out";
    dots->SetupFromBox(box.get());
    // With centre alignment the box's x is the middle of the control: 683 - 200 / 2 = 583. The y
    // is taken as it is.
    EXPECT_EQ(dots->GetX(), 583);
    EXPECT_EQ(dots->GetY(), 700);
    EXPECT_EQ(dots->GetWidth(), 200);
    EXPECT_EQ(dots->GetId(), 9);
    EXPECT_EQ(dots->GetName(), "pagescounter");
    EXPECT_TRUE(dots->IsDisabled());
    EXPECT_FALSE(dots->IsVisible());
    EXPECT_FALSE(dots->IsInputFlag());
    // The box sets just the leave sound, so the enter and down sounds show their default names.
    EXPECT_EQ(dots->GetEnterSound(), "btnmouseenter");
    EXPECT_EQ(dots->GetLeaveSound(), "out");
    EXPECT_EQ(dots->GetDownSound(), "btnmousedown");

    // Not a button box, or none: nothing changes.
    TUIImageText text;
    // Both values differ from what the control holds now, so copying from the wrong kind of box
    // would show.
    text.w = 5;
    text.id = 3;
    dots->SetupFromBox(&text);
    dots->SetupFromBox(nullptr);
    EXPECT_EQ(dots->GetWidth(), 200);
    EXPECT_EQ(dots->GetId(), 9);
}

TEST_F(PointPageShowerTest, TheCurrentPagesDotIsDrawnFromTheRightHalf) {
    TMyWindow screen;
    screen.SetRect(20, 10, 200, 60);
    auto* dots = new TPointPageShower(&screen);
    dots->SetupFromBox(DotsBox(30, 20, 120, 20).get());
    dots->SetPageCount(3);  // dots at 20, 60, 100 of the control
    dots->SetCurrentPage(1);
    BeginTarget(200, 80);
    screen.Draw();
    const std::vector<uint32_t> pixels = ReadTarget();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * TargetW() + x)]; };
    // Screen centres: 20 + 30 + dot x, 10 + 20 + 10.
    EXPECT_EQ(at(70, 40), kOtherDot);
    // Dot 1 belongs to the current page: 20 + 30 + 60 = 110 across.
    EXPECT_EQ(at(110, 40), kCurrentDot);
    EXPECT_EQ(at(150, 40), kOtherDot);
    // Each dot is 12 x 12 around its centre.
    EXPECT_EQ(at(64, 34), kOtherDot);
    EXPECT_EQ(at(75, 45), kOtherDot);
    // The dot runs from 6 before its centre to 5 after it, 64 to 75 across and 34 to 45 down, so
    // 63, 76 and 46 are the first pixels outside.
    EXPECT_EQ(at(63, 40), 0u);
    EXPECT_EQ(at(76, 40), 0u);
    EXPECT_EQ(at(70, 46), 0u);

    // No pages: nothing is drawn.
    dots->SetPageCount(0);
    // A new target is needed here, or the dots of the first drawing would still be in the pixels.
    BeginTarget(200, 80);
    screen.Draw();
    for (uint32_t pixel : ReadTarget()) ASSERT_EQ(pixel, 0u);
}

TEST_F(PointPageShowerTest, AReleaseOnADotTurnsThePageUnlessTheListenerSaysNo) {
    TMyWindow screen;
    screen.SetRect(100, 200, 400, 100);
    auto* dots = new TPointPageShower(&screen);
    dots->SetupFromBox(DotsBox(50, 10, 200, 20).get());
    dots->SetPageCount(5);  // dots at 20, 60, 100, 140, 180; y 10
    TDotListener listener;
    dots->SetListener(&listener);

    // Releases carry screen coordinates: 100 + 50 + dot x, 200 + 10 + dot y.
    dots->OnMouseUp(At(150 + 140, 220));
    // The dot at 140 is the fourth, index 3. No page listener is set yet, so the page turns
    // without a question.
    EXPECT_EQ(dots->GetCurrentPage(), 3);
    ASSERT_EQ(listener.ups.size(), 1u);
    // The listener gets the event with its screen coordinates unchanged: 100 + 50 + 140 = 290.
    EXPECT_EQ(listener.ups[0], 290);

    dots->SetPageListener(&listener);
    listener.allow = false;
    // This hits the leftmost column and the lowest row that belong to the first dot; the accepted
    // release further down takes the opposite corner, +5 and -6.
    dots->OnMouseUp(At(150 + 20 - 6, 220 + 5));
    EXPECT_EQ(listener.asked, 1);
    EXPECT_EQ(dots->GetCurrentPage(), 3);
    // A refusal stops the page change but not the report of the release.
    EXPECT_EQ(listener.ups.size(), 2u);  // still told
    listener.allow = true;
    dots->OnMouseUp(At(150 + 20 + 5, 220 - 6));
    EXPECT_EQ(dots->GetCurrentPage(), 0);

    // Between two dots, just outside one, or at the control's own coordinates: nothing.
    for (const TWindowMouseEvent& miss : {At(150 + 40, 220), At(150 + 20 + 6, 220), At(150 + 20, 220 + 6), At(20, 10)}) {
        // The misses are the midpoint between dots at 20 and 60, the first column and the first
        // row past a dot, and a point that would be dot 0 if releases were read in the control's
        // own coordinates.
        dots->OnMouseUp(miss);
    }
    EXPECT_EQ(listener.ups.size(), 3u);
    // A miss neither asks the page listener nor reaches the window listener, so both counts stay
    // where the hits left them.
    EXPECT_EQ(listener.asked, 2);
    EXPECT_EQ(dots->GetCurrentPage(), 0);

    // No pages: no release hits.
    dots->SetPageCount(0);
    dots->OnMouseUp(At(150 + 20, 220));
    EXPECT_EQ(listener.ups.size(), 3u);
}

TEST_F(PointPageShowerTest, TheHandShowsOverADotWhileTheControlTakesInput) {
    // The cursors have to be loaded before the moves, because the lambda below dereferences the
    // current cursor to read its name.
    LoadCursors();
    TMyWindow screen;
    screen.SetRect(100, 200, 400, 100);
    auto* dots = new TPointPageShower(&screen);
    dots->SetupFromBox(DotsBox(50, 10, 200, 20).get());
    dots->SetPageCount(5);
    dots->SetPropagation(kPassMouseMove);
    TDotListener listener;
    dots->SetListener(&listener);
    auto cursor = [] { return GetGameCursors()->GetCurrent()->name; };

    // Moves come in the control's own coordinates.
    dots->OnMouseMove(At(60, 10));
    // 60 is the centre of the second dot; 80 lies halfway between it and the dot at 100.
    EXPECT_EQ(cursor(), "hand");
    dots->OnMouseMove(At(80, 10));
    EXPECT_EQ(cursor(), "default");
    EXPECT_EQ(listener.moves, 2);

    // The same points over the second dot are used again with input off. Had the release counted,
    // the current page would be 1.
    dots->SetInputEnabled(false);
    dots->OnMouseMove(At(60, 10));
    dots->OnMouseUp(At(150 + 60, 220));
    EXPECT_EQ(cursor(), "default");
    EXPECT_EQ(listener.moves, 2);
    EXPECT_TRUE(listener.ups.empty());
    EXPECT_EQ(dots->GetCurrentPage(), 0);
}

}  // namespace
