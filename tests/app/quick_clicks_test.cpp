// Quick clicks on the board as SDL reports them: the second release of two quick clicks
// comes with a click count of 2 and becomes a double click in place of the release, the
// third comes with 3 and is a release again. Each of them paints, or picks a colour, as
// any click does.

#include <SDL.h>

#include "app/event_translation.h"
#include "game/board_fixture.h"

using namespace boardtest;

namespace {

class QuickClicksTest : public BoardTest {
protected:
    // The SDL event, translated and dispatched as the frame loop does.
    static void Send(Uint32 type, const TWindowMouseEvent& at, Uint8 clicks) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = at.x;
        event.button.y = at.y;
        event.button.clicks = clicks;
        TAppMessage message;
        ASSERT_TRUE(TranslateSdlEvent(event, message));
        GetWindowManager()->DispatchEvent(message);
    }
    // The n-th of a run of quick clicks.
    static void QuickClick(const TWindowMouseEvent& at, Uint8 n) {
        Send(SDL_MOUSEBUTTONDOWN, at, n);
        Send(SDL_MOUSEBUTTONUP, at, n);
    }
};

TEST_F(QuickClicksTest, EachOfThreeQuickClicksOnThePictureFillsItsRegion) {
    Play(0, 0);  // colours 0 0 1 1, regions 20 pixels apart
    QuickClick(OnRegion(0), 1);
    QuickClick(OnRegion(1), 2);
    EXPECT_TRUE(RegionFilled(0));
    EXPECT_TRUE(RegionFilled(1));
    EXPECT_EQ(mSounds.Count("fillcell"), 2);
    // Colour 0 is complete and the table has moved on to colour 1.
    EXPECT_EQ(Board()->GetPicture().GetSelectedColor(), 1);
    QuickClick(OnRegion(2), 3);
    EXPECT_TRUE(RegionFilled(2));
    EXPECT_EQ(mSounds.Count("fillcell"), 3);
}

TEST_F(QuickClicksTest, AQuickSecondClickOnThePalettePicksTheColour) {
    Play(0, 2);  // colours 0 0 1 1 1
    QuickClick(OnRegion(0), 1);
    QuickClick(OnSwatch(1), 2);
    EXPECT_EQ(Board()->GetPicture().GetSelectedColor(), 1);
    EXPECT_EQ(mSounds.Count("colorselected"), 1);
    QuickClick(OnRegion(2), 3);
    EXPECT_TRUE(RegionFilled(0));
    EXPECT_FALSE(RegionFilled(1));
    EXPECT_TRUE(RegionFilled(2));
}

}  // namespace
