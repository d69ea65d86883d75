// "stages.xml": both stage lists with their levels, star groups, secrets, game types,
// frames and mosaic layouts; the lookups the board and the profile rely on; and the names
// and indices from files that must not be trusted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "game/mosaic_layout_info.h"
#include "game/stages.h"
#include "game/user_info.h"
#include "game_data_fixture.h"
#include "support/sandbox.h"

using namespace gamedatatest;

namespace {

using Names = std::vector<std::string>;
using Groups = std::vector<Names>;

// Fixture whose tests write their own XML into the sandbox, load it, and then read the result
// through global lookups such as GetStageList and GetStage. Because those lists outlive a test
// body, the teardown has to empty them, or the next test would start with the stages of the last.
class StagesTest : public testsupport::SandboxTest {
protected:
    // The game data goes before the sound manager: freeing a stage also takes its sound list out
    // of the manager, so the manager must still exist at that point. The sandbox itself is torn
    // down last.
    void TearDown() override {
        FreeGameData();
        if (SoundManagerExists()) DestroySoundManager();
        SandboxTest::TearDown();
    }

    // The file is written below "assets/" but loaded by its bare name, since the loader looks
    // there itself. A second call in one test overwrites the file and replaces the loaded lists.
    void Load(const std::string& xml) {
        Box().WriteFile("assets/stages.xml", xml);
        LoadStages("stages.xml");
    }

    // False picks the <stages> list, true the <stagesusual> list. Both indices must exist, as they
    // are used unchecked and a negative one would turn into a huge size_t. A wrong kind is only
    // recorded as a failure and the cast still runs, so call this for mosaic levels alone.
    static TLevelInfoMosaic& Mosaic(bool usualList, int stage, int level) {
        TLevelInfo& info = *GetStageList(usualList)[static_cast<size_t>(stage)]->levels[static_cast<size_t>(level)];
        EXPECT_EQ(info.kind, kLevelKindMosaic);
        return static_cast<TLevelInfoMosaic&>(info);
    }

    // Stages of the given level counts in the first list, each level a picture "s<i>l<j>".
    static std::string ListOf(const char* element, const std::vector<int>& counts) {
        // Counts {5, 4} give files s0l0.xml to s0l4.xml in the first stage and s1l0.xml to
        // s1l3.xml in the second. No level gets a type attribute, so all of them load as mosaic
        // levels.
        std::string xml = std::string("<") + element + " folder='pictures/'>";
        for (size_t s = 0; s < counts.size(); ++s) {
            xml += "<stage>";
            for (int l = 0; l < counts[s]; ++l) {
                xml += "<level filename='s" + std::to_string(s) + "l" + std::to_string(l) + ".xml'/>";
            }
            xml += "</stage>";
        }
        return xml + "</" + element + ">";
    }

    // Collects log lines across the whole test. A test that checks several cases clears it before
    // each one, as a line from an earlier case would otherwise satisfy a later check.
    LogCapture mLog;
};

}  // namespace

