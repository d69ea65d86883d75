/*
 * Checks the settings record that holds the player list: its exact bytes, what damaged or odd
 * content turns into, and how the list, the record and the players' own files stay in step. Small
 * helpers build records byte by byte, which are then loaded through TMySettings or compared with
 * what it saved. The current player's profile lives in one global object that selecting a player
 * fills from a file, so the fixture resets it around every test. The last tests follow the
 * settings outwards, to the sound manager, the display scale and the global settings object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/display.h"
#include "core/environment.h"
#include "core/global_context.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "audio/sound_manager.h"
#include "data/buffer.h"
#include "data/terminology.h"
#include "support/damaged_files.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// Takes ints so that values such as 0xFF can stand in the braces without a narrowing error; each
// is cut to one char.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Low byte first, and bits above the sixteenth are dropped: 40000 is 0x9C40 and gives 40 9C.
std::string Le16(uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// A 16-bit length and then the bytes, with no terminator: "Ann" takes 5 bytes and an empty name 2.
std::string Str(const std::string& text) { return Le16(static_cast<uint32_t>(text.size())) + text; }

std::string WithCrc(const std::string& payload) {
    // The check value covers the payload only and is stored ahead of it, so payload offset n is
    // file offset n + 4.
    const uint32_t crc = ComputeCrc32(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), 0);
    return Le32(crc) + payload;
}

// Header of a settings payload: reserved A, B, value 3, fullscreen, narrow, cursor.
std::string Head(int fullscreen = 1, int narrow = 0, int cursor = 1) {
    // 13 bytes: 4 + 2 + 4 + 3. The tests append the rest as 16-bit fields: index of the current
    // player, last id given out, number of players, and then an id and a name for each player.
    return Le32(1000) + Bytes({0, 0}) + Le32(3) + Bytes({fullscreen, narrow, cursor});
}

using TPlayers = std::vector<std::pair<int32_t, std::string>>;

// Plain pairs can be compared with one EXPECT_EQ against a list written in the test.
TPlayers PlayersOf(const TMySettings& s) {
    TPlayers out;
    for (const TPlayerEntry& p : s.GetPlayers()) out.emplace_back(p.id, p.name);
    return out;
}

}  // namespace

class SettingsTest : public SandboxTest {
protected:
    // The folders are made once the sandbox stands, as saves go into it. The profile object is
    // shared by the whole process: its listener is taken off before the values are reset, and the
    // paint settings get a fresh value of their own.
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        GetUserInfo()->SetListener(nullptr);
        GetUserInfo()->GetPaintSettings() = TBasePaintByNumberSettings();
        GetUserInfo()->Reset();
    }
    // Cleaning up here, not at the end of a test, also covers tests that a failed ASSERT leaves
    // early.
    void TearDown() override {
        GetUserInfo()->Reset();
        DestroyTerminology();
        SandboxTest::TearDown();
    }
    // The path here starts at the sandbox root, while SavePath builds a full one for
    // std::filesystem; both lead to the same save folder.
    std::string SaveFile(const std::string& name) { return Box().ReadFile("Quorvane/Lumovex1/" + name); }
    std::string SavePath(const std::string& name) { return Box().SaveFolder() + "/" + name; }
    // Counts rather than finds, because the log keeps growing while a test loops over its cases.
    // No match gives 0.
    size_t LogCount(const std::string& line) {
        const std::string log = SaveFile("log.txt");
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }
    // The file, or a folder holding one file, in the save folder.
    void PutDamaged(const std::string& name, const testsupport::TDamagedFile& form) {
        // The form before may have left a folder where a file must go now, or the other way round,
        // so whatever has the name is removed first.
        std::filesystem::remove_all(SavePath(name));
        if (form.folder) {
            Box().WriteFile("Quorvane/Lumovex1/" + name + "/inside", "x");
        } else {
            Box().WriteFile("Quorvane/Lumovex1/" + name, form.bytes);
        }
    }
    // What the damaged file was kept as holds what it held.
    void ExpectKeptAs(const std::string& name, const testsupport::TDamagedFile& form) {
        // A folder is kept whole: the file inside must have moved along with it.
        if (form.folder) {
            EXPECT_TRUE(std::filesystem::is_regular_file(SavePath(name + "/inside")));
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(SavePath(name)));
            EXPECT_EQ(SaveFile(name), form.bytes);
        }
    }
    bool SaveExists(const std::string& name) { return Box().Exists("Quorvane/Lumovex1/" + name); }
    void WriteSettings(const std::string& content) { Box().WriteFile("Quorvane/Lumovex1/settings.dat", content); }
};

TEST_F(SettingsTest, GoldenSettingsFile) {
    TMySettings s("mysettings");
    s.AddUser("Ann");
    s.AddUser("Bo");
    // Adding a player makes that player current, so Ann has to be selected again for index 0 to be
    // stored.
    s.SelectUser(0);
    s.SetCustomCursor(false);
    ASSERT_TRUE(s.SaveFile(kSettingsFileName));
    // After the head: current index 0, last id 2, two players. The 16-bit index counts from 0
    // while the ids count from 1.
    const std::string payload = Head(1, 0, 0) + Le16(0) + Le16(2) + Le16(2)  //
                                + Le16(1) + Str("Ann") + Le16(2) + Str("Bo");
    EXPECT_EQ(SaveFile("settings.dat"), WithCrc(payload));

    TMySettings back("mysettings");
    ASSERT_TRUE(back.LoadFile(kSettingsFileName));
    EXPECT_EQ(PlayersOf(back), (TPlayers{{1, "Ann"}, {2, "Bo"}}));
    EXPECT_EQ(back.GetCurrentUser(), 0);
    EXPECT_EQ(back.GetLastId(), 2);
    EXPECT_TRUE(back.IsFullscreen());
    EXPECT_FALSE(back.GetCustomCursor());
    EXPECT_FALSE(back.IsNarrowScreen());
    // The text is the current player's id, not the index: index 0 gives "1".
    EXPECT_EQ(back.GetUserIdText(), "1");
}

TEST_F(SettingsTest, StoredFieldsAsTheyAreRead) {
    // Ids are 16 bits wide: 40000 reads back as -25536. No current player (FF FF); an
    // empty name is allowed.
    WriteSettings(WithCrc(Le32(1000) + Bytes({1, 2}) + Le32(0xFFFFFFFE) + Bytes({0, 5, 0}) + Le16(0xFFFF) +
                          Le16(40000) + Le16(2) + Le16(40000) + Str("") + Le16(3) + Str("Zed")));
    TMySettings s("mysettings");
    ASSERT_TRUE(s.LoadFile(kSettingsFileName));
    EXPECT_FALSE(s.IsFullscreen());
    EXPECT_TRUE(s.IsNarrowScreen());
    EXPECT_FALSE(s.GetCustomCursor());
    // The reserved value is read as signed: 0xFFFFFFFE is -2. It is kept, though nothing here
    // depends on its meaning.
    EXPECT_EQ(s.GetReservedValue(), -2);
    EXPECT_EQ(s.GetCurrentUser(), -1);
    EXPECT_EQ(s.GetUserIdText(), "");
    EXPECT_EQ(PlayersOf(s), (TPlayers{{-25536, ""}, {3, "Zed"}}));
    // Reserved flags go back as 0 or 1.
    ASSERT_TRUE(s.SaveFile(kSettingsFileName));
    // File offset 8 is past the check value and the first 32-bit field. The flags went in as 1 and
    // 2, and any value other than 0 comes back as 1.
    EXPECT_EQ(SaveFile("settings.dat").substr(8, 2), Bytes({1, 1}));
}

TEST_F(SettingsTest, DamagedFilesGiveTheDefaults) {
    // Full screen is off in this record while the default is on, so a load that fails but still
    // takes over fields would show below.
    const std::string good = WithCrc(Head(0) + Le16(0) + Le16(1) + Le16(1) + Le16(1) + Str("Ann"));
    std::string badCrc = good;
    // Byte 12 lies in the payload. One flipped bit leaves the length as it was, so only the check
    // value can tell.
    badCrc[12] = static_cast<char>(badCrc[12] ^ 0x40);
    // The empty payload has a matching check value and is refused all the same: a right sum does
    // not make a record.
    const std::pair<const char*, std::string> cases[] = {
        {"bad CRC", badCrc},
        {"shorter than the CRC", good.substr(0, 3)},
        {"empty payload", WithCrc("")},
    };
    for (const auto& [what, content] : cases) {
        WriteSettings(content);
        TMySettings s("mysettings");
        EXPECT_FALSE(s.LoadFile(kSettingsFileName)) << what;
        EXPECT_EQ(s.GetUserCount(), 0) << what;
        EXPECT_EQ(s.GetCurrentUser(), -1) << what;
        EXPECT_EQ(s.GetLastId(), 0) << what;
        EXPECT_TRUE(s.IsFullscreen()) << what;
        EXPECT_TRUE(s.GetCustomCursor()) << what;
    }
    // A file that does not exist also gives false and the defaults.
    TMySettings missing("mysettings");
    EXPECT_FALSE(missing.LoadFile("user:nothing.dat"));
    EXPECT_EQ(missing.GetUserCount(), 0);
}

// The check value is right in all of these, so the loads succeed and each field must be brought
// into range by itself.
TEST_F(SettingsTest, HostileStoredValuesAreMended) {
    struct Case {
        const char* what;
        std::string payload;
        TPlayers players;
        int32_t current;
        int32_t lastId;
    };
    // In the last case 0x8000 is -32768 as a signed 16-bit number and gives no players. The
    // current index 0 then points at nobody and becomes -1, while the last id 4 is kept.
    const Case cases[] = {
        // 32767 players announced, one there: no more than the bytes can hold.
        {"count", Head() + Le16(0) + Le16(1) + Le16(0x7FFF) + Le16(1) + Str("Ann"), {{1, "Ann"}}, 0, 1},
        // A current index past the list, or below -1, means none.
        {"current past the end", Head() + Le16(1) + Le16(1) + Le16(1) + Le16(1) + Str("Ann"), {{1, "Ann"}}, -1, 1},
        {"current below -1", Head() + Le16(0xFFFE) + Le16(1) + Le16(1) + Le16(1) + Str("Ann"), {{1, "Ann"}}, -1, 1},
        // A stale last id becomes the largest id in the list.
        {"stale last id", Head() + Le16(0) + Le16(1) + Le16(2) + Le16(7) + Str("A") + Le16(3) + Str("B"),
         {{7, "A"}, {3, "B"}}, 0, 7},
        {"negative count", Head() + Le16(0) + Le16(4) + Le16(0x8000) + Le16(1) + Str("Ann"), {}, -1, 4},
    };
    for (const Case& c : cases) {
        WriteSettings(WithCrc(c.payload));
        TMySettings s("mysettings");
        EXPECT_TRUE(s.LoadFile(kSettingsFileName)) << c.what;
        EXPECT_EQ(PlayersOf(s), c.players) << c.what;
        EXPECT_EQ(s.GetCurrentUser(), c.current) << c.what;
        EXPECT_EQ(s.GetLastId(), c.lastId) << c.what;
    }
}

// Two players, Annie (id 1) and Bob (id 2, current), with their profiles and folders; then
// "settings.dat" in every damaged form. Each is kept aside, the list is recovered (what the
// damaged record still holds of it, then the profile files), and no new player lands on
// the files of an old one.
TEST_F(SettingsTest, ADamagedSettingsFileIsKeptAsideAndThePlayersAreRecovered) {
    Box().WriteFile("assets/termins.xml", testsupport::ReadWholeFile(LUMOVEX_SOURCE_DIR "/assets/termins.xml"));
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    {
        // Each AddUser saves the record at once, so no SaveFile is needed before the files are
        // read below.
        TMySettings first("mysettings");
        first.AddUser("Annie");
        first.AddUser("Bob");
    }
    const std::string good = SaveFile("settings.dat");
    // 4 for the check value, 13 for the head, 6 for the three list fields, 9 for Annie and 7 for
    // Bob. The places where the forms below cut or change the record rest on this layout.
    ASSERT_EQ(good.size(), 39u);
    const std::string profiles[] = {SaveFile("user1"), SaveFile("user2")};
    ASSERT_FALSE(profiles[0].empty());
    ASSERT_FALSE(profiles[1].empty());

    // A profile file gives only the id, so a player known by it alone is named after it: id 2
    // becomes "Painter 2".
    const TPlayers fromProfiles = {{1, "Painter 1"}, {2, "Painter 2"}};
    struct Expected {
        TPlayers players;
        int32_t current;
    };
    // The flipped data bit is the low bit of Annie's id: she is known by her profile only.
    const std::vector<testsupport::TDamagedFile> forms = testsupport::DamagedForms(good, 4 + 19);
    // One row for each damaged form, in the same order. Offset 4 + 19 is the low byte of Annie's
    // id: the flip turns 1 into 0, which is not taken as a player, so Bob leads and Annie follows
    // from her profile. The stored current index 1 meant Bob, so it becomes 0 in that row. Where
    // nothing of the list can be read, the first player is current.
    const Expected expected[] = {
        {fromProfiles, 0},                         // cut to 0 bytes
        {fromProfiles, 0},                         // 3
        {fromProfiles, 0},                         // 20: the list's count is cut
        {{{1, "Annie"}, {2, "Painter 2"}}, 1},     // 38: Bob's name is cut
        {{{1, "Annie"}, {2, "Bob"}}, 1},           // the check value: the whole list
        {{{2, "Bob"}, {1, "Painter 1"}}, 0},       // the data
        {fromProfiles, 0},                         // random bytes
        {fromProfiles, 0},                         // a folder
    };
    // Stops the test before a form without a row would read past the table.
    ASSERT_EQ(forms.size(), std::size(expected));
    for (size_t i = 0; i < forms.size(); ++i) {
        const testsupport::TDamagedFile& form = forms[i];
        SCOPED_TRACE(form.what);
        // Frees the plain name again; otherwise this round's file would be kept under a numbered
        // one and the checks below would look at the old one.
        std::filesystem::remove_all(SavePath("settings.dat.damaged"));
        PutDamaged("settings.dat", form);

        TMySettings s("mysettings");
        EXPECT_EQ(s.LoadOrRecover(kSettingsFileName), TSavedRecord::kDamaged);
        EXPECT_EQ(PlayersOf(s), expected[i].players);
        EXPECT_EQ(s.GetCurrentUser(), expected[i].current);
        ExpectKeptAs("settings.dat.damaged", form);
        // The log runs through all rounds, so each must add exactly one such line.
        EXPECT_EQ(LogCount("user:settings.dat is damaged: kept as user:settings.dat.damaged\n"), i + 1);
        EXPECT_EQ(LogCount("players recovered from the save folder: 2\n"), i + 1);

        // The recovered list is saved at once and reads back as it is.
        TMySettings reread("mysettings");
        EXPECT_EQ(reread.LoadOrRecover(kSettingsFileName), TSavedRecord::kRead);
        EXPECT_EQ(PlayersOf(reread), expected[i].players);

        // Id 3 must come out even when the last id was lost with the record; a lower one would
        // write over the profile of an old player.
        s.AddUser("Cy");
        EXPECT_EQ(s.GetPlayers().back().id, 3);
        EXPECT_EQ(SaveFile("user1"), profiles[0]);
        EXPECT_EQ(SaveFile("user2"), profiles[1]);
        // Player 3 must leave no profile and no folder, or the next round would recover three
        // players. std::filesystem::remove takes the folder only because it is empty.
        std::filesystem::remove(SavePath("user3"));
        std::filesystem::remove(SavePath("3"));
    }
}

TEST_F(SettingsTest, AKeptAsideFileIsNeverWrittenOverByALaterStart) {
    // Each round is a fresh start with another bad record. LoadFile alone already moves it aside,
    // under the first free name: ".damaged", then ".damaged2", ".damaged3".
    for (const char* garbage : {"first", "second", "third"}) {
        WriteSettings(garbage);
        TMySettings s("mysettings");
        EXPECT_FALSE(s.LoadFile(kSettingsFileName));
    }
    EXPECT_EQ(SaveFile("settings.dat.damaged"), "first");
    EXPECT_EQ(SaveFile("settings.dat.damaged2"), "second");
    EXPECT_EQ(SaveFile("settings.dat.damaged3"), "third");
    // An empty record is nothing the writer makes: damaged too.
    WriteSettings(WithCrc(""));
    TMySettings empty("mysettings");
    EXPECT_EQ(empty.LoadOrRecover(kSettingsFileName), TSavedRecord::kDamaged);
    EXPECT_EQ(SaveFile("settings.dat.damaged4"), WithCrc(""));

    // With every name taken the damaged file stays where it is, and no save replaces it.
    WriteSettings("fifth");
    // The plain name and numbers 2 to 4 are taken by the files above; with 5 to 1000 filled as
    // well, no name is left to move to.
    for (int n = 5; n <= 1000; ++n) Box().WriteFile("Quorvane/Lumovex1/settings.dat.damaged" + std::to_string(n), "");
    TMySettings held("mysettings");
    EXPECT_EQ(held.LoadOrRecover(kSettingsFileName), TSavedRecord::kDamaged);
    // Adding a player would normally save the list. This object must refuse that save and the
    // direct one below, or the only copy of the damaged record would be lost.
    held.AddUser("Ann");
    EXPECT_FALSE(held.SaveFile(kSettingsFileName));
    EXPECT_EQ(SaveFile("settings.dat"), "fifth");
    EXPECT_NE(SaveFile("log.txt").find("user:settings.dat is damaged and cannot be kept aside: it is not written over"),
              std::string::npos);
}

TEST_F(SettingsTest, ANewPlayersIdIsOneNoProfileFileOrProgressFolderUses) {
    // No settings file, but a profile of id 1 and the folder of a deleted player 2.
    Box().WriteFile("Quorvane/Lumovex1/user1", "old profile");
    Box().WriteFile("Quorvane/Lumovex1/2/picture.dat", "old progress");
    TMySettings s("mysettings");
    // A missing record is not a damaged one: the profile file does not bring its player back, so
    // the list stays empty. It still blocks its id.
    EXPECT_EQ(s.LoadOrRecover(kSettingsFileName), TSavedRecord::kMissing);
    EXPECT_EQ(s.GetUserCount(), 0);
    s.AddUser("New");
    // Id 1 is held by the file and id 2 by the folder alone, so 3 is the first free one.
    EXPECT_EQ(s.GetPlayers().back().id, 3);
    EXPECT_EQ(SaveFile("user1"), "old profile");
    EXPECT_EQ(SaveFile("2/picture.dat"), "old progress");
}

// Ids are stored in 16 bits and read back signed: past 32767 the lowest free id is used,
// and with none left no player is added.
TEST_F(SettingsTest, IdsStayWithinWhatTheFileStores) {
    WriteSettings(WithCrc(Head() + Le16(0) + Le16(32767) + Le16(1) + Le16(32767) + Str("Top")));
    Box().WriteFile("Quorvane/Lumovex1/user2", "a profile nobody lists");
    TMySettings s("mysettings");
    ASSERT_TRUE(s.LoadFile(kSettingsFileName));
    // The last id is already 32767, the largest signed 16-bit number, so counting on is not
    // possible. A takes 1, id 2 is passed over because of its profile file, and B and C take 3 and
    // 4.
    s.AddUser("A");
    s.AddUser("B");
    s.AddUser("C");
    EXPECT_EQ(PlayersOf(s), (TPlayers{{32767, "Top"}, {1, "A"}, {3, "B"}, {4, "C"}}));
    EXPECT_EQ(SaveFile("user2"), "a profile nobody lists");
    TMySettings reread("mysettings");
    ASSERT_TRUE(reread.LoadFile(kSettingsFileName));
    EXPECT_EQ(PlayersOf(reread), PlayersOf(s));
    // The search for a free id works the same after a reload: 1 to 4 are used, so D gets 5.
    reread.AddUser("D");
    EXPECT_EQ(reread.GetPlayers().back().id, 5);

    // Every id listed.
    std::string full = Head() + Le16(0) + Le16(32767) + Le16(32767);
    // Ids 1 to 32767, each with an empty name: 4 bytes an entry.
    for (int id = 1; id <= 32767; ++id) full += Le16(static_cast<uint32_t>(id)) + Str("");
    WriteSettings(WithCrc(full));
    TMySettings crowded("mysettings");
    ASSERT_TRUE(crowded.LoadFile(kSettingsFileName));
    // With every id listed the call must change nothing: the count stays and player 0 remains
    // current, while the log names the player who was turned away.
    crowded.AddUser("None");
    EXPECT_EQ(crowded.GetUserCount(), 32767);
    EXPECT_EQ(crowded.GetCurrentUser(), 0);
    EXPECT_NE(SaveFile("log.txt").find("no free player id: None is not added"), std::string::npos);
}

TEST_F(SettingsTest, StaleLastIdNeverHandsOutAnotherPlayersId) {
    // The file claims last id 1 while player 5 exists.
    WriteSettings(WithCrc(Head() + Le16(0) + Le16(1) + Le16(1) + Le16(5) + Str("Old")));
    Box().WriteFile("Quorvane/Lumovex1/user5", "old player's profile");
    TMySettings s("mysettings");
    ASSERT_TRUE(s.LoadFile(kSettingsFileName));
    // Loading raises the last id to 5, the largest in the list, so the next is 6. Counted on from
    // the stored 1, the fourth new player would come to 5.
    s.AddUser("New");
    EXPECT_EQ(s.GetPlayers().back().id, 6);
    EXPECT_EQ(SaveFile("user5"), "old player's profile");
}

// Add, rename, select and delete, with the list, the file and the profile files checked
// after every step.
TEST_F(SettingsTest, PlayerListSequence) {
    enum Op { kAdd, kRename, kSelect, kDelete };
    // The index is used by select and delete, the name by add and rename. The last three fields
    // are the state expected after the step.
    struct Step {
        Op op;
        int32_t index;
        const char* name;
        TPlayers players;
        int32_t current;
        int32_t lastId;
    };
    // Ids are not used again: Dee had 4 and is deleted, and Eve still gets 5. When Bob goes from
    // below the current player, the index drops from 2 to 1 so that it still means Cy.
    const Step steps[] = {
        {kAdd, 0, "Ann", {{1, "Ann"}}, 0, 1},
        {kAdd, 0, "Bob", {{1, "Ann"}, {2, "Bob"}}, 1, 2},
        {kAdd, 0, "Cy", {{1, "Ann"}, {2, "Bob"}, {3, "Cy"}}, 2, 3},
        {kDelete, 1, "", {{1, "Ann"}, {3, "Cy"}}, 1, 3},  // current moves down
        {kAdd, 0, "Dee", {{1, "Ann"}, {3, "Cy"}, {4, "Dee"}}, 2, 4},
        {kSelect, 0, "", {{1, "Ann"}, {3, "Cy"}, {4, "Dee"}}, 0, 4},
        {kRename, 0, "Anna", {{1, "Anna"}, {3, "Cy"}, {4, "Dee"}}, 0, 4},
        {kDelete, 2, "", {{1, "Anna"}, {3, "Cy"}}, 0, 4},  // current above: unchanged
        {kDelete, 0, "", {{3, "Cy"}}, -1, 4},              // the current one: none
        {kRename, 0, "X", {{3, "Cy"}}, -1, 4},             // no current player: nothing
        {kSelect, 5, "", {{3, "Cy"}}, -1, 4},              // out of range: nothing
        {kDelete, -1, "", {{3, "Cy"}}, -1, 4},
        {kDelete, 1, "", {{3, "Cy"}}, -1, 4},
        {kAdd, 0, "Eve", {{3, "Cy"}, {5, "Eve"}}, 1, 5},
    };
    // Files the program never writes but removes with their player.
    for (int id = 1; id <= 5; ++id) {
        // Written beforehand for every id the steps hand out. These files alone do not make an id
        // count as used: Ann still gets 1.
        Box().WriteFile("Quorvane/Lumovex1/user" + std::to_string(id) + "_main", "m");
        Box().WriteFile("Quorvane/Lumovex1/user" + std::to_string(id) + "_bonus", "b");
    }
    TMySettings s("mysettings");
    // Every id seen so far, deleted players included, so that their files are checked again after
    // each later step.
    std::vector<int32_t> everId;
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        switch (step.op) {
            case kAdd: s.AddUser(step.name); break;
            case kRename: s.RenameUser(step.name); break;
            case kSelect: s.SelectUser(step.index); break;
            case kDelete: s.DeleteUser(step.index); break;
        }
        EXPECT_EQ(PlayersOf(s), step.players) << "step " << n;
        EXPECT_EQ(s.GetCurrentUser(), step.current) << "step " << n;
        EXPECT_EQ(s.GetLastId(), step.lastId) << "step " << n;

        // A second object reads the file after each step, which shows that every change is saved
        // at once and not only held in memory.
        TMySettings reread("mysettings");
        ASSERT_TRUE(reread.LoadFile(kSettingsFileName)) << "step " << n;
        EXPECT_EQ(PlayersOf(reread), step.players) << "step " << n;
        EXPECT_EQ(reread.GetCurrentUser(), step.current) << "step " << n;

        for (const TPlayerEntry& p : s.GetPlayers()) {
            if (std::find(everId.begin(), everId.end(), p.id) == everId.end()) everId.push_back(p.id);
        }
        for (int32_t id : everId) {
            // The profile file must exist exactly as long as its player is listed.
            const bool alive = std::any_of(s.GetPlayers().begin(), s.GetPlayers().end(),
                                           [&](const TPlayerEntry& p) { return p.id == id; });
            const std::string file = "user" + std::to_string(id);
            EXPECT_EQ(SaveExists(file), alive) << "step " << n << " " << file;
            if (!alive) {
                EXPECT_FALSE(SaveExists(file + "_main")) << "step " << n;
                EXPECT_FALSE(SaveExists(file + "_bonus")) << "step " << n;
            }
            // The player's folder stays, deleted or not.
            EXPECT_TRUE(std::filesystem::is_directory(Box().SaveFolder() + "/" + std::to_string(id))) << id;
        }
    }
    EXPECT_EQ(s.GetUserName(), "Eve");
    EXPECT_EQ(s.GetUserNameAt(0), "Cy");
    // The list has two players, so index 2 is past its end and gives an empty name.
    EXPECT_EQ(s.GetUserNameAt(2), "");
}

TEST_F(SettingsTest, SelectingLoadsThePlayersProfile) {
    TMySettings s("mysettings");
    s.AddUser("Ann");
    GetUserInfo()->AddCounter(5);
    GetUserInfo()->SetMusicVolume(0.25f);
    // Must come before Bob is added: the profile object is shared, and a new player sets it back
    // to the defaults.
    ASSERT_TRUE(s.SaveProfile());
    s.AddUser("Bob");  // a new player starts from the defaults
    EXPECT_EQ(GetUserInfo()->GetCounter(), 0);
    EXPECT_FLOAT_EQ(GetUserInfo()->GetMusicVolume(), 0.4f);
    EXPECT_EQ(GetUserInfo()->GetDifficultyPreset(), TUserInfo::kNoPreset);

    s.SelectUser(0);
    EXPECT_EQ(GetUserInfo()->GetCounter(), 5);
    EXPECT_FLOAT_EQ(GetUserInfo()->GetMusicVolume(), 0.25f);
    s.SelectUser(1);
    EXPECT_EQ(GetUserInfo()->GetCounter(), 0);

    // A missing profile file leaves the defaults.
    std::filesystem::remove(Box().SaveFolder() + "/user1");
    // The 9 is there to be lost: with no file to load, selecting must still clear what the last
    // player left in the shared object.
    GetUserInfo()->AddCounter(9);
    s.SelectUser(0);
    EXPECT_EQ(GetUserInfo()->GetCounter(), 0);
    // False because the file is missing, and selecting did not write a new one. The next two calls
    // fail on their index: 2 is past the two players and -1 is nobody.
    EXPECT_FALSE(s.LoadProfileAt(0));
    EXPECT_FALSE(s.LoadProfileAt(2));
    EXPECT_FALSE(s.SaveProfileAt(-1));

    // Reset writes the defaults for the current player.
    GetUserInfo()->AddCounter(3);
    s.ResetProfile();
    // This 4 is added after the reset was written and lives in memory only, so the 0 after loading
    // must come from the file.
    GetUserInfo()->AddCounter(4);
    ASSERT_TRUE(s.LoadProfile());
    EXPECT_EQ(GetUserInfo()->GetCounter(), 0);
}

TEST_F(SettingsTest, HasUserIgnoresTheCaseOfAtoZOnly) {
    TMySettings s("mysettings");
    s.AddUser("Ann Lee");
    s.AddUser("\xC3\xA9mile");  // "émile" in UTF-8
    EXPECT_TRUE(s.HasUser("ANN LEE"));
    EXPECT_TRUE(s.HasUser("ann lee"));
    // The whole name has to match; a beginning is not enough.
    EXPECT_FALSE(s.HasUser("Ann"));
    // The two bytes of the accented letter are equal here, and only the plain letters after them
    // differ in case.
    EXPECT_TRUE(s.HasUser("\xC3\xA9MILE"));
    EXPECT_FALSE(s.HasUser("\xC3\x89MILE"));  // "ÉMILE": bytes above 127 compare as they are
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndIsLogged) {
    TMySettings s("mysettings");
    s.AddUser("Ann");
    const std::string before = SaveFile("settings.dat");
    ASSERT_FALSE(before.empty());
    // A folder with a file in it takes the name under which the save writes first, so the save
    // fails before it touches the old record.
    Box().WriteFile("Quorvane/Lumovex1/settings.dat.tmp/blocker", "x");
    // The rename itself already tries to save and fails, so the old bytes must outlast two
    // attempts.
    s.RenameUser("Changed");
    EXPECT_FALSE(s.SaveFile(kSettingsFileName));
    EXPECT_EQ(SaveFile("settings.dat"), before);
    EXPECT_NE(SaveFile("log.txt").find("Cannot save file user:settings.dat"), std::string::npos);
}

TEST_F(SettingsTest, VolumesReachTheSoundManager) {
    TMySettings s("mysettings");
    s.AddUser("Ann");
    // Without a sound manager the settings open no audio device.
    ApplyVolumes();
    EXPECT_FALSE(SoundManagerExists());

    // Three different values, so that volumes handed over in the wrong order would show.
    GetUserInfo()->SetMusicVolume(0.2f);
    GetUserInfo()->SetSoundVolume(0.3f);
    GetUserInfo()->SetVoiceVolume(0.6f);
    ASSERT_TRUE(s.SaveProfile());
    // The manager comes into being here, after the volumes were set and saved, so the values below
    // can reach it only through SelectUser.
    TSoundManager* manager = GetSoundManager();
    s.SelectUser(0);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(manager->GetVoiceVolume(), 0.6f);
    // Removed again, as the check above counts on starting without a manager.
    DestroySoundManager();
}

// With apply set the scale factors follow the mode that is switched to, the horizontal
// draw offset is reset and the flag records what the window really is (here: no window,
// so not full screen). Without apply only the real size changes.
TEST_F(SettingsTest, ApplyingTheDisplay) {
    struct Case {
        const char* what;
        bool fullscreen;
        bool apply;
        bool toggle;
    };
    const Case cases[] = {
        {"windowed", false, true, false},
        {"full screen", true, true, false},
        {"toggle from no window", true, true, true},
        {"real size only", true, false, false},
    };
    // The display sizes are global and other tests rely on them, so they are put back at the end.
    const TDisplaySizes saved = gDisplay;
    for (const Case& c : cases) {
        // Each case starts from fresh sizes and from offsets other than 0, so that an offset reset
        // to 0 can be told from one left alone.
        gDisplay = TDisplaySizes{};
        gDisplay.desktopWidth = 1920;
        gDisplay.desktopHeight = 1080;
        gGlobalContext.drawOffsetX = 5;
        gGlobalContext.drawOffsetY = 7;
        TMySettings s("mysettings");
        ASSERT_TRUE(s.IsFullscreen());
        if (c.toggle) {
            // With no window the program is not full screen, so toggling asks for full screen
            // although the settings say it is on; the table therefore expects the full-screen
            // size.
            EXPECT_TRUE(s.ToggleFullscreen());
        } else {
            s.ApplyDisplay(c.fullscreen, c.apply);
        }
        EXPECT_EQ(gDisplay.realWidth, 1920) << c.what;
        EXPECT_EQ(gDisplay.realHeight, 1080) << c.what;
        EXPECT_EQ(gGlobalContext.drawOffsetY, 7) << c.what;
        // Without apply the scale stays at its starting 1, and the offset and the flag stay as
        // they were.
        if (!c.apply) {
            EXPECT_FLOAT_EQ(gDisplay.scaleX, 1.0f) << c.what;
            EXPECT_EQ(gGlobalContext.drawOffsetX, 5) << c.what;
            EXPECT_TRUE(s.IsFullscreen()) << c.what;
            continue;
        }
        // One scale both ways, the screen fitted into the mode and centred in it.
        const int32_t w = c.fullscreen ? gDisplay.realWidth : gDisplay.windowedWidth;
        const int32_t h = c.fullscreen ? gDisplay.realHeight : gDisplay.windowedHeight;
        const TScreenFit fit = FitScreen(w, h);
        // The smaller ratio wins so that the whole screen fits: for 1920 x 1080, 1920 / 1366 is
        // about 1.4056 and 1080 / 768 is 1.40625, so the width decides.
        EXPECT_FLOAT_EQ(gDisplay.scaleX, std::min(w / 1366.0f, h / 768.0f)) << c.what;
        EXPECT_FLOAT_EQ(gDisplay.scaleY, gDisplay.scaleX) << c.what;
        EXPECT_EQ(gDisplay.originX, fit.x) << c.what;
        EXPECT_EQ(gDisplay.originY, fit.y) << c.what;
        EXPECT_EQ(gGlobalContext.drawOffsetX, 0) << c.what;
        EXPECT_FALSE(s.IsFullscreen()) << c.what;
    }
    // Read once after all cases, so the lines may stem from any of them; the windowed sizes
    // compared are those of the last case.
    const std::string log = SaveFile("log.txt");
    EXPECT_NE(log.find("mWidthBeforeStart 1920  mHeightBeforeStart 1080"), std::string::npos);
    EXPECT_NE(log.find("update display fullscreen = 1 mRealResolutionWidth =  1920  mRealResolutionHeight = 1080  "
                       "mWindowedResolutionWidth =  " +
                       std::to_string(gDisplay.windowedWidth) +
                       "  mWindowedResolutionHeight = " + std::to_string(gDisplay.windowedHeight) +
                       " offsetx = 5  offsety = 7"),
              std::string::npos);
    gDisplay = saved;
    gGlobalContext.drawOffsetX = 0;
    gGlobalContext.drawOffsetY = 0;
    gGlobalContext.portrait = false;
}

TEST_F(SettingsTest, SettingsSingleton) {
    // Unlike the user info, asking for the settings does not create them.
    EXPECT_EQ(GetSettings(), nullptr);
    TMySettings* s = CreateSettings("mysettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GetSettings(), s);
    // A second call hands back the existing object instead of replacing it, so pointers taken
    // earlier stay good until DestroySettings.
    EXPECT_EQ(CreateSettings("mysettings"), s);
    DestroySettings();
    EXPECT_EQ(GetSettings(), nullptr);
}
