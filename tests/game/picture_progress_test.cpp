#include <filesystem>

#include "game/color_by_number.h"
#include "picture_fixture.h"

using namespace picturetest;

namespace {

class PictureProgressTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        WritePicture();
    }
    std::string Stored() { return testsupport::ReadWholeFile(ProgressPath()); }
};

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST_F(PictureProgressTest, ReleasesSaveTheSelectionAndTheFilledRegions) {
    MakePlayerFolder();
    TColorByNumber& p = Load();
    Choose(1);
    Click(5, 1);  // fills B
    Choose(2);
    EXPECT_EQ(Stored(), Bytes({1, 0, 0, 0, 0, 1, 0}));
    Click(2, 2);  // a miss saves the new selection
    EXPECT_EQ(Stored(), Bytes({2, 0, 0, 0, 0, 1, 0}));

    // A double click with the left button on a region saves; elsewhere it does not.
    Choose(0);
    TWindowMouseEvent twice = At(2, 2);
    p.OnDoubleClick(twice);
    EXPECT_EQ(Stored(), Bytes({2, 0, 0, 0, 0, 1, 0}));
    twice = At(1, 1, kMouseButtonRight);
    p.OnDoubleClick(twice);
    EXPECT_EQ(Stored(), Bytes({2, 0, 0, 0, 0, 1, 0}));
    twice = At(1, 1);
    p.OnDoubleClick(twice);
    EXPECT_EQ(Stored(), Bytes({0, 0, 0, 0, 0, 1, 0}));

    // Loading again restores B's pixels and the stored selection, whose regions open.
    Box().WriteFile("Quorvane/Lumovex1/1/test.dat", Bytes({2, 0, 0, 0, 0, 1, 0}));
    TColorByNumber& q = Load();
    EXPECT_EQ(q.GetSelectedColor(), 2);
    EXPECT_TRUE(q.GetRegions()[1]->filled);
    EXPECT_FALSE(q.GetRegions()[0]->filled);
    EXPECT_EQ(Display(5, 1), ResultAt(5, 1));
    EXPECT_EQ(Display(7, 0), kOpaqueWhite);  // C's key outside C's rectangle
    EXPECT_EQ(Display(1, 4), kSeeThroughWhite);
    EXPECT_EQ(Display(1, 1), kOpaqueWhite);
    EXPECT_TRUE(q.IsColorCompleted(1));

    // The name holds the description's file name only: same-named pictures share one.
    TColorByNumber other;
    other.LoadPicture("assets/elsewhere/test.xml", "7");
    EXPECT_EQ(other.GetProgressFileName(), "user:7/test.dat");
}

TEST_F(PictureProgressTest, StoredSelectionsOutsideTheColourListStartAtTheFirstColour) {
    MakePlayerFolder();
    struct Case {
        std::string bytes;
        int32_t selected;
        std::vector<bool> filled;
    } cases[] = {
        {Bytes({2, 0, 0, 0, 1, 0, 1}), 2, {true, false, true}},
        {Bytes({3, 0, 0, 0, 0, 0, 0}), 0, {false, false, false}},
        {Bytes({0, 1, 0, 0, 0, 1, 0}), 0, {false, true, false}},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}), 0, {false, false, false}},
        {Bytes({0, 0, 0, 0x80, 0, 0, 0}), 0, {false, false, false}},
        {std::string(), 0, {false, false, false}},                       // empty file
        {Bytes({1, 0, 0, 0, 7}), 1, {true, false, false}},               // short file
        {Bytes({1, 0, 0, 0, 0, 0, 1, 1, 1, 1}), 1, {false, false, true}},  // extra bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
        Box().WriteFile("Quorvane/Lumovex1/1/test.dat", c.bytes);
        for (bool preview : {false, true}) {
            TColorByNumber& p = Load(preview);
            EXPECT_EQ(p.GetSelectedColor(), c.selected);
            for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p.GetRegions()[i]->filled, c.filled[i]) << i;
        }
    }
}

TEST_F(PictureProgressTest, AFailedSaveIsLoggedLeavesNoFileAndIsTriedAgain) {
    Load();
    Choose(1);
    Click(2, 2);  // no player folder
    EXPECT_TRUE(Logged("Cannot save picture progress user:1/test.dat"));
    EXPECT_FALSE(std::filesystem::exists(ProgressPath()));
    MakePlayerFolder();
    Click(2, 2);  // what the file should hold has not reached it yet
    EXPECT_EQ(Stored(), Bytes({1, 0, 0, 0, 0, 0, 0}));
}
