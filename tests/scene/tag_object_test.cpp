// The fifteen puzzle: its deal, slides, win, lock and state.

#include <set>

#include "data/buffer.h"
#include "scene/objects/tag_object.h"
#include "puzzle_fixture.h"

namespace {

// Cell k is centred on (20 + 40 x column, 20 + 40 x row); tiles are 32 pixels square.
int32_t CellX(int32_t k) { return 20 + 40 * (k % 4); }
// Cell 6 is column 2 of row 1, so its centre is (100, 60). Tiles of 32 pixels on a pitch of 40
// leave a gap of 8, so a click on a centre meets one tile at most.
int32_t CellY(int32_t k) { return 20 + 40 * (k / 4); }

// Writes sixteen positions whatever the arguments, then the given number of image records valued
// 0, 1, 2 and so on. The record at index `repeated` gets the value 1 instead: with 5, the number 1
// comes twice and 5 is missing. The default of -1 matches no index, so each number comes once.
std::string TagXml(const std::string& attributes, int32_t records = 16, int32_t repeated = -1) {
    std::string xml = R"(<object type="tag_object" id="tag" vae="won" hintlocked="first,second,third" )" + attributes + ">";
    for (int32_t k = 0; k < 16; ++k) {
        xml += "<pos x=\"" + std::to_string(CellX(k)) + "\" y=\"" + std::to_string(CellY(k)) + "\"/>";
    }
    for (int32_t v = 0; v < records; ++v) {
        const int32_t value = v == repeated ? 1 : v;
        // The record for 0 is the empty cell and names no picture.
        xml += value == 0 ? std::string(R"(<image val="0"/>)")
                          : "<image val=\"" + std::to_string(value) + "\" filename=\"tile.png\"/>";
    }
    return xml + "</object>";
}

class TagObjectTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        Picture("tile", 32, 32);
    }
    // The attribute text is pasted into the object's tag as it stands, so it must already be in
    // the form name="value".
    TTagObject* LoadTag(const std::string& attributes = "") {
        Load(TagXml(attributes));
        return Find<TTagObject>("tag");
    }
    // Puts the tiles into the order given (0 for the empty cell) through a state record.
    static void Arrange(TTagObject& tag, const std::vector<int32_t>& values) {
        TBufferBin record;
        // The qualified call writes the base object's part alone. The puzzle's own part follows by
        // hand, in the order that RestoreWholeState reads it: a 32-bit number, a byte, then
        // sixteen cells.
        tag.TObject::SaveState(record);
        record.WriteU32(0);
        record.WriteByte(0);
        for (int32_t k = 0; k < 16; ++k) {
            TBufferBin cell;
            cell.WriteU32(static_cast<uint32_t>(values[static_cast<size_t>(k)]));
            // A tile's value is followed by its picture path and centre, while the empty cell ends
            // after its value. The picture takes its place from these coordinates, so they must
            // match the cell.
            if (values[static_cast<size_t>(k)] != 0) {
                cell.WriteString("textures/puzzle/tile.png");
                cell.WriteU32(static_cast<uint32_t>(CellX(k)));
                cell.WriteU32(static_cast<uint32_t>(CellY(k)));
            }
            record.WriteSubBuffer(cell);
        }
        // A failed assertion here leaves this helper, not the test that called it.
        ASSERT_TRUE(tag.RestoreWholeState(record));
        tag.LoadTextures();
    }
    static std::vector<int32_t> Values(const TTagObject& tag) {
        std::vector<int32_t> values;
        for (int32_t k = 0; k < 16; ++k) values.push_back(tag.GetCell(k).value);
        return values;
    }
    // Tiles 1 to 15 home except that tile 15 and the empty cell have changed places.
    static std::vector<int32_t> OneSlideFromHome() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}; }
};

}  // namespace