TEST_F(StagesTest, ReadsBothListsWithEveryLevelAttributeAndTheDefaults) {
    Load(R"(<stagesinfo>
      <stages folder="pictures/">
        <stage mapimage="map/one" slideshow="show1" templeinfo="temple1" frame="frame1">
          <level filename="  art/balloon.xml" name="Balloon" laytype="1" time="45.5" tileset="watercolor"
                 maxerrors="3" sound="wind" frame="fr" framepocket="fp" startx="4" starty="-2" previewtype="0"
                 hiddencells="0" backidx="2" info="about" secrettileset="a, b,,c" secrets="s1" secretpoints="1,2; 3,4"
                 stars="complete,1hint;complete"/>
          <level filename="snail.png"/>
          <level type="xo" filename="x.dat" name="ignored"/>
          <level type="click" filename="c.dat"/>
          <level type="m3" filename="m.dat"/>
          <level type="puzzle" filename="skipped.xml"/>
          <level type="mahjong" filename="kite.xml"/>
        </stage>
        <stage><level filename="fox.xml"/></stage>
      </stages>
      <stagesusual folder="usual/">
        <stage><level filename="reef.xml"/><level filename="koi.xml"/></stage>
      </stagesusual>
    </stagesinfo>)");

    // ASSERT is used for sizes wherever an element is indexed next: a plain EXPECT would carry on
    // and read past the end.
    const TStageList& first = GetStageList(false);
    ASSERT_EQ(first.size(), 2u);
    const TStageInfo& stage = *first[0];
    EXPECT_EQ(stage.mapImage, "map/one");
    EXPECT_EQ(stage.slideshow, "show1");
    EXPECT_EQ(stage.templeInfo, "temple1");
    EXPECT_EQ(stage.frame, "frame1");
    EXPECT_EQ(stage.soundList, "");
    // The unknown type is skipped; the others keep their order and tell their kind.
    std::vector<int32_t> kinds;
    // Seven <level> elements leave six entries. "puzzle" is dropped, while "mahjong" loads as the
    // mosaic kind, just as a level without a type does.
    for (const auto& level : stage.levels) kinds.push_back(level->kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{kLevelKindMosaic, kLevelKindMosaic, kLevelKindXo, kLevelKindClick,
                                           kLevelKindMatch3, kLevelKindMosaic}));

    const TLevelInfoMosaic& balloon = Mosaic(false, 0, 0);
    // The spaces in front of "  art/balloon.xml" are trimmed before the folder is prepended;
    // otherwise they would end up in the middle of the path.
    EXPECT_EQ(balloon.fileName, "pictures/art/balloon.xml");
    // The key is the file name without directories and extension, so "pictures/art/balloon.xml"
    // becomes "balloon".
    EXPECT_EQ(balloon.key, "balloon");
    EXPECT_EQ(balloon.name, "Balloon");
    EXPECT_EQ(balloon.layType, 1);
    EXPECT_FLOAT_EQ(balloon.time, 45.5f);
    EXPECT_EQ(balloon.tileset, "watercolor");
    EXPECT_EQ(balloon.maxErrors, 3);
    EXPECT_EQ(balloon.sound, "wind");
    EXPECT_EQ(balloon.frame, "fr");
    EXPECT_EQ(balloon.framePocket, "fp");
    EXPECT_EQ(balloon.startX, 4);
    EXPECT_EQ(balloon.startY, -2);
    // Zero is given explicitly here because the default is 1, as the snail level shows: a written
    // 0 must not be mistaken for a missing attribute. The same goes for hiddenCells.
    EXPECT_EQ(balloon.previewType, 0);
    EXPECT_EQ(balloon.hiddenCells, 0);
    EXPECT_EQ(balloon.backIndex, 2);
    EXPECT_EQ(balloon.info, "about");
    // Names are split at commas and trimmed, and empty ones are dropped: "a, b,,c" gives three
    // names, not four.
    EXPECT_EQ(balloon.secretTilesets, (Names{"a", "b", "c"}));
    EXPECT_EQ(balloon.secrets, (Names{"s1"}));
    // Semicolons separate the points and commas the coordinates, so "1,2; 3,4" is (1,2) and (3,4).
    ASSERT_EQ(balloon.secretPoints.size(), 2u);
    EXPECT_EQ(balloon.secretPoints[1].x, 3);
    EXPECT_EQ(balloon.secretPoints[1].y, 4);
    // The attribute holds two groups; the third and fourth are filled with copies of the first,
    // not of the second.
    EXPECT_EQ(balloon.starGroups, (Groups{{"complete", "1hint"}, {"complete"}, {"complete", "1hint"},
                                          {"complete", "1hint"}}));
    // The level's own info="about" does not go into infoList. That list is filled from a secret
    // record, and this level refers to none.
    EXPECT_TRUE(balloon.infoList.empty());

    const TLevelInfoMosaic& plain = Mosaic(false, 0, 1);
    EXPECT_EQ(plain.fileName, "pictures/snail.png");
    EXPECT_EQ(plain.key, "snail");
    EXPECT_EQ(plain.layType, 0);
    // Not every default is zero: the time is 20, the preview type and hidden cells are 1, and the
    // indices are -1, which stands for none.
    EXPECT_FLOAT_EQ(plain.time, 20.0f);
    EXPECT_EQ(plain.tileset, "");
    EXPECT_EQ(plain.previewType, 1);
    EXPECT_EQ(plain.hiddenCells, 1);
    EXPECT_EQ(plain.backIndex, -1);
    EXPECT_EQ(plain.secretIndex, -1);
    // Without a stars attribute there are still four groups, all empty, because the padding copies
    // an empty first group.
    EXPECT_EQ(plain.starGroups, Groups(4));

    // Other kinds carry their file name only.
    const TLevelInfo& xo = *stage.levels[2];
    EXPECT_EQ(xo.fileName, "pictures/x.dat");
    EXPECT_EQ(xo.name, "");
    // The kite is the seventh element in the file but has index 5, since a skipped level leaves no
    // gap in the list.
    EXPECT_EQ(Mosaic(false, 0, 5).key, "kite");

    const TStageList& second = GetStageList(true);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(second[0]->levels.size(), 2u);
    EXPECT_EQ(Mosaic(true, 0, 1).fileName, "usual/koi.xml");
}

