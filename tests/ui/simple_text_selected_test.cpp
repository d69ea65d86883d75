/*
 * Each test reads row descriptions from a small file into the holder, builds rows from the boxes
 * under one screen window, and checks their values, their colours under the pointer or the pixels
 * they draw. Boxes have to be read before a row can be made from them, and marking a row stores a
 * flag and a text colour in two separate calls, as the rows' owner does it. Drawing renders the
 * whole screen window into a target, so the sampled points are the screen's position plus the
 * row's.
 */
#include "ui/simple_text_selected.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/control_fixture.h"
#include "ui/ui_select_user_boxes.h"

namespace {

using controltest::ControlTest;

// Opaque black in alpha, red, green, blue byte order. A sampled pixel equal to it was left as the
// target was cleared, so no row may draw in black where a test looks.
constexpr uint32_t kClear = 0xFF000000;

// The comparison is exact, which works because a component is the byte divided by 255: 255 gives
// exactly 1, and other expected values are written as the same division.
bool SameColorAs(const TColor4f& a, const TColor4f& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Counts what a row must not do on entry and exit.
class TRowListener : public TMyWindowListener {
public:
    void OnMouseEnter(TMyWindow*) override { ++calls; }
    void OnMouseLeave(TMyWindow*) override { ++calls; }
    // Entry and exit share one counter, so zero proves that neither of them reached the listener.
    int calls = 0;
};

class SelectableTextTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The offset is not zero on purpose of the pixel checks: a row that drew at its own
        // position without adding its parent's would miss the sampled points.
        mScreen.SetRect(10, 20, 300, 200);
    }
    // The rows of the player-selection screen's kind of description.
    void ReadRows(const std::string& objects) {
        // The style carries the font and the two state colours, and the objects add their own
        // place, text, back and frame. A row without the style would have no hover or selected
        // colour to show.
        Box().WriteFile("assets/ui/rows.xml",
                        "<selectuser><style name=\"row\" type=\"textselectuser\" font=\"test\" flags=\"-1\""
                        " overcolor=\"255.255.0.255\" selectedcolor=\"0.0.255.255\"/>" +
                            objects + "</selectuser>");
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // with no boxes.
        ASSERT_TRUE(mHolder.LoadFile("ui/rows.xml"));
    }
    TSimpleTextSelected* Row(const std::string& name) {
        // The cast gives null for a missing name and for a box of another kind. The check records
        // that without stopping, and the creation below accepts a null box, so the test can run
        // on.
        const auto* box = dynamic_cast<const TUITextSelected*>(mHolder.FindBox(name));
        EXPECT_NE(box, nullptr) << name;
        return CreateSelectableTextFromBox(box, &mScreen);
    }
    // The owner's marking.
    static void Mark(TSimpleTextSelected& row, bool selected) {
        // The flag decides whether the row is filled and whether the pointer may recolour it; the
        // colour is what the text is drawn in. Setting one without the other would leave the row
        // half marked.
        row.SetRowSelected(selected);
        row.SetColor(selected ? row.GetRowSelectedColor() : row.GetNormalColor());
    }
    std::vector<uint32_t> Drawn() {
        BeginTarget(320, 240, kClear);
        mScreen.Draw();
        return ReadTarget();
    }
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const {
        // Pixels lie row after row: (15, 25) in a target 320 wide is element 25 * 320 + 15 = 8015.
        return pixels[static_cast<size_t>(y * TargetW() + x)];
    }

    TUIInfoHolderSelectUser mHolder;
    // Owns the rows made under it, so the plain pointers that Row returns last as long as this
    // window.
    TMyWindow mScreen;
};

TEST_F(SelectableTextTest, ARowIsBuiltFromItsBoxWhateverTheCreateFlag) {
    ReadRows("<object name=\"name1\" type=\"textselectuser\" style=\"row\" create=\"0\" x=\"5\" y=\"6\" w=\"200\""
             " h=\"30\" id=\"11\" text=\"Hello\" color=\"10.20.30.255\" backcolor=\"0.255.0.255\""
             " framecolor=\"255.0.0.255\"/>");
    TSimpleTextSelected* row = Row("name1");
    ASSERT_EQ(mScreen.GetChildCount(), 1u);
    EXPECT_EQ(mScreen.GetChild(0), row);
    EXPECT_EQ(row->GetParent(), &mScreen);
    EXPECT_EQ(row->GetType(), kWindowKindText);
    EXPECT_EQ(row->GetX(), 5);
    EXPECT_EQ(row->GetWidth(), 200);
    EXPECT_EQ(row->GetId(), 11);
    EXPECT_EQ(row->GetName(), "name1");
    // The box's text is a key, not the words to show: the test's terminology answers "Hello" with
    // "abc".
    EXPECT_EQ(row->GetText(), u"abc");
    EXPECT_NE(row->GetFont(), nullptr);
    EXPECT_FALSE(row->IsRowSelected());
    // Hover and selected colours come from the style, while the back, frame and normal colours
    // below come from the object itself.
    EXPECT_TRUE(SameColorAs(row->GetRowHoverColor(), TColor4f{1, 1, 0, 1}));
    EXPECT_TRUE(SameColorAs(row->GetRowSelectedColor(), TColor4f{0, 0, 1, 1}));
    EXPECT_TRUE(SameColorAs(row->GetBackColor(), TColor4f{0, 1, 0, 1}));
    EXPECT_TRUE(SameColorAs(row->GetFrameColor(), TColor4f{1, 0, 0, 1}));
    EXPECT_TRUE(SameColorAs(row->GetNormalColor(), TColor4f{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1}));

    // A row made alone has every row colour at zeros; without a parent the caller owns it.
    std::unique_ptr<TSimpleTextSelected> alone(CreateSelectableTextFromBox(nullptr, nullptr));
    EXPECT_EQ(alone->GetParent(), nullptr);
    EXPECT_TRUE(SameColorAs(alone->GetFrameColor(), TColor4f{}));
    EXPECT_TRUE(SameColorAs(alone->GetRowHoverColor(), TColor4f{}));
}