TEST_F(TagObjectTest, EveryDealIsSolvableWithTileThirteenHiddenInCellThreeAndTheEmptyCellLast) {
    for (uint32_t seed : {1u, 2u, 3u, 7u, 11u, 42u, 1000u}) {
        // The deal is made while the object loads, so the seed has to be set before LoadTag.
        SeedSceneRandom(seed);
        TTagObject* tag = LoadTag();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->GetObjectType(), kKindTag);
        const std::vector<int32_t> values = Values(*tag);
        // Sixteen distinct values in sixteen cells: no tile is lost or doubled.
        EXPECT_EQ(std::set<int32_t>(values.begin(), values.end()).size(), 16u) << seed;
        EXPECT_EQ(values[3], 13) << seed;
        ASSERT_NE(tag->GetCell(3).image, nullptr);
        EXPECT_FALSE(tag->GetCell(3).image->IsVisible()) << seed;
        EXPECT_TRUE(tag->GetCell(15).IsEmpty()) << seed;
        // A cell's home number is its index plus one, except that the last cell is home to the
        // empty one, 0.
        EXPECT_EQ(tag->GetCell(15).homeNumber, 0);
        EXPECT_EQ(tag->GetCell(0).homeNumber, 1);
        // Counts the pairs in which a later tile is smaller than an earlier one, leaving out the
        // empty cell. With the empty cell last, an even count means that slides can reach the home
        // order. Swapping only tiles 14 and 15 gives one inversion, which no slides can undo.
        int32_t inversions = 0;
        for (size_t a = 0; a < 16; ++a) {
            for (size_t b = a + 1; b < 16; ++b) inversions += values[b] != 0 && values[b] < values[a] ? 1 : 0;
        }
        EXPECT_EQ(inversions % 2, 0) << seed;
        // The tiles stand on their cells' centres with their pictures loaded.
        EXPECT_EQ(tag->GetCell(5).image->GetBaseX(), CellX(5));
        EXPECT_TRUE(tag->GetCell(5).image->GetTexture());
    }
}

TEST_F(TagObjectTest, TheLastSlideHomePlaysOnwinAndFiresEventZeroEachTimeItEndsInOrder) {
    TTagObject* tag = LoadTag();
    Arrange(*tag, OneSlideFromHome());
    EXPECT_FALSE(tag->IsSolvedOrder());

    Click(CellX(15), CellY(15));
    // The values change places at the click, while the picture is still on its way.
    EXPECT_EQ(tag->GetCell(14).value, 15);
    EXPECT_TRUE(tag->GetCell(15).IsEmpty());
    // The win waits for the slide to end, at 0.08 seconds.
    Run(0.05f);
    EXPECT_TRUE(Lines("show").empty());
    Run(0.05f);
    // Reading the lines also empties them: the check after the undo expects none, although this
    // win was recorded.
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show won"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"onwin"}));
    EXPECT_EQ(tag->GetCell(14).image->GetBaseX(), CellX(14));

    // Undone and done again: the order wins again; the object never locks itself.
    Click(CellX(14), CellY(14));
    // Longer than the 0.08 seconds of a slide, so the tile is at rest and takes the next click.
    Run(0.1f);
    EXPECT_TRUE(Lines("show").empty());
    Click(CellX(15), CellY(15));
    Run(0.1f);
    EXPECT_EQ(Lines("show"), (std::vector<std::string>{"show won"}));
    EXPECT_FALSE(tag->IsLocked());
}