TEST(StarGroups, SplitIntoAtLeastFourWithEmptyGroupsCopyingTheFirst) {
    // A blank group between semicolons is dropped and the later ones move up: in
    // "complete;;0hint", "0hint" becomes group 1. A lone comma is not blank, so ",;b" keeps an
    // empty first group, and groups 2 and 3 then copy that emptiness. Four is a minimum, not a
    // limit, as the five groups of "a;b;c;d;e" show.
    const struct {
        const char* text;
        Groups groups;
    } cases[] = {
        {"complete,1hint;complete", {{"complete", "1hint"}, {"complete"}, {"complete", "1hint"}, {"complete", "1hint"}}},
        {"complete;;0hint", {{"complete"}, {"0hint"}, {"complete"}, {"complete"}}},
        {" complete , 0error ; ; 2hint,", {{"complete", "0error"}, {"2hint"}, {"complete", "0error"},
                                            {"complete", "0error"}}},
        {"", Groups(4)},
        {"a;b;c;d;e", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {",;b", {{}, {"b"}, {}, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseStarGroups(c.text), c.groups) << c.text;
}

TEST_F(StagesTest, SecretRecordsReachTheLevelsOfTheFirstListOnly) {
    // Secret records are numbered from 0 in file order, so secretidx="2" means the third one. The
    // first two are there only to fill the earlier places.
    Load(R"(<stagesinfo>
      <secrets>
        <level info="zero"/>
        <level info="one"/>
        <level secrettileset="gold, silver" secrets="key" secretpoints="5,6" framepocket="pocket2" info="two"/>
      </secrets>
      <stages><stage>
        <level filename="a.xml" secretidx="2" secrets="own" framepocket="mine"/>
        <level filename="b.xml" secretidx="3" secrets="own"/>
        <level filename="c.xml" secretidx="-1" info="kept"/>
      </stage></stages>
      <stagesusual><stage><level filename="d.xml" secretidx="2" secrets="own" framepocket="mine"/></stage></stagesusual>
    </stagesinfo>)");

    ASSERT_EQ(GetSecrets().size(), 3u);
    const TLevelInfoMosaic& a = Mosaic(false, 0, 0);
    // The record overrides what the level says itself: "own" gives way to "key" and "mine" to
    // "pocket2". The record's info text lands in infoList.
    EXPECT_EQ(a.secretTilesets, (Names{"gold", "silver"}));
    EXPECT_EQ(a.secrets, (Names{"key"}));
    ASSERT_EQ(a.secretPoints.size(), 1u);
    EXPECT_EQ(a.secretPoints[0].x, 5);
    EXPECT_EQ(a.framePocket, "pocket2");
    EXPECT_EQ(a.infoList, (Names{"two"}));
    // An index the secret list does not hold is ignored.
    EXPECT_EQ(Mosaic(false, 0, 1).secrets, (Names{"own"}));
    EXPECT_TRUE(Mosaic(false, 0, 1).infoList.empty());
    // An index of -1 means no record, so nothing is added, and the level's own info="kept" does
    // not appear in the list either.
    EXPECT_TRUE(Mosaic(false, 0, 2).infoList.empty());
    // This level carries the same secretidx and attributes as level a but sits in the second list,
    // so it keeps its own values.
    const TLevelInfoMosaic& d = Mosaic(true, 0, 0);
    EXPECT_EQ(d.secrets, (Names{"own"}));
    EXPECT_EQ(d.framePocket, "mine");
    EXPECT_TRUE(d.infoList.empty());
}

TEST_F(StagesTest, LevelPositionsCountTheLevelsOfEarlierStages) {
    Load("<r>" + ListOf("stages", {5, 4}) + ListOf("stagesusual", {2, 3}) + "</r>");
    // Five levels in stage 0 plus level index 2 in stage 1 gives 7.
    EXPECT_EQ(LevelPosition(1, 2, false), 7);
    EXPECT_EQ(LevelPosition(0, 3, false), 3);
    EXPECT_EQ(LevelPosition(9, 0, false), 9);  // no such stage: the total
    // For a stage outside the list the level index is not added: the result is the total 9, not 9
    // + 4.
    EXPECT_EQ(LevelPosition(-1, 4, false), 9);
    EXPECT_EQ(TotalLevels(false), 9);
    EXPECT_EQ(TotalLevels(true), 5);
    // The last argument is a mode: 1 counts in the second list (2 + 1 = 3) and 0 in the first (5 +
    // 1 = 6).
    EXPECT_EQ(LevelPositionInMode(1, 1, 1), 3);
    EXPECT_EQ(LevelPositionInMode(1, 1, 0), 6);
    EXPECT_EQ(StageLevelCounts(false), (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(StageLevelCounts(true), (std::vector<int32_t>{2, 3}));
    // Pointers are compared, not contents: GetStage must return the stage held in the list, not a
    // copy.
    EXPECT_EQ(GetStage(1, true), GetStageList(true)[1].get());
}

TEST_F(StagesTest, ReadsFramesBacksGameTypesAndMosaicLayouts) {
    Load(R"(<stagesinfo>
      <frames>
        <frame x="10" y="20" frame="frames/gold" id="gold" xback="30" yback="40" back="frames/goldback"/>
        <frame/>
      </frames>
      <stages>
        <back back="backs/sea" hero="heroes/gull"/>
        <tilesets gametype="2" canchange="1" tilesets="watercolor, pastel"/>
        <tilesets gametype="5" needreshuffle="true"/>
      </stages>
      <mosaicinfo id="wide" crossvert="x/v" hintfont="small" collnumbersheight="30" rownumberswidth="40"
                  drawnumberhints="1" hintx="3" hinty="4"/>
      <mosaicinfo/>
    </stagesinfo>)");

    ASSERT_EQ(GetFrames().size(), 2u);
    const TFrameInfo& gold = *GetFrames()[0];
    EXPECT_EQ(gold.id, "gold");
    EXPECT_EQ(gold.frame, "frames/gold");
    EXPECT_EQ(gold.back, "frames/goldback");
    // Loading also sets up the two images: the frame image is placed at x and y, the back image at
    // xback and yback.
    EXPECT_EQ(gold.frameImage.GetTextureName(), "frames/gold");
    EXPECT_FLOAT_EQ(gold.frameImage.GetX(), 10.0f);
    EXPECT_FLOAT_EQ(gold.backImage.GetY(), 40.0f);
    // A <frame> without attributes still takes a place in the list, with zero offsets.
    EXPECT_EQ(GetFrames()[1]->xBack, 0);

    ASSERT_EQ(GetBacks().size(), 1u);
    EXPECT_EQ(GetBacks()[0].hero, "heroes/gull");

    // Game types are found by their gametype number, not by position: 2 and 5 are the first and
    // second elements. A number that is not listed gives null, so callers have to check.
    const TGameType* type = FindGameType(2);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->canChange);
    EXPECT_FALSE(type->needReshuffle);
    EXPECT_EQ(type->tilesets, (Names{"watercolor", "pastel"}));
    ASSERT_NE(FindGameType(5), nullptr);
    // Flags accept "true" as well as "1"; a missing flag reads as false.
    EXPECT_TRUE(FindGameType(5)->needReshuffle);
    EXPECT_TRUE(FindGameType(5)->tilesets.empty());
    EXPECT_EQ(FindGameType(7), nullptr);

    ASSERT_EQ(GetMosaicLayouts().size(), 2u);
    const TMosaicLayoutInfo& wide = GetMosaicLayouts()[0];
    EXPECT_EQ(wide.id, "wide");
    EXPECT_EQ(wide.crossVertical, "x/v");
    // Each attribute falls back on its own: the vertical cross was given, the horizontal one was
    // not and takes the standard texture.
    EXPECT_EQ(wide.crossHorizontal, "textures/tilesets/numbercrosshorz");
    EXPECT_EQ(wide.hintFont, "small");
    EXPECT_EQ(wide.columnNumbersHeight, 30);
    EXPECT_EQ(wide.rowNumbersWidth, 40);
    EXPECT_TRUE(wide.drawNumberHints);
    EXPECT_EQ(wide.hintX, 3);
    EXPECT_EQ(wide.hintY, 4);
}

TEST(MosaicLayouts, AnElementWithoutAttributesGivesTheStandardTextures) {
    TiXmlDocument document;
    document.Parse("<r><mosaicinfo/></r>");
    TMosaicLayoutInfo info;
    info.Load(document.RootElement()->FirstChildElement());
    // The pairs copy the strings, so the table has to be built after Load. Apart from the id,
    // which stays empty, each name here has a non-empty default.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {info.id, ""},
        {info.crossVertical, "textures/tilesets/numbercrossvert"},
        {info.crossHorizontal, "textures/tilesets/numbercrosshorz"},
        {info.over, "textures/tilesets/over"},
        {info.highlight, "textures/tilesets/highlight"},
        {info.overNumbers, "textures/tilesets/overnumbers"},
        {info.chain, "textures/tilesets/chain"},
        {info.rowBack, "textures/gui/gamescreen/rowback"},
        {info.columnBack, "textures/gui/gamescreen/colback"},
        {info.rowBackLine, "textures/gui/gamescreen/rowbackline"},
        {info.columnBackLine, "textures/gui/gamescreen/colbackline"},
        {info.baseNumbers, "textures/tilesets/basenumbers"},
        {info.baseNumbersLines, "textures/tilesets/basenumberslines"},
        {info.hintFont, "defaultnumbers"},
    };
    for (const auto& [got, want] : expected) EXPECT_EQ(got, want);
    EXPECT_EQ(info.columnNumbersHeight, 0);
    EXPECT_EQ(info.rowNumbersWidth, 0);
    EXPECT_FALSE(info.drawNumberHints);
    // The hint offsets default to 10 and 22, unlike the sizes above, which default to 0.
    EXPECT_EQ(info.hintX, 10);
    EXPECT_EQ(info.hintY, 22);
}

TEST(MosaicLayouts, ALaterLoadWithFewerElementsShortensTheList) {
    TiXmlDocument two;
    two.Parse("<r><mosaicinfo id='a'/><mosaicinfo id='b'/></r>");
    LoadMosaicLayouts(two.RootElement());
    ASSERT_EQ(GetMosaicLayouts().size(), 2u);
    TiXmlDocument one;
    one.Parse("<r><mosaicinfo id='c' hintfont='small'/></r>");
    LoadMosaicLayouts(one.RootElement());
    // The one layout left must be "c": neither an appended third entry nor a leftover "b" may
    // remain.
    ASSERT_EQ(GetMosaicLayouts().size(), 1u);
    EXPECT_EQ(GetMosaicLayouts()[0].id, "c");
    // This test does not use the fixture, so no teardown empties the global layout list for it.
    FreeMosaicLayouts();
}

TEST_F(StagesTest, AMissingFileLeavesEveryListEmptyAndALoadReplacesTheLast) {
    Load("<r>" + ListOf("stages", {2}) + ListOf("stagesusual", {1}) +
         "<frames><frame/></frames><secrets><level/></secrets><mosaicinfo/></r>");
    // Proves that the first load really filled the lists; without it the checks for emptiness
    // below could pass for the wrong reason.
    ASSERT_EQ(TotalLevels(false), 2);
    Load("<r>" + ListOf("stages", {1}) + "</r>");
    EXPECT_EQ(StageLevelCounts(false), (std::vector<int32_t>{1}));
    // The second file has no <stagesusual> or <frames>, and a missing section must empty its list,
    // not keep the previous content.
    EXPECT_TRUE(GetStageList(true).empty());
    EXPECT_TRUE(GetFrames().empty());

    // One level is still loaded at this point, so a missing file has to clear old data as well as
    // add nothing.
    LoadStages("nothere.xml");
    EXPECT_TRUE(GetStageList(false).empty());
    EXPECT_TRUE(GetStageList(true).empty());
    EXPECT_TRUE(GetSecrets().empty());
    EXPECT_TRUE(GetMosaicLayouts().empty());
    EXPECT_EQ(TotalLevels(false), 0);
    EXPECT_EQ(GetStage(0, false), nullptr);
}

// Stage and level indices come from the profile file.
TEST_F(StagesTest, IndicesOutsideTheListsFallBackToTheFirstLevelWithALogLine) {
    Load(R"(<r><stages>
      <stage><level filename="a.xml"/><level type="xo" filename="b.dat"/></stage>
      <stage><level filename="c.xml"/></stage>
    </stages></r>)");
    // Stage 0 level 1 exists but is an xo level, so it falls back like a missing one. For stage 1
    // level -3 the valid stage is given up too: the choice becomes stage 0 level 0, not the first
    // level of stage 1.
    const struct {
        int stage, level, mode;
        int wantStage, wantLevel;
        bool logged;
    } cases[] = {
        {1, 0, 0, 1, 0, false}, {0, 0, 0, 0, 0, false}, {0, 5, 0, 0, 0, true},  {7, 0, 0, 0, 0, true},
        {-1, -1, 0, 0, 0, true}, {0, 1, 0, 0, 0, true},  {2, 0, 0, 0, 0, true}, {1, -3, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.level));
        mLog.Clear();
        const TLevelChoice choice = ResolveLevel(c.stage, c.level, c.mode);
        EXPECT_EQ(choice.stageIndex, c.wantStage);
        EXPECT_EQ(choice.levelIndex, c.wantLevel);
        EXPECT_EQ(choice.stage, GetStage(c.wantStage, false));
        EXPECT_EQ(choice.level, &Mosaic(false, c.wantStage, c.wantLevel));
        // Checked in both directions. A request for 0/0 gives the same choice as a fallback, and
        // only the absence of the log line tells them apart.
        EXPECT_EQ(mLog.Logged("playing stage 0 level 0"), c.logged);
    }
    // The second mode's list is empty here: nothing to fall back to.
    const TLevelChoice none = ResolveLevel(0, 0, 1);
    EXPECT_EQ(none.level, nullptr);
    EXPECT_EQ(none.stage, nullptr);
    EXPECT_EQ(GetStage(-1, false), nullptr);
    EXPECT_EQ(GetStage(2, false), nullptr);
}

TEST_F(StagesTest, ADifficultyWithoutAStarGroupTakesTheFirstWithALogLine) {
    Load(R"(<r><stages><stage><level filename="a.xml" stars="complete;0hint;1hint;2hint"/></stage></stages></r>)");
    const TLevelInfoMosaic& level = Mosaic(false, 0, 0);
    // The preset is a zero-based index into the groups, so 2 picks the third one, "1hint".
    EXPECT_EQ(level.GetStarGroup(2), (Names{"1hint"}));
    EXPECT_FALSE(mLog.Logged("has no star group"));
    // Values below and above the range are tried, along with the profile's own constant for no
    // preset; all must end at group 0.
    for (int32_t preset : {TUserInfo::kNoPreset, -1, 100}) {
        mLog.Clear();
        EXPECT_EQ(level.GetStarGroup(preset), (Names{"complete"}));
        EXPECT_TRUE(mLog.Logged("level a has no star group " + std::to_string(preset) + ", using group 0"));
    }
}

// A picture's name becomes part of a "user:" path (its progress file) and is opened below
// "assets/": none may lead out of the asset tree.
TEST_F(StagesTest, LevelsWhoseFileNameLeavesTheAssetTreeAreSkipped) {
    // The cases differ in how they leave: by climbing more levels than they descend, by an
    // absolute path after leading spaces, by backslashes, by a "user:" prefix, and through a level
    // that is not a mosaic. The second list has harmless file names but a folder that climbs out.
    Load(R"(<r>
      <stages>
        <stage>
          <level filename="../secret.xml"/>
          <level filename="art/../../../etc/passwd"/>
          <level filename="  /etc/passwd"/>
          <level filename="\\server\share.xml"/>
          <level filename="user:1/progress.xml"/>
          <level type="xo" filename="../x.dat"/>
          <level filename="fine.xml"/>
          <level filename="sub/dir/also_fine.xml"/>
        </stage>
      </stages>
      <stagesusual folder="../"><stage><level filename="up.xml"/><level filename="more.xml"/></stage></stagesusual>
    </r>)");
    ASSERT_EQ(GetStageList(false).size(), 1u);
    Names kept;
    for (const auto& level : GetStageList(false)[0]->levels) kept.push_back(level->fileName);
    // Subdirectories remain allowed, and one rejected level does not stop those after it from
    // loading.
    EXPECT_EQ(kept, (Names{"fine.xml", "sub/dir/also_fine.xml"}));
    ASSERT_EQ(GetStageList(true).size(), 1u);
    // The stage itself stays, without levels, so code that walks the stages must cope with an
    // empty one.
    EXPECT_TRUE(GetStageList(true)[0]->levels.empty());
    // The log shows the name as checked, already trimmed and joined to its folder: "  /etc/passwd"
    // appears without its spaces and "up.xml" as "../up.xml".
    for (const char* name : {"../secret.xml", "art/../../../etc/passwd", "/etc/passwd", "\\\\server\\share.xml",
                             "user:1/progress.xml", "../x.dat", "../up.xml"}) {
        EXPECT_TRUE(mLog.Logged(std::string("level file \"") + name + "\" is outside the assets, level skipped"))
            << name;
    }
}

TEST_F(StagesTest, AProfileMadeAfterTheStagesLoadHasARecordForEveryLevel) {
    Load("<r>" + ListOf("stages", {3, 2}) + ListOf("stagesusual", {4}) + "</r>");
    TUserInfo profile;
    // A mode's records run across all stages of its list: 3 + 2 = 5 for mode 0, and 4 for mode 1.
    EXPECT_EQ(profile.GetModeRecord(0).levels.size(), 5u);
    EXPECT_EQ(profile.GetModeRecord(1).levels.size(), 4u);
    // The stage advance counts the levels of the loaded stages too.
    profile.GetCurrentModeProgress().levelIndex = 2;
    // Index 2 is the last of the three levels in stage 0, so advancing moves on to stage 1. This
    // needs the loaded lists and therefore comes before FreeStages.
    EXPECT_EQ(profile.AdvanceStage(), 0);
    EXPECT_EQ(profile.GetCurrentModeProgress().stageIndex, 1);

    // After the lists are freed a new profile has no records, without reading freed lists.
    FreeStages();
    TUserInfo later;
    EXPECT_TRUE(later.GetModeRecord(0).levels.empty());
}

TEST_F(StagesTest, AStageSoundListJoinsTheSoundManagerClosedAndLeavesWithTheStage) {
    Load(R"(<r><stages>
      <stage soundlist="stage1sounds"><sound id="wind" name="sounds/wind"/><level filename="a.xml"/></stage>
    </stages></r>)");
    // Loading a stage with a sound list is enough to have a sound manager; the test never creates
    // one itself.
    ASSERT_TRUE(SoundManagerExists());
    SharedPtr<TSoundPlayList> list = GetSoundManager()->FindSoundList("stage1sounds");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->AreStreamsOpen());
    ASSERT_EQ(list->GetEntries().size(), 1u);
    // Drops the test's own reference first, so that it cannot be what keeps the list alive when
    // the stages are freed.
    list = SharedPtr<TSoundPlayList>();
    FreeStages();
    EXPECT_FALSE(GetSoundManager()->FindSoundList("stage1sounds"));
}

// A file that parses but holds no element still leaves a document behind, which every
// list reader frees (the sanitiser's leak check fails this test otherwise).
TEST_F(StagesTest, ListFilesWithoutAnElementLoadNothingAndLeakNothing) {
    // One file serves all the readers below, since none of them gets as far as looking for its own
    // elements.
    Box().WriteFile("assets/comment.xml", "<?xml version=\"1.0\"?>\n<!-- only a comment -->\n");
    LoadStages("comment.xml");
    EXPECT_TRUE(GetStageList(false).empty());
    LoadTileSets("comment.xml");
    EXPECT_TRUE(GetTileSets().empty());
    TTileSet set;
    set.LoadFile("comment.xml");
    EXPECT_TRUE(set.tiles.empty());
    LoadRewards("comment.xml");
    EXPECT_TRUE(GetRewards().empty());
}
