/*
 * Checks the text made from a count of seconds, first with the terminology keys as words and then
 * with words from a loaded file, and the played time of the profile installed in the engine
 * context. Terminology and profile are process-wide, so the teardown clears both.
 */
#include "scene/scene_profile.h"

#include "data/string_utils.h"
#include "data/terminology.h"
#include "scene_fixture.h"

namespace {

class PlayedTimeTest : public SceneTest {
protected:
    void TearDown() override {
        // Words loaded by one test would otherwise replace the plain keys that another expects.
        DestroyTerminology();
        GetEngineContext().sceneProfile = nullptr;
        SceneTest::TearDown();
    }
};

TTimeCounter Counter(float seconds) {
    TTimeCounter counter;
    counter.SetValue(seconds);
    return counter;
}

}  // namespace

TEST_F(PlayedTimeTest, TimesReadAsHoursMinutesAndSecondsWithTheTerminologyWords) {
    // Without entries the keys are the words.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {3725.9f, "1 hours, 2 minutes, 5 secundes"},
        {59.0f, "0 hours, 0 minutes, 59 secundes"},
        {90000.0f, "25 hours, 0 minutes, 0 secundes"},
    };
    // Fractions are cut: 3725.9 gives 3725 = 3600 + 2 * 60 + 5. Hours do not wrap at 24, so 90000
    // seconds are 25 hours.
    for (const auto& c : cases) EXPECT_EQ(WideToUtf8(FormatTimeInterval(Counter(c.seconds))), c.text) << c.seconds;

    // The first cell of a row is the key, the second the word shown for it.
    Box().WriteFile("assets/termins.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Workbook><Worksheet><Table>
<Row><Cell><Data>hours</Data></Cell><Cell><Data>h</Data></Cell></Row>
<Row><Cell><Data>minutes</Data></Cell><Cell><Data>min</Data></Cell></Row>
<Row><Cell><Data>secundes</Data></Cell><Cell><Data>s</Data></Cell></Row>
</Table></Worksheet></Workbook>)");
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    EXPECT_EQ(WideToUtf8(FormatTimeInterval(Counter(3725.9f))), "1 h, 2 min, 5 s");
}

TEST_F(PlayedTimeTest, OnlyAnInstalledHiddenObjectProfileHasAPlayedTime) {
    EXPECT_EQ(GetHopaUserInfo(), nullptr);
    THopaBaseUserInfo profile;
    profile.playTime[0].SetValue(61.0f);
    profile.playTime[1].SetValue(7200.0f);
    GetEngineContext().sceneProfile = &profile;
    ASSERT_EQ(GetHopaUserInfo(), &profile);
    EXPECT_EQ(WideToUtf8(profile.GetPlayedTimeText()), "0 hours, 1 minutes, 1 secundes");
    // The option picks the entry: before, 61 seconds came from entry 0; now 7200 come from entry
    // 1.
    profile.options = 1;
    EXPECT_EQ(WideToUtf8(profile.GetPlayedTimeText()), "2 hours, 0 minutes, 0 secundes");
}