TEST_F(TagObjectTest, ATileWithoutAnEmptyNeighbourPlaysWrongAndASlidingTileDoesNotMoveAgain) {
    TTagObject* tag = LoadTag();
    // The deal is random, so later checks compare with this copy and not with fixed numbers.
    const std::vector<int32_t> dealt = Values(*tag);
    // The neighbours of cell 0 are cells 1 and 4, and the empty cell is 15, so this tile has
    // nowhere to go.
    Click(CellX(0), CellY(0));
    EXPECT_EQ(Values(*tag), dealt);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"wrong"}));

    // Cell 14 slides into the empty cell 15; while it slides, a click on it moves nothing.
    Click(CellX(14), CellY(14));
    EXPECT_TRUE(tag->GetCell(14).IsEmpty());
    EXPECT_EQ(tag->GetCell(15).value, dealt[14]);
    // The tile now in cell 15 has the empty cell 14 beside it, so nothing but its unfinished slide
    // holds it back.
    Click(CellX(15), CellY(15));
    EXPECT_EQ(tag->GetCell(15).value, dealt[14]);
    // Cell 13 slides into the cell 14 just left, while the first slide still runs.
    Click(CellX(13), CellY(13));
    EXPECT_EQ(tag->GetCell(14).value, dealt[13]);
    EXPECT_TRUE(tag->GetCell(13).IsEmpty());
    // A click on a sliding tile is ignored without the wrong sound, unlike a click on a blocked
    // one.
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(TagObjectTest, ALockedPuzzleTakesNoClickAndItsUnlockShowsTileThirteenAgainAfterARestore) {
    TTagObject* tag = LoadTag(R"(locked="1")");
    const std::vector<int32_t> dealt = Values(*tag);
    EXPECT_EQ(tag->GetStateHint(), "first");
    EXPECT_FALSE(Click(CellX(14), CellY(14)));
    EXPECT_EQ(Values(*tag), dealt);
    EXPECT_TRUE(Lines().empty());

    // On a locked puzzle this moves the hint on to the second entry but does not make the object
    // active.
    tag->Activate(0, 0, 0);
    EXPECT_EQ(tag->GetStateHint(), "second");
    EXPECT_FALSE(tag->IsActive());
    tag->Unlock();
    EXPECT_FALSE(tag->IsLocked());
    EXPECT_TRUE(tag->IsPlaced());
    EXPECT_TRUE(tag->GetCell(3).image->IsVisible());
    EXPECT_EQ(tag->GetStateHint(), "");
    Click(CellX(14), CellY(14));
    Run(0.1f);
    const std::vector<int32_t> played = Values(*tag);

    TBufferBin record;
    tag->SaveState(record);
    // Loaded locked again, so that the unlocked and placed state found below must come from the
    // record and not from the attributes.
    TTagObject* fresh = LoadTag(R"(locked="1")");
    ASSERT_TRUE(fresh->RestoreWholeState(record));
    fresh->LoadTextures();
    fresh->Refresh();
    EXPECT_EQ(Values(*fresh), played);
    EXPECT_TRUE(fresh->IsPlaced());
    EXPECT_FALSE(fresh->IsLocked());
    // The fresh puzzle had neither Activate nor Unlock called on it; its index was restored with
    // the rest.
    EXPECT_EQ(fresh->GetHintIndex(), 2);
    EXPECT_TRUE(fresh->GetCell(3).image->IsVisible());
    EXPECT_TRUE(fresh->GetCell(15).image->GetTexture());
    // Cell 15 was empty in the deal. Its tile came from cell 14, and the restored picture stands
    // where that slide ended.
    EXPECT_EQ(fresh->GetCell(15).image->GetBaseX(), CellX(15));
}

TEST_F(TagObjectTest, RecordsThatAreNotEachNumberOnceLeaveTheTilesUndealtAndThePuzzleInert) {
    struct Case {
        int32_t records;
        int32_t repeated;
    };
    // In turn: one record short, one too many, 1 twice without 5, 1 twice without 0, and no
    // records.
    for (const Case c : {Case{15, -1}, Case{17, -1}, Case{16, 5}, Case{16, 0}, Case{0, -1}}) {
        Load(TagXml("", c.records, c.repeated));
        TTagObject* tag = Find<TTagObject>("tag");
        ASSERT_NE(tag, nullptr);
        EXPECT_TRUE(tag->IsInert()) << c.records << " " << c.repeated;
        for (int32_t k = 0; k < 16; ++k) EXPECT_TRUE(tag->GetCell(k).IsEmpty()) << k;
        Click(CellX(14), CellY(14));
        // Even when told that a tile has moved, a puzzle with no tiles must not take its empty
        // cells for a win.
        tag->OnTileMoved();
        EXPECT_TRUE(Lines("show").empty());
        TBufferBin record;
        tag->SaveState(record);
        // An inert puzzle must still accept the record that it wrote itself.
        EXPECT_TRUE(tag->RestoreWholeState(record));
    }
    EXPECT_NE(Log().find("tag puzzle tag: 17 image records, not the numbers 0 to 15 once each"), std::string::npos);
}
