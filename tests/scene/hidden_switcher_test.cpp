// Fading hidden objects in each of their modes and the picture switcher.

#include <cmath>

#include "scene/objects/hidden_object.h"
#include "scene/objects/switcher_object.h"
#include "visual_fixture.h"

namespace {

class HiddenSwitcherTest : public VisualObjectTest {};

// Rounding to whole hundredths hides float noise, so a path can be compared as plain text such as
// "50 100".
std::string Alphas(const std::vector<float>& values) {
    std::string text;
    for (float v : values) text += (text.empty() ? "" : " ") + std::to_string(std::lround(v * 100.0f));
    return text;
}

}  // namespace

TEST_F(HiddenSwitcherTest, EachModeRunsItsAlphaPathAndFiresWhereItEnds) {
    const struct {
        const char* name;
        const char* attributes;
        // The alpha in hundredths after each quarter second from activation. A pause starts
        // in the update that ends a fade and counts that update's time already.
        const char* path;
        // The quarter second after which event 0 fires; -1 never.
        int eventAfter;
        // Counts the sounds over the whole two seconds. A single fade plays none, nor does a fade
        // without duration.
        int stepSounds;
    } cases[] = {
        {"single fade", R"(a="0" maxalpha="1" speed="0.5")", "50 100 100 100 100 100 100 100", 2, 0},
        {"flipflop", R"(a="1" animtype="flipflop" minalpha="0.2" maxalpha="1" speed="0.5" pause="1")",
         "60 20 20 20 20 60 100 100", -1, 2},
        {"flash", R"(a="0" animtype="flash" maxalpha="1" speed="0.5")", "50 100 50 0 0 0 0 0", 4, 1},
        {"flash repeat", R"(a="0" animtype="flashrepeat" maxalpha="0.8" speed="0.5" pause="0.5")",
         "40 80 40 0 0 40 80 40", -1, 2},
        {"no duration", R"(a="0.3" maxalpha="1" speed="0")", "30 30 30 30 30 30 30 30", -1, 0},
        {"no duration flipflop", R"(a="0.3" animtype="flipflop" minalpha="0" time="0")", "30 30 30 30 30 30 30 30",
         -1, 0},
    };
    // The speed is the length of one fade in seconds, so a quarter second covers half a fade of
    // 0.5. The repeated flash rises 40, 80 and falls 40, 0; its pause of 0.5 counts from the
    // fourth step and is over after the fifth, so the sixth shows 40 again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's object, whose repeating fade would otherwise keep running and
        // add its sounds to this row.
        space.Reset(true);
        space.sounds.clear();
        auto* hidden = Load<THiddenObject>(std::string(R"(<object type="hidden" aae="done" soundasteps="step" )") +
                                           c.attributes + "/>");
        hidden->Activate();
        std::vector<float> path;
        int eventAfter = -1;
        for (int step = 1; step <= 8; ++step) {
            space.Update(0.25f);
            path.push_back(hidden->GetAlpha());
            // Only the first step with an event is kept; the check for -1 stops later ones from
            // replacing it.
            if (!Heard().empty() && eventAfter == -1) eventAfter = step;
        }
        EXPECT_EQ(Alphas(path), c.path);
        EXPECT_EQ(eventAfter, c.eventAfter);
        EXPECT_EQ(static_cast<int>(space.sounds.size()), c.stepSounds);
        // An object that fires its event has finished and is no longer active. The repeating modes
        // stay active, and so does a fade without duration, which never arrives.
        EXPECT_EQ(hidden->IsActive(), c.eventAfter == -1);
    }
}

TEST_F(HiddenSwitcherTest, ASingleFadeRunsOnceWhetherActivatedOrClicked) {
    auto* hidden = Load<THiddenObject>(R"(<object type="hidden" a="0" speed="0.5" cob="1" w="10" h="10" sound="found"/>)");
    EXPECT_EQ(hidden->GetObjectType(), kKindHidden);
    EXPECT_EQ(hidden->GetMode(), kHiddenSingleFade);
    hidden->Activate();
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(hidden->GetAlpha(), 1.0f);
    // The fade is used up, so a second activation must not send the alpha back to 0.
    hidden->Activate();
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(hidden->GetAlpha(), 1.0f);

    // A click starts the fade too, once, with the object's sound.
    auto* clicked = Load<THiddenObject>(R"(<object type="hidden" a="1" speed="0.5" cob="1" w="20" h="20" sound="found"/>)");
    space.sounds.clear();
    // This object starts opaque, so its fade goes the other way, from 1 down to 0; the target
    // follows from the starting alpha.
    EXPECT_TRUE(Click(*clicked));
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(clicked->GetAlpha(), 0.0f);
    EXPECT_TRUE(clicked->IsStarted());
    // Click and activation share the started state, so after one of them has run the fade the
    // other cannot repeat it.
    clicked->Activate();
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(clicked->GetAlpha(), 0.0f);
    EXPECT_EQ(space.sounds.front(), "found");
}