TEST_F(SelectableTextTest, ThePointerColoursOnlyAnUnmarkedRow) {
    LoadCursors();
    // The first row asks for a finger cursor and an entry sound, so the unchanged cursor checked
    // later is not just the result of a box that wanted none.
    ReadRows("<object name=\"a\" type=\"textselectuser\" style=\"row\" color=\"255.255.255.255\" dofinger=\"1\""
             " soundmouseenter=\"in\"/>"
             "<object name=\"b\" type=\"textselectuser\" style=\"row\" color=\"255.255.255.255\"/>");
    TSimpleTextSelected* a = Row("a");
    TSimpleTextSelected* b = Row("b");
    TRowListener listener;
    a->SetListener(&listener);
    Mark(*a, false);
    Mark(*b, true);
    const std::string cursor = CurrentCursor();

    a->OnMouseEnter();
    EXPECT_TRUE(SameColorAs(a->GetColor(), a->GetRowHoverColor()));
    b->OnMouseEnter();
    EXPECT_TRUE(SameColorAs(b->GetColor(), b->GetRowSelectedColor()));
    a->OnMouseLeave();
    b->OnMouseLeave();
    EXPECT_TRUE(SameColorAs(a->GetColor(), a->GetNormalColor()));
    EXPECT_TRUE(SameColorAs(b->GetColor(), b->GetRowSelectedColor()));
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(CurrentCursor(), cursor);

    // Unmarked under the pointer: the normal colour until it leaves and enters again.
    b->OnMouseEnter();
    // Marking writes the colour at once and does not ask whether the pointer is over the row.
    Mark(*b, false);
    EXPECT_TRUE(SameColorAs(b->GetColor(), b->GetNormalColor()));
    b->OnMouseLeave();
    b->OnMouseEnter();
    EXPECT_TRUE(SameColorAs(b->GetColor(), b->GetRowHoverColor()));
}

TEST_F(SelectableTextTest, TheMarkedRowIsFilledAndAFrameOutlinesAnyRow) {
    ReadRows("<object name=\"marked\" type=\"textselectuser\" style=\"row\" x=\"5\" y=\"5\" w=\"100\" h=\"30\""
             " text=\"Hello\" color=\"255.255.255.255\" backcolor=\"0.128.0.255\" framecolor=\"255.0.0.255\"/>"
             "<object name=\"framed\" type=\"textselectuser\" style=\"row\" x=\"5\" y=\"50\" w=\"100\" h=\"30\""
             " backcolor=\"0.128.0.255\" framecolor=\"255.0.0.255\"/>"
             "<object name=\"bare\" type=\"textselectuser\" style=\"row\" x=\"5\" y=\"100\" w=\"100\" h=\"30\"/>");
    TSimpleTextSelected* marked = Row("marked");
    TSimpleTextSelected* framed = Row("framed");
    TSimpleTextSelected* bare = Row("bare");
    Mark(*marked, true);
    Mark(*framed, false);
    Mark(*bare, true);  // selected, but without a back colour: no fill
    // The manager marks a hovered row hovered; the marked row keeps its selected colour.
    marked->SetHovered(true);

    const std::vector<uint32_t> pixels = Drawn();
    // Rows at the screen's 10, 20 plus their own position.
    EXPECT_EQ(At(pixels, 15, 25), 0xFFFF0000u);    // outline corner
    // The far corner is the last pixel inside the row: 15 + 100 - 1 = 114 and 25 + 30 - 1 = 54.
    EXPECT_EQ(At(pixels, 114, 54), 0xFFFF0000u);   // outline, far corner
    EXPECT_EQ(At(pixels, 100, 40), 0xFF008000u);   // fill beside the text
    EXPECT_EQ(At(pixels, 18, 42), 0xFF0000FFu);    // "a" in the selected colour
    EXPECT_EQ(At(pixels, 15, 70), 0xFFFF0000u);    // the unmarked row is outlined too
    EXPECT_EQ(At(pixels, 100, 85), kClear);        // but not filled
    EXPECT_EQ(At(pixels, 100, 135), kClear);       // no back colour: no fill even when marked
    EXPECT_EQ(At(pixels, 15, 120), kClear);        // and no frame
}

}  // namespace
