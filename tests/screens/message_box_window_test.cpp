// The two message boxes: built from "ui/mbok.xml" and "ui/mbokcancel.xml" with the
// caller's texts and id, they fly in, wait for a click and report the clicked button's id
// to their own listener.
#include "screens/message_box_window.h"

#include <gtest/gtest.h>

#include "screens/screen_flow.h"
#include "screens/screens_fixture.h"
#include "ui/simple_text_image.h"

namespace {

using screenstest::ScreensTest;
using screenstest::TResultLog;

// Puts message boxes on the window manager and plays them through as a user would: a box is
// opened, updated until it has flown in, clicked, and updated again until it has flown out, after
// which the listener's log is read. The click has to wait for the shown state, and the log has to
// wait for the closing updates. Texts go in as terminology keys and are compared as the words the
// labels finally hold. Boxes may also lie on top of one another, each with its own listener or
// none.
class MessageBoxWindowTest : public ScreensTest {};

// A label that is missing or of another type gives "<missing>", so the comparison fails with a
// readable text instead of a null dereference.
std::u16string TextOf(TMyWindow& window, const char* name) {
    auto* label = dynamic_cast<TSimpleTextImage*>(window.FindChild(name));
    return label != nullptr ? label->GetText() : u"<missing>";
}

TEST_F(MessageBoxWindowTest, EachBoxReportsTheClickedButtonWithItsCallersId) {
    ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
    // OK reports 1 and cancel reports 2, whichever id the caller chose; ids such as 20 and 313
    // make a mix-up of id and result visible.
    const struct {
        bool withCancel;
        const char* button;
        int32_t id;
        int32_t result;
    } cases[] = {{false, "ok", 20, 1}, {true, "ok", 1, 1}, {true, "cancel", 313, 2}};
    for (const auto& c : cases) {
        TResultLog log;
        ShowMessageBoxWindow(&log, "quit", "sureexit", c.id, c.withCancel);
        auto* box = dynamic_cast<TMessageBoxWindow*>(TopWindow());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetId(), c.id);
        EXPECT_EQ(box->FindChild("cancel") != nullptr, c.withCancel);
        EXPECT_EQ(TextOf(*box, "caption"), u"Quit");
        EXPECT_EQ(TextOf(*box, "mess"), u"Do you really want to leave the game?");
        RunUntilShown(*box);
        Click(*box, c.button);
        Run(90);
        ASSERT_EQ(log.results.size(), 1u) << c.button;
        EXPECT_EQ(log.results[0].id, c.id);
        EXPECT_EQ(log.results[0].result, c.result);
        // The manager deleted the box once it had flown out.
        EXPECT_TRUE(Manager()->GetTopList().empty());
    }
}

TEST_F(MessageBoxWindowTest, AnEmptyKeyShowsNothingAndAnUnknownOneShowsItself) {
    auto box = MakeWindow<TMessageBoxOkWindow>(nullptr, "", "NoSuchMessageKey", -1);
    EXPECT_EQ(TextOf(*box, "caption"), u"");
    EXPECT_EQ(TextOf(*box, "mess"), u"NoSuchMessageKey");
}

TEST_F(MessageBoxWindowTest, EveryMessageTheScreensShowHasItsText) {
    for (const char* key : {"quit", "sureexit", "DeleteWarning", "NoMorePlayersAvalible", "EnterCorrectName",
                            "wrongresolution", "timeisovermessageMosaic", "BombMessageMosaic", "ToManyMistakesMosaic",
                            "MsgBoxOk", "MsgBoxCancel"}) {
        // An unknown key comes back as itself, so a text equal to its key means the terminology
        // has no entry for it.
        EXPECT_NE(GetTerminology()->GetTextW(key), WidenBytes(key)) << key;
    }
}

TEST_F(MessageBoxWindowTest, BoxesWithoutAListenerOrWithTheSameIdCloseOnTheirOwn) {
    ASSERT_TRUE(mArt);
    TResultLog first;
    TResultLog second;
    // All three boxes share the id -1, so just the listeners tell them apart: first at the bottom,
    // the silent one in the middle, second on top.
    ShowMessageBoxWindow(&first, "", "EnterCorrectName", -1, false);
    TMyWindow* lower = TopWindow();
    ShowMessageBoxWindow(nullptr, "", "wrongresolution", -1, false);
    TMyWindow* silent = TopWindow();
    ShowMessageBoxWindow(&second, "", "NoMorePlayersAvalible", -1, false);
    auto* upper = dynamic_cast<TFlyWindow*>(TopWindow());
    ASSERT_EQ(Manager()->GetTopList().size(), 3u);
    RunUntilShown(*upper);
    // Only the topmost box takes the click.
    Click(*upper, "ok");
    Run(90);
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_EQ(second.results[0].id, -1);
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(Manager()->GetTopList(), (std::vector<TMyWindow*>{lower, silent}));
    Click(*silent, "ok");
    Run(90);
    EXPECT_EQ(Manager()->GetTopList(), (std::vector<TMyWindow*>{lower}));
    Click(*lower, "ok");
    Run(90);
    ASSERT_EQ(first.results.size(), 1u);
    EXPECT_EQ(first.results[0].result, 1);
    EXPECT_EQ(second.results.size(), 1u);
}

}  // namespace