TEST_F(HiddenSwitcherTest, AHiddenObjectRecordsItsFadeAndPicksItUpWhenRestored) {
    const char* text = R"(<object type="hidden" id="ghost" a="1" animtype="flipflop" minalpha="0" speed="1"/>)";
    auto* hidden = Load<THiddenObject>(text);
    hidden->Activate();
    Run(1, 0.25f);
    // Taken a quarter of the way through a one-second fade from 1 to 0, so the alpha at this
    // moment is 0.75.
    const std::vector<uint8_t> record = Record(*hidden);
    // Active, mode, target (0), the oscillator's record and the fade tween's record follow
    // the 21 bytes of the base record.
    ASSERT_GT(record.size(), 27u);
    EXPECT_EQ(record[21], 1);
    EXPECT_EQ(record[22], kHiddenFlipFlop);
    // The target takes four bytes, 23 to 26, and a float of 0 is four zero bytes. A change in the
    // order or size of the fields shifts these offsets.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 23, record.begin() + 27), (std::vector<uint8_t>{0, 0, 0, 0}));

    auto* fresh = Load<THiddenObject>(text);
    ASSERT_TRUE(Restore(*fresh, record));
    EXPECT_FLOAT_EQ(fresh->GetAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(fresh->GetTarget(), 0.0f);
    // What it reads it writes again, and the fade goes on where it was.
    EXPECT_EQ(Record(*fresh), record);
    // Three quarter seconds are exactly what was left. A fade begun anew over its full second
    // would not have reached 0 yet.
    Run(3, 0.25f);
    EXPECT_FLOAT_EQ(fresh->GetAlpha(), 0.0f);

    // Saved in the pause between two fades, it waits the pause out again and goes on.
    auto* paused = Load<THiddenObject>(R"(<object type="hidden" id="pale" a="1" animtype="flipflop" minalpha="0"
        speed="0.5" pause="1"/>)");
    paused->Activate();
    // The fade ends in the second step and the third lies in the pause, so half of its one second
    // has passed when the record is taken.
    Run(3, 0.25f);
    const std::vector<uint8_t> resting = Record(*paused);
    auto* again = Load<THiddenObject>(R"(<object type="hidden" id="pale" a="1" animtype="flipflop" minalpha="0"
        speed="0.5" pause="1"/>)");
    ASSERT_TRUE(Restore(*again, resting));
    EXPECT_EQ(Record(*again), resting);
    // A whole second later the alpha is still 0, which shows that the pause started over. Had only
    // the remaining half second been waited, the next fade would already have reached 1. The two
    // steps after this then run that fade.
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(again->GetAlpha(), 0.0f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(again->GetAlpha(), 1.0f);
    // A mode byte from outside the modes is a single fade.
    std::vector<uint8_t> damaged = record;
    // Byte 22 holds the mode. The unknown value does not make the restore fail; it is replaced
    // while the record is read.
    damaged[22] = 9;
    ASSERT_TRUE(Restore(*fresh, damaged));
    EXPECT_EQ(fresh->GetMode(), kHiddenSingleFade);
}

TEST_F(HiddenSwitcherTest, ASwitcherMovesOnByActivationClickAndDelayAndStandsWhereItsPictureStands) {
    auto* switcher = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b;c" poss="10,20;30,40;50,60"
        onclick="1" cob="1" w="500" h="500"/>)");
    EXPECT_EQ(switcher->GetObjectType(), kKindSwitcher);
    // The pictures come into being in LoadTextures, so before it the count is 0 although three
    // names were read.
    EXPECT_EQ(switcher->GetImageCount(), 0);
    switcher->LoadTextures();
    EXPECT_EQ(switcher->GetImageCount(), 3);
    EXPECT_FLOAT_EQ(switcher->GetPicture(2)->GetX(), 50.0f);
    EXPECT_EQ(switcher->GetShownIndex(), 0);
    switcher->Activate();
    // The object moves to the place of the shown picture in its update, so one must run before the
    // base position is checked.
    Run(1, 0.1f);
    EXPECT_EQ(switcher->GetShownIndex(), 1);
    EXPECT_FLOAT_EQ(switcher->GetBaseX(), 30.0f);
    EXPECT_FLOAT_EQ(switcher->GetBaseY(), 40.0f);
    TSceneMouseEvent event = MouseAt(35, 45);
    EXPECT_TRUE(switcher->OnClick(event));
    EXPECT_EQ(switcher->GetShownIndex(), 2);
    switcher->Activate();
    // From the last of three pictures the switch wraps round to the first.
    EXPECT_EQ(switcher->GetShownIndex(), 0);

    // Without "onclick" a click switches nothing.
    auto* still = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b" cob="1" w="50" h="50"/>)");
    event = MouseAt(5, 5);
    // The click still counts as handled, so the return value does not tell whether a picture was
    // switched.
    EXPECT_TRUE(still->OnClick(event));
    EXPECT_EQ(still->GetShownIndex(), 0);

    // A delay switches every so often once the refresh started it.
    auto* timed = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b;c" delay="2" activate="1"/>)");
    // Because of activate="1" the refresh makes the first switch at once, hence picture 1 before
    // any time has passed.
    timed->Refresh();
    EXPECT_EQ(timed->GetShownIndex(), 1);
    // Seven quarter seconds are 1.75, short of the delay of 2. The eighth completes it, and
    // another eight bring the wrap to picture 0.
    Run(7, 0.25f);
    EXPECT_EQ(timed->GetShownIndex(), 1);
    Run(1, 0.25f);
    EXPECT_EQ(timed->GetShownIndex(), 2);
    Run(8, 0.25f);
    EXPECT_EQ(timed->GetShownIndex(), 0);
    // Without the run mode the delay does not count.
    auto* held = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b;c" delay="1" runtype="stop"/>)");
    // Activation itself still switches once, to picture 1. The two seconds that follow would
    // otherwise be enough for two more switches.
    held->Activate();
    Run(8, 0.25f);
    EXPECT_EQ(held->GetShownIndex(), 1);
}

