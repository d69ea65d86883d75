/*
 * Checks how markup for the "textselectuser" row type becomes boxes and styles. The tests hand
 * markup to Read with a holder, fetch a box by name as its concrete type and compare its fields.
 * Two holders are in play: the fixture's own mSelect, and the inherited mHolder, which serves as
 * the contrast that must ignore the row type. The colour tests then separate three sources of a
 * value: the object's attribute, the style applied over it, and the default when neither gives
 * one.
 */
#include "ui/ui_select_user_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/ui_button_boxes.h"
#include "ui/ui_holder_fixture.h"

namespace {

class UISelectUserBoxesTest : public UIHolderTest {
protected:
    template <class Box>
    Box* FindRow(const std::string& name) {
        // Gives null for a name that was not found and also for a box of another class, so a
        // non-null result proves both the name and the type.
        return dynamic_cast<Box*>(mSelect.FindBox(name));
    }
    TUIInfoHolderSelectUser mSelect;
};

TEST_F(UISelectUserBoxesTest, OnlyThePlayerSelectionHolderKnowsTheRowType) {
    const std::string body =
        "<style name=\"rows\" type=\"textselectuser\" framecolor=\"1.2.3.4\"/>"
        "<object name=\"row\" type=\"textselectuser\" style=\"rows\"/>"
        "<object name=\"ok\" type=\"button\"/><object name=\"img\" type=\"image\"/>"
        "<object name=\"cap\" type=\"imagetext\"/><object name=\"box\"/>";
    Read(mHolder, body);
    EXPECT_EQ(mHolder.FindBox("row"), nullptr);
    // The style has the same unknown type as the row and is dropped too. Five objects less the row
    // leave the four boxes counted below.
    EXPECT_EQ(mHolder.GetStyleCount(), 0u);
    EXPECT_EQ(mHolder.GetBoxCount(), 4u);

    Read(mSelect, body);
    ASSERT_EQ(mSelect.GetBoxCount(), 5u);
    // In markup order: row 7, ok 0, img 16, cap 9, and box, which names no type, 17.
    const int32_t kinds[] = {7, 0, 16, 9, 17};
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(mSelect.GetBox(i)->kind, kinds[i]) << i;
    EXPECT_NE(dynamic_cast<const TUISelectedTextStyle*>(mSelect.FindStyle("rows")), nullptr);
    EXPECT_NE(FindRow<TUIMyButton>("ok"), nullptr);
}

TEST_F(UISelectUserBoxesTest, ARowReadsASecondSetOfColours) {
    Read(mSelect,
         "<object name=\"row\" type=\"textselectuser\" color=\"10.20.30.255\" overcolor=\"255.0.0.255\""
         " backcolor=\"0.255.0.255\" selectedcolor=\"0.0.255.255\" framecolor=\"255.255.0.255\" text=\"Player\""
         " font=\"default\" wrapped=\"1\"/>"
         "<object name=\"bare\" type=\"textselectuser\" color=\"10.20.30.255\"/>");
    const auto* row = FindRow<TUITextSelected>("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, "Player");
    EXPECT_TRUE(row->wrapped);
    EXPECT_TRUE(SameColor(row->overColor, 1, 0, 0, 1));
    EXPECT_TRUE(SameColor(row->selection.over, 1, 0, 0, 1));
    EXPECT_TRUE(SameColor(row->selection.back, 0, 1, 0, 1));
    EXPECT_TRUE(SameColor(row->selection.selected, 0, 0, 1, 1));
    EXPECT_TRUE(SameColor(row->selection.frame, 1, 1, 0, 1));
    EXPECT_TRUE(SameColor(row->selection.text, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
    // The image text's own colours default to "color"; the selection set to zeros.
    const auto* bare = FindRow<TUITextSelected>("bare");
    EXPECT_TRUE(SameColor(bare->overColor, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
    EXPECT_TRUE(SameColor(bare->selection.over, 0, 0, 0, 0));
    EXPECT_TRUE(SameColor(bare->selection.back, 0, 0, 0, 0));
    EXPECT_TRUE(SameColor(bare->selection.frame, 0, 0, 0, 0));
}

TEST_F(UISelectUserBoxesTest, ARowStyleGivesOnlyItsColoursWithAlpha) {
    Read(mSelect,
         "<style name=\"rows\" type=\"textselectuser\" font=\"big\" flags=\"2\" color=\"9.9.9.255\""
         " overcolor=\"255.0.0.255\" backcolor=\"0.255.0.0\" framecolor=\"255.255.255.0\""
         " selectedcolor=\"0.0.255.255\"/>"
         "<style name=\"words\" type=\"text\" font=\"small\" wrapped=\"0\" overcolor=\"0.255.0.255\"/>"
         "<style name=\"plain\" dofinger=\"1\"/>"
         "<object name=\"a\" type=\"textselectuser\" style=\"rows\" color=\"1.1.1.255\" backcolor=\"0.0.9.255\""
         " framecolor=\"0.9.0.255\" wrapped=\"1\"/>"
         "<object name=\"b\" type=\"textselectuser\" style=\"words\" wrapped=\"1\" overcolor=\"0.0.255.255\""
         " framecolor=\"0.9.0.255\"/>"
         "<object name=\"c\" type=\"textselectuser\" style=\"plain\" framecolor=\"0.9.0.255\"/>");
    const auto* a = FindRow<TUITextSelected>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->font, "big");
    EXPECT_EQ(a->flags, 2);
    EXPECT_TRUE(a->wrapped);  // the image text's rule is not applied
    EXPECT_TRUE(SameColor(a->color, 9 / 255.0f, 9 / 255.0f, 9 / 255.0f, 1));
    EXPECT_TRUE(SameColor(a->selection.over, 1, 0, 0, 1));
    EXPECT_TRUE(SameColor(a->selection.back, 0, 0, 9 / 255.0f, 1));   // style alpha 0: kept
    EXPECT_TRUE(SameColor(a->selection.frame, 0, 9 / 255.0f, 0, 1));  // style alpha 0: kept
    EXPECT_TRUE(SameColor(a->selection.selected, 0, 0, 1, 1));
    EXPECT_TRUE(SameColor(a->selection.text, 9 / 255.0f, 9 / 255.0f, 9 / 255.0f, 1));  // the style's colour

    // A text style: the text rules only; the wrapped flag and over colour stay.
    const auto* b = FindRow<TUITextSelected>("b");
    // The style "words" also carries wrapped 0 and a green over colour. Only its font reaches the
    // row, whose own blue over colour fills both overColor and selection.over.
    EXPECT_EQ(b->font, "small");
    EXPECT_TRUE(b->wrapped);
    EXPECT_TRUE(SameColor(b->overColor, 0, 0, 1, 1));
    EXPECT_TRUE(SameColor(b->selection.over, 0, 0, 1, 1));
    EXPECT_TRUE(SameColor(b->selection.frame, 0, 9 / 255.0f, 0, 1));
    const auto* c = FindRow<TUITextSelected>("c");
    // A style without a type still passes on its general flags, and it leaves the row's frame
    // colour as the object gave it.
    EXPECT_TRUE(c->doFinger);
    EXPECT_TRUE(SameColor(c->selection.frame, 0, 9 / 255.0f, 0, 1));
}

}  // namespace
