/*
 * Checks the player profile through its save file. Helpers build the expected bytes field by
 * field, and the tests save, load, damage or cut short such files, then compare bytes, values and
 * answers. The profile is one shared object, so the fixture puts it back to a known state around
 * each test. Its stage lists come from an installed source function backed by gStageCounts. A test
 * must set the counts before the Reset that sizes the level records or the stage query that reads
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/environment.h"
#include "game/profile_keys.h"
#include "game/user_info.h"
#include "data/buffer.h"
#include "support/damaged_files.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// The stage lists the profile sees in this test binary; the game layer answers them in
// the program.
std::vector<int32_t> gStageCounts[2];

// Slot 1 holds the usual list and slot 0 the other. The fixture's source reads the slot at call
// time, so new counts count for later stage queries at once, but level records keep their size
// until the next Reset.
void SetTestStageLevelCounts(bool usualList, std::vector<int32_t> counts) {
    gStageCounts[usualList ? 1 : 0] = std::move(counts);
}

// Takes ints so that values such as 0xFF need no cast at the call. Zero bytes are kept, since
// push_back does not treat them as an end.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Low byte first: 400 is 0x190 and becomes 90 01 00 00.
std::string Le32(uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

// A 16-bit length, low byte first, then the text with no terminator: "K" becomes 01 00 4B. The
// text must be shorter than 65536 bytes for the prefix to hold its length.
std::string Str(const std::string& text) {
    return Bytes({int(text.size() & 0xFF), int(text.size() >> 8)}) + text;
}

// The checksum covers the payload alone and stands before it, so payload offset n is file offset n
// + 4.
std::string WithCrc(const std::string& payload) {
    const uint32_t crc = ComputeCrc32(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), 0);
    return Le32(crc) + payload;
}

// A default mode record without level entries: stage 0, level -1, flags 4, 5, 3, 1, 2.
std::string DefaultModeRecord() {
    // Level -1 is stored as 0xFFFFFFFF. The single 1 among the flag bytes is flag2, and the last
    // field is the level count of zero. That makes 20 + 5 + 4 = 29 bytes.
    return Le32(0) + Le32(0xFFFFFFFF) + Le32(0) + Le32(0) + Le32(0) + Bytes({0, 0, 0, 0, 1}) + Le32(0);
}

// fillColorRecharge, useTimer, maxErrorsCount and secsPerOneCell. The seconds are stored in
// thousandths, so 2000 is 2.0.
std::string DefaultPaint() { return Le32(30) + Le32(0) + Le32(0) + Le32(2000); }

// A default profile (no stages), with the pair count and game part spliced as given.
std::string DefaultEngineHead() {
    // Volumes are stored in thousandths: music 0.4, voice 0.5, sound 0.5, followed by the counter
    // and two flag bytes. The head is 22 bytes long and stops before the pair count, so a test can
    // append its own.
    return Le32(1000) + Le32(400) + Le32(500) + Le32(500) + Le32(0) + Bytes({0, 0});
}

// Zero pairs, then preset 4 and mode 0, the extra value and the zoom. The 22-byte head and the
// 2-byte pair count put the preset at offset 24 and the mode at 25.
std::string DefaultPayload() {
    return DefaultEngineHead() + Bytes({0, 0}) + Bytes({4, 0}) + Le32(0) + Le32(500) + DefaultModeRecord() +
           DefaultModeRecord() + DefaultPaint();
}

}  // namespace

// Gives each test a sandboxed save folder and the shared profile with no listener, no stages and
// default paint settings.
class UserInfoTest : public SandboxTest {
protected:
    // The order matters: the sandbox comes first so the user folders are made inside it, and the
    // counts and their source are in place before Reset, which sizes the level records from them.
    // Paint settings are assigned by hand because Reset leaves them alone.
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        SetTestStageLevelCounts(false, {});
        SetTestStageLevelCounts(true, {});
        SetStageLevelCountsSource([](bool usualList) { return gStageCounts[usualList ? 1 : 0]; });
        Profile()->SetListener(nullptr);
        Profile()->GetPaintSettings() = TBasePaintByNumberSettings();
        Profile()->Reset();
    }
    // The listener goes before Reset so that nothing is reported to an object a test has already
    // destroyed. The source goes last, leaving the shared profile without stages for the next
    // test.
    void TearDown() override {
        SetTestStageLevelCounts(false, {});
        SetTestStageLevelCounts(true, {});
        Profile()->SetListener(nullptr);
        Profile()->Reset();
        SetStageLevelCountsSource(nullptr);
        SandboxTest::TearDown();
    }
    static TUserInfo* Profile() { return GetUserInfo(); }
    void WriteProfile(const std::string& fileContent) { Box().WriteFile("Quorvane/Lumovex1/user1", fileContent); }
    std::string ReadProfile() { return Box().ReadFile("Quorvane/Lumovex1/user1"); }
};

// Without a source a record gets no levels. With one, Reset makes one entry per level over all
// stages of the list: 3 + 4 = 7 for mode 0, and 2 for mode 1, which uses the usual list.
TEST_F(UserInfoTest, AProfileMadeAfterTheStagesAreInstalledGetsTheirLevelRecords) {
    SetStageLevelCountsSource(nullptr);
    Profile()->Reset();
    EXPECT_TRUE(Profile()->GetModeRecord(0).levels.empty());

    SetStageLevelCountsSource([](bool usualList) { return usualList ? std::vector<int32_t>{2} : std::vector<int32_t>{3, 4}; });
    Profile()->Reset();
    EXPECT_EQ(Profile()->GetModeRecord(0).levels.size(), 7u);
    EXPECT_EQ(Profile()->GetModeRecord(1).levels.size(), 2u);
}

TEST_F(UserInfoTest, GoldenProfileBytesAndRoundTrip) {
    TUserInfo* p = Profile();
    // 0.7f lies slightly below 0.7, so the conversion to thousandths has to arrive at 700 and not
    // 699 for the bytes to match.
    p->SetMusicVolume(0.4f);
    p->SetVoiceVolume(0.7f);
    p->SetSoundVolume(0.35f);
    p->AddCounter(7);
    p->SetFlag();
    p->SetSecondFlag(true);
    p->AddPair(kProfileHelpShown, kTipHint);
    p->SetDifficultyPreset(2);
    p->SetCurrentMode(1);
    p->SetExtraValue(5);
    p->SetZoom(0.5f);
    TModeProgress& m0 = p->GetModeRecord(0);
    m0.stageIndex = 1;
    m0.levelIndex = 2;
    m0.levelScore = 3;
    m0.scoreTotal = 4;
    m0.extraValue = 6;
    // The flags are set unevenly so that the stored order shows: 4, 5, 3, 1, 2 gives 1, 0, 0, 1,
    // 0.
    m0.flag1 = 1;
    m0.flag2 = 0;
    m0.flag3 = 0;
    m0.flag4 = 1;
    m0.flag5 = 0;
    // The values are first, time, bestScore and bestResult. The 9 must not reach the file, so it
    // reads back as 0.
    m0.levels = {{9, 10, 20, 3}};
    TBasePaintByNumberSettings& paint = p->GetPaintSettings();
    paint.fillColorRecharge = 45;
    paint.useTimer = 1;
    paint.maxErrorsCount = 3;
    paint.secsPerOneCell = 2.5f;

    ASSERT_TRUE(p->SaveFile("user:user1"));
    const std::string payload =
        Le32(1000) + Le32(400) + Le32(700) + Le32(350)  // music, voice, sound
        + Le32(7) + Bytes({1, 1}) + Bytes({1, 0}) + Str("IHelpShown") + Str("TipHint")  //
        + Bytes({2, 1}) + Le32(5) + Le32(500)                                          // preset, mode, extra, zoom
        + Le32(1) + Le32(2) + Le32(3) + Le32(4) + Le32(6) + Bytes({1, 0, 0, 1, 0})     // flags 4, 5, 3, 1, 2
        + Le32(1) + Le32(10) + Le32(20) + Le32(3)                                      // one level, first not stored
        + DefaultModeRecord()                                                          //
        + Le32(45) + Le32(1) + Le32(3) + Le32(2500);
    EXPECT_EQ(ReadProfile(), WithCrc(payload));

    // Reset does not touch the paint settings. Without the second line the checks for 45 and 2.5
    // could pass on values left from before the load.
    p->Reset();
    p->GetPaintSettings() = TBasePaintByNumberSettings();
    ASSERT_TRUE(p->LoadFile("user:user1"));
    EXPECT_FLOAT_EQ(p->GetMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(p->GetVoiceVolume(), 0.7f);
    EXPECT_FLOAT_EQ(p->GetSoundVolume(), 0.35f);
    EXPECT_EQ(p->GetCounter(), 7);
    EXPECT_EQ(p->GetFlag(), 1);
    EXPECT_TRUE(p->GetSecondFlag());
    EXPECT_TRUE(p->HasPair("IHelpShown", "TipHint"));
    EXPECT_EQ(p->GetDifficultyPreset(), 2);
    EXPECT_EQ(p->GetCurrentMode(), 1);
    EXPECT_EQ(GetModeProgress(), &p->GetModeRecord(1));
    const TModeProgress& r = p->GetModeRecord(0);
    EXPECT_EQ(r.stageIndex, 1);
    EXPECT_EQ(r.levelIndex, 2);
    EXPECT_EQ(r.flag1, 1);
    EXPECT_EQ(r.flag2, 0);
    EXPECT_EQ(r.flag4, 1);
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_EQ(r.levels[0].first, 0);
    EXPECT_EQ(r.levels[0].time, 10);
    EXPECT_EQ(r.levels[0].bestScore, 20);
    EXPECT_EQ(r.levels[0].bestResult, 3);
    EXPECT_EQ(p->GetPaintSettings().fillColorRecharge, 45);
    EXPECT_FLOAT_EQ(p->GetPaintSettings().secsPerOneCell, 2.5f);
    // What was read writes back byte for byte (apart from the unstored first value).
    ASSERT_TRUE(p->SaveFile("user:user1"));
    EXPECT_EQ(ReadProfile(), WithCrc(payload));
}

TEST_F(UserInfoTest, EachModeFlagHasItsOwnByte) {
    // Stored order 4, 5, 3, 1, 2 at offsets 20..24 of the record.
    struct Case {
        // A pointer to member lets one loop set and check a different flag in each case.
        uint8_t TModeProgress::*flag;
        size_t storedPosition;
    };
    const Case cases[] = {{&TModeProgress::flag4, 0}, {&TModeProgress::flag5, 1}, {&TModeProgress::flag3, 2},
                          {&TModeProgress::flag1, 3}, {&TModeProgress::flag2, 4}};
    for (const Case& c : cases) {
        TModeProgress record(false);
        // A new record starts with flag2 set, so the flags are cleared to leave exactly one
        // non-zero byte to find.
        record.flag1 = record.flag2 = record.flag3 = record.flag4 = record.flag5 = 0;
        record.*(c.flag) = 7;  // any non-zero value is stored as 1
        TBaseBuffer buffer;
        record.WriteBinary(buffer);
        // Five 32-bit fields come first, 5 * 4 = 20 bytes, so the flags fill offsets 20 to 24.
        std::string flags(buffer.Bytes().begin() + 20, buffer.Bytes().begin() + 25);
        std::string expected(5, '\0');
        expected[c.storedPosition] = 1;
        EXPECT_EQ(flags, expected) << c.storedPosition;

        TModeProgress back(false);
        back.ReadBinary(buffer);
        EXPECT_EQ(back.*(c.flag), 1) << c.storedPosition;
    }
}

// Every damaged form of a profile leaves the profile as it was and is kept aside, never
// written over: not by the next save, not by a second damaged file.
TEST_F(UserInfoTest, DamagedFilesLeaveTheProfileAsItWasAndAreKeptAside) {
    std::vector<testsupport::TDamagedFile> forms = testsupport::DamagedForms(WithCrc(DefaultPayload()), 4 + 6);
    forms.push_back({"empty", std::string()});
    const std::string saveFolder = Box().SaveFolder();
    for (const testsupport::TDamagedFile& form : forms) {
        SCOPED_TRACE(form.what);
        // Both names are cleared in each round. A copy left from the round before would push the
        // next one to user1.damaged2, and the checks below look for user1.damaged. remove_all is
        // needed because either name may be a folder.
        std::filesystem::remove_all(saveFolder + "/user1");
        std::filesystem::remove_all(saveFolder + "/user1.damaged");
        if (form.folder) {
            // Writing a file below user1 makes user1 itself a folder, which cannot be read as a
            // profile.
            Box().WriteFile("Quorvane/Lumovex1/user1/inside", "x");
        } else {
            WriteProfile(form.bytes);
        }
        Profile()->Reset();
        // These values differ from the defaults, so both a partly applied load and a reset to
        // defaults would show.
        Profile()->AddPair("Keep", "me");
        Profile()->SetMusicVolume(0.9f);
        EXPECT_FALSE(Profile()->LoadFile("user:user1"));
        EXPECT_TRUE(Profile()->HasPair("Keep", "me"));
        EXPECT_FLOAT_EQ(Profile()->GetMusicVolume(), 0.9f);
        if (form.folder) {
            EXPECT_TRUE(std::filesystem::is_regular_file(saveFolder + "/user1.damaged/inside"));
        } else {
            EXPECT_EQ(Box().ReadFile("Quorvane/Lumovex1/user1.damaged"), form.bytes);
        }
        EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("user:user1 is damaged: kept as user:user1.damaged"),
                  std::string::npos);
        // Keeping the damaged file aside must free its name, so that an ordinary save and load
        // work again.
        ASSERT_TRUE(Profile()->SaveFile("user:user1"));
        EXPECT_TRUE(Profile()->LoadFile("user:user1"));
    }
    // user1.damaged still exists from the last round, so this copy has to take the next free name.
    WriteProfile("garbage");
    EXPECT_FALSE(Profile()->LoadFile("user:user1"));
    EXPECT_EQ(Box().ReadFile("Quorvane/Lumovex1/user1.damaged2"), "garbage");
    // A missing file is no damage: nothing is kept aside.
    bool whole = true;
    // whole starts as true to show that ReadFile clears it even when there is no file.
    EXPECT_EQ(Profile()->ReadFile("user:user99", whole), TSavedRecord::kMissing);
    EXPECT_FALSE(whole);
    EXPECT_FALSE(std::filesystem::exists(saveFolder + "/user99.damaged"));
    EXPECT_TRUE(Profile()->HasPair("Keep", "me"));
}

TEST_F(UserInfoTest, HostileCountsAreBoundedByTheBytesThatRemain) {
    // A level count of 2^31 - 1 with two records behind it, then the file ends.
    const std::string modeHead = Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Bytes({0, 0, 0, 0, 1});
    // A stored level takes 12 bytes: time, bestScore and bestResult. The 24 bytes left allow two
    // levels, the second being 4, 5, 6. Nothing remains for the second mode record, which reads as
    // zeros with no levels.
    std::string payload = DefaultEngineHead() + Bytes({0, 0}) + Bytes({4, 0}) + Le32(0) + Le32(500) + modeHead +
                          Le32(0x7FFFFFFF) + Le32(1) + Le32(2) + Le32(3) + Le32(4) + Le32(5) + Le32(6);
    WriteProfile(WithCrc(payload));
    EXPECT_TRUE(Profile()->LoadFile("user:user1"));
    ASSERT_EQ(Profile()->GetModeRecord(0).levels.size(), 2u);
    EXPECT_EQ(Profile()->GetModeRecord(0).levels[1].bestResult, 6);
    EXPECT_TRUE(Profile()->GetModeRecord(1).levels.empty());

    // A level count with its top bit set gives none.
    payload = DefaultEngineHead() + Bytes({0, 0}) + Bytes({4, 0}) + Le32(0) + Le32(500) + modeHead + Le32(0x80000001);
    WriteProfile(WithCrc(payload));
    EXPECT_TRUE(Profile()->LoadFile("user:user1"));
    EXPECT_TRUE(Profile()->GetModeRecord(0).levels.empty());

    // 65535 pairs announced, one present: the rest of the file cannot hold more than it has.
    payload = DefaultEngineHead() + Bytes({0xFF, 0xFF}) + Str("K") + Str("V");
    WriteProfile(WithCrc(payload));
    Profile()->LoadFile("user:user1");
    ASSERT_EQ(Profile()->GetPairs().size(), 1u);
    EXPECT_TRUE(Profile()->HasPair("K", "V"));
}

TEST_F(UserInfoTest, ShortAndOverlongPayloads) {
    // A payload that ends early reads zeros and still answers true.
    WriteProfile(WithCrc(Le32(1000) + Le32(800)));
    Profile()->AddPair("a", "b");
    EXPECT_TRUE(Profile()->LoadFile("user:user1"));
    EXPECT_FLOAT_EQ(Profile()->GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Profile()->GetSoundVolume(), 0.0f);
    EXPECT_TRUE(Profile()->GetPairs().empty());
    // Fields past the end become zero, not their defaults: the level is 0 here, while a reset
    // record has -1.
    EXPECT_EQ(Profile()->GetModeRecord(0).levelIndex, 0);
    EXPECT_FLOAT_EQ(Profile()->GetPaintSettings().secsPerOneCell, 0.0f);
    // Bytes left over after every field answer false.
    WriteProfile(WithCrc(DefaultPayload() + Bytes({0})));
    EXPECT_FALSE(Profile()->LoadFile("user:user1"));
    WriteProfile(WithCrc(DefaultPayload()));
    EXPECT_TRUE(Profile()->LoadFile("user:user1"));
}

TEST_F(UserInfoTest, StoredModeOutsideZeroAndOneUsesTheFirstRecordAndIsKept) {
    for (int stored : {2, 9, 255}) {
        std::string payload = DefaultPayload();
        // The mode is a single byte, so 255 is the largest value that can be stored.
        payload[25] = static_cast<char>(stored);  // preset at 24, mode at 25
        WriteProfile(WithCrc(payload));
        ASSERT_TRUE(Profile()->LoadFile("user:user1")) << stored;
        EXPECT_EQ(Profile()->GetCurrentMode(), stored);
        EXPECT_EQ(GetModeProgress(), &Profile()->GetModeRecord(0)) << stored;
        Profile()->AddScore(10);  // lands in record 0, nowhere past it
        EXPECT_EQ(Profile()->GetModeRecord(0).scoreTotal, 10);
        ASSERT_TRUE(Profile()->SaveFile("user:user1"));
        // The file has the 4 checksum bytes in front of the payload. The cast keeps 255 from
        // reading as -1 where char is signed.
        EXPECT_EQ(static_cast<uint8_t>(ReadProfile()[4 + 25]), stored);
    }
}

TEST_F(UserInfoTest, PairsAndListener) {
    struct Recorder : TBaseUserInfoListener {
        std::vector<std::string> calls;
        void OnPairAdded(const std::string& k, const std::string& v) override { calls.push_back("add " + k + "=" + v); }
        void OnValueChanged(const std::string& k, const std::string& v) override {
            calls.push_back("change " + k + "=" + v);
        }
    } recorder;
    TUserInfo* p = Profile();
    p->SetListener(&recorder);
    p->AddPair(kProfileHelpShown, kTipHint);
    // An identical pair is neither stored nor reported again. The next call shows that one key may
    // hold several different values.
    p->AddPair(kProfileHelpShown, kTipHint);
    p->AddPair(kProfileHelpShown, kTipMoveToPaint);
    EXPECT_EQ(p->GetPairs().size(), 2u);
    EXPECT_TRUE(p->HasKey("IHelpShown"));
    EXPECT_FALSE(p->HasKey("ihelpshown"));
    EXPECT_TRUE(p->HasPair("IHelpShown", "TipMoveToPaint"));
    EXPECT_FALSE(p->HasPair("IHelpShown", "TipScaleFit"));

    p->SetValue("IHelpShown", "TipHint");  // the first pair already has it: no call
    // SetValue acts on the first pair with the key, so the later TipMoveToPaint pair keeps its
    // value.
    p->SetValue("IHelpShown", "X");         // the first pair changes
    p->SetValue("Other", "1");              // new key: added
    EXPECT_EQ(p->GetPairs()[0].value, "X");
    EXPECT_EQ(p->GetPairs()[1].value, "TipMoveToPaint");
    const std::vector<std::string> expected = {"add IHelpShown=TipHint", "add IHelpShown=TipMoveToPaint",
                                               "change IHelpShown=X", "add Other=1"};
    EXPECT_EQ(recorder.calls, expected);
    // recorder is local and is gone before TearDown runs, so the shared profile must let go of it
    // here.
    p->SetListener(nullptr);
}

TEST_F(UserInfoTest, CountersNeverGoBelowZeroOrWrap) {
    TUserInfo* p = Profile();
    // 3 - 5 would be -2 and is held at 0. At the other end, the sum of two INT32_MAX stays at
    // INT32_MAX.
    p->AddCounter(3);
    p->AddCounter(-5);
    EXPECT_EQ(p->GetCounter(), 0);
    p->AddCounter(INT32_MAX);
    p->AddCounter(INT32_MAX);
    EXPECT_EQ(p->GetCounter(), INT32_MAX);
    p->AddScore(50);
    p->AddScore(-80);
    EXPECT_EQ(GetModeProgress()->scoreTotal, 0);
    p->AddScore(INT32_MAX);
    p->AddScore(1);
    EXPECT_EQ(GetModeProgress()->scoreTotal, INT32_MAX);
}

TEST_F(UserInfoTest, ResetGivesTheNewPlayerDefaults) {
    SetTestStageLevelCounts(false, {3, 2});
    SetTestStageLevelCounts(true, {4});
    TUserInfo* p = Profile();
    p->AddPair("a", "b");
    p->SetDifficultyPreset(1);
    p->SetCurrentMode(1);
    p->SetZoom(0.9f);
    p->GetPaintSettings().fillColorRecharge = 77;
    p->GetModeRecord(0).flag2 = 0;
    // Emptying the levels shows that ResetAll builds them anew from the counts: 3 + 2 = 5 for mode
    // 0 and 4 for mode 1.
    p->GetModeRecord(0).levels.clear();
    p->ResetAll();
    EXPECT_EQ(p->GetDifficultyPreset(), TUserInfo::kNoPreset);
    EXPECT_EQ(p->GetCurrentMode(), 0);
    EXPECT_FLOAT_EQ(p->GetZoom(), 0.5f);
    EXPECT_FLOAT_EQ(p->GetMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(p->GetFourthVolume(), 0.5f);
    EXPECT_TRUE(p->GetPairs().empty());
    EXPECT_EQ(p->GetPaintSettings().fillColorRecharge, 77);  // the paint settings stay
    for (int mode = 0; mode < 2; ++mode) {
        const TModeProgress& r = p->GetModeRecord(mode);
        EXPECT_EQ(r.stageIndex, 0);
        EXPECT_EQ(r.levelIndex, -1);
        EXPECT_EQ(r.flag2, 1);
        EXPECT_EQ(r.levels.size(), mode == 0 ? 5u : 4u);
        for (const TLevelRecord& level : r.levels) EXPECT_EQ(level.bestScore, 0);
    }
}

TEST_F(UserInfoTest, AdvanceStageTable) {
    SetTestStageLevelCounts(false, {3, 2});
    SetTestStageLevelCounts(true, {1});
    // The answer is 1 when the stage goes on, 0 when the next stage begins and 2 when the last
    // stage wraps to stage 0. A level of -1 stands before the first level of a stage.
    struct Case {
        int32_t mode, stage, level;
        int32_t answer, stageAfter, levelAfter;
    };
    // The last level is found by equality with count - 1. Stage 7 has count 0, so level -1 equals
    // 0 - 1 and wraps, while level 3 does not match and changes nothing.
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0},    // inside the stage: nothing changes
        {0, 0, 2, 0, 1, -1},   // last level of stage 0: next stage
        {0, 1, 1, 2, 0, -1},   // last level of the last stage: wrap
        {0, 1, 0, 1, 1, 0},
        {1, 0, 0, 2, 0, -1},   // mode 1 uses the second list
        {0, 7, -1, 2, 0, -1},  // a stage the list lacks has no levels
        {0, 7, 3, 1, 7, 3},
    };
    for (const Case& c : cases) {
        Profile()->SetCurrentMode(c.mode);
        // Fetched after the mode is set, because GetModeProgress returns the record of the current
        // mode.
        TModeProgress& r = *GetModeProgress();
        r.stageIndex = c.stage;
        r.levelIndex = c.level;
        EXPECT_EQ(Profile()->AdvanceStage(), c.answer) << c.mode << " " << c.stage << " " << c.level;
        EXPECT_EQ(r.stageIndex, c.stageAfter);
        EXPECT_EQ(r.levelIndex, c.levelAfter);
    }
}

TEST_F(UserInfoTest, FirstStageQueries) {
    SetTestStageLevelCounts(false, {6, 2});
    TModeProgress& r = Profile()->GetModeRecord(0);
    // SetUp sized this record while the lists were empty, so it needs a Reset to get its 6 + 2
    // entries.
    r.Reset();
    ASSERT_EQ(r.levels.size(), 8u);
    // Five entries are above 0, which is more than four, but entry 5 of the six in the first stage
    // is still 0.
    for (int i = 0; i < 5; ++i) r.levels[static_cast<size_t>(i)].bestScore = 100;
    EXPECT_TRUE(r.HasMoreThanFourDone(false));
    EXPECT_FALSE(r.IsFirstStageDone(false));
    r.levels[5].bestScore = -1;  // non-zero counts as done, not as above 0
    EXPECT_TRUE(r.IsFirstStageDone(false));
    // Entries 0 to 3 remain above 0, which is four. The -1 in entry 5 would make five if it
    // counted here.
    r.levels[4].bestScore = 0;
    EXPECT_FALSE(r.HasMoreThanFourDone(false));
    // A record shorter than the first stage looks at no more entries than it holds.
    r.levels.resize(3);
    EXPECT_FALSE(r.IsFirstStageDone(false));
    EXPECT_FALSE(r.HasMoreThanFourDone(false));
    // No stages: nothing to be done.
    EXPECT_TRUE(r.IsFirstStageDone(true));
}

TEST_F(UserInfoTest, FailedSaveKeepsTheOldFileAndIsLogged) {
    ASSERT_TRUE(Profile()->SaveFile("user:user1"));
    const std::string before = ReadProfile();
    // The temporary file beside the target cannot be created.
    Box().WriteFile("Quorvane/Lumovex1/user1.tmp/blocker", "x");
    // A changed value makes sure that a save which did go through would alter the bytes compared
    // below.
    Profile()->SetMusicVolume(0.1f);
    EXPECT_FALSE(Profile()->SaveFile("user:user1"));
    EXPECT_EQ(ReadProfile(), before);
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("Cannot save file user:user1"), std::string::npos);
}