TEST_F(HiddenSwitcherTest, ACrossFadeHandsOverWhenItEndsAndASwitcherThatDoesNotLoopStopsAtItsLast) {
    auto* switcher = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b" speed="1"/>)");
    switcher->Activate();
    EXPECT_TRUE(switcher->IsCrossFading());
    Run(2, 0.25f);
    // During the fade the old picture stays the shown one and the new one is only next; the index
    // moves on when the fade ends. Two steps of 0.25 put a one-second fade at 0.5.
    EXPECT_EQ(switcher->GetShownIndex(), 0);
    EXPECT_EQ(switcher->GetNextIndex(), 1);
    EXPECT_FLOAT_EQ(switcher->GetCrossFade().value, 0.5f);
    // A new switch lets the running fade arrive first.
    switcher->Activate();
    // The interrupted fade is completed at once, making 1 the shown picture, and a new fade to 0
    // begins, which the four steps below finish.
    EXPECT_EQ(switcher->GetShownIndex(), 1);
    EXPECT_EQ(switcher->GetNextIndex(), 0);
    Run(4, 0.25f);
    EXPECT_FALSE(switcher->IsCrossFading());
    EXPECT_EQ(switcher->GetShownIndex(), 0);

    // Starts at picture 1, so a single switch reaches the last one. After that neither Activate
    // nor StartSwitch wraps round.
    auto* once = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b;c" animtype="once" startcadr="1"/>)");
    once->Activate();
    EXPECT_EQ(once->GetShownIndex(), 2);
    once->Activate();
    once->StartSwitch();
    EXPECT_EQ(once->GetShownIndex(), 2);
}

TEST_F(HiddenSwitcherTest, PicturesWithoutAPlaceStandAtTheObjectAndEmptyListsSwitchNothing) {
    auto* switcher = Load<TSwitcherObject>(R"(<object type="switcher" names="a;b;c" poss="10,20;bad" x="70" y="80"
        startcadr="7"/>)");
    switcher->LoadTextures();
    // The starting index 7 lies outside the three pictures and falls back to 0.
    EXPECT_EQ(switcher->GetShownIndex(), 0);
    ASSERT_EQ(switcher->GetImageCount(), 3);
    EXPECT_FLOAT_EQ(switcher->GetPicture(0)->GetX(), 10.0f);
    // The unreadable place and the missing third one are treated alike: these pictures take the
    // object's own 70, 80. A bad entry keeps its slot, so later places would still fit their
    // pictures.
    EXPECT_FLOAT_EQ(switcher->GetPicture(1)->GetX(), 70.0f);
    EXPECT_FLOAT_EQ(switcher->GetPicture(2)->GetY(), 80.0f);
    Run(1, 0.1f);
    EXPECT_FLOAT_EQ(switcher->GetBaseX(), 10.0f);
    // Shown without a place, the object stays where it was.
    switcher->Activate();
    // Two switches lead over picture 1 to picture 2, neither of which has a place of its own.
    switcher->Activate();
    Run(1, 0.1f);
    EXPECT_EQ(switcher->GetShownIndex(), 2);
    // The object stays at 10, 20, where picture 0 had put it, and does not return to the 70, 80
    // from its description.
    EXPECT_FLOAT_EQ(switcher->GetBaseX(), 10.0f);
    EXPECT_FLOAT_EQ(switcher->GetBaseY(), 20.0f);
    switcher->UnloadTextures();
    EXPECT_EQ(switcher->GetImageCount(), 0);

    auto* empty = Load<TSwitcherObject>(R"(<object type="switcher" speed="1" delay="1"/>)");
    // Without names there is no next picture. Activation with a fade and the running delay must
    // both cope with the empty list and leave the index at 0.
    empty->Activate();
    Run(8, 0.25f);
    EXPECT_EQ(empty->GetShownIndex(), 0);
    EXPECT_FALSE(empty->IsCrossFading());
}
