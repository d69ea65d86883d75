#include "ui/simple_text_image.h"

#include <gtest/gtest.h>

#include "ui/control_fixture.h"
#include "ui/ui_text_boxes.h"

namespace {

using controltest::ControlTest;

class TextLabelTest : public ControlTest {
protected:
    // A label of the recording font at (x, y).
    TSimpleTextImage& Label(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text) {
        mLabel.SetFontPointer(mFont.get());
        mLabel.SetRect(x, y, w, h);
        mLabel.SetText(text);
        return mLabel;
    }

    // A red label of the test font, 30 high, made the parent's child.
    static TSimpleTextImage* ChildLabel(TMyWindow& parent, int32_t x, int32_t y, int32_t w, int32_t flags,
                                        const std::string& text) {
        auto* label = new TSimpleTextImage();
        parent.AddChild(std::unique_ptr<TMyWindow>(label));
        label->SetFont("test");
        label->SetRect(x, y, w, 30);
        label->SetTextFlags(flags);
        label->SetColor(TColor4f{1.0f, 0.0f, 0.0f, 1.0f});
        label->SetText(text);
        return label;
    }

    TSimpleTextImage mLabel;
};

TEST_F(TextLabelTest, OneLineIsAlignedByTheTextFlagsWithItsBaselineCentred) {
    struct TCase {
        int32_t flags;
        int32_t x;
    };
    // "abc" measures 30 in a label 300 wide at x 10.
    for (const TCase c : {TCase{kTextCentred, 10 + 135}, TCase{kTextRight, 10 + 270}, TCase{kTextLeft, 10},
                          TCase{2, 10}}) {
        mFont->lines.clear();
        Label(10, 40, 300, 30, "abc").SetTextFlags(c.flags);
        mLabel.Draw();
        ASSERT_EQ(mFont->lines.size(), 1u) << c.flags;
        EXPECT_EQ(mFont->lines[0].x, c.x) << c.flags;
        // (30 + ascent 20) / 2 - 1 below the top.
        EXPECT_EQ(mFont->lines[0].y, 40 + 24) << c.flags;
        EXPECT_EQ(mFont->lines[0].text, u"abc");
    }
}

TEST_F(TextLabelTest, TheTextLandsOnItsPixelsInsideItsParent) {
    TMyWindow parent;
    parent.SetRect(20, 10, 200, 60);
    ChildLabel(parent, 5, 3, 100, kTextLeft, "a");
    BeginTarget(160, 80, 0xFF000000);
    parent.Draw();
    const auto pixels = ReadTarget();
    // Baseline 24 below the label's top, the glyph reaching ascent 20 above it.
    EXPECT_EQ(FirstLit(pixels, TargetW(), TargetH(), 0xFF000000), std::make_pair(25, 17));
    EXPECT_EQ(pixels[static_cast<size_t>(20 * TargetW() + 28)], 0xFFFF0000u);
    EXPECT_EQ(pixels[static_cast<size_t>(20 * TargetW() + 33)], 0xFF000000u);
}

TEST_F(TextLabelTest, ALineTooWideForALabelThatShrinksIsDrawnSmallerInsideIt) {
    // Ten letters of 10 in a label 50 wide at x 5: the text shrinks to half and stays inside.
    TMyWindow parent;
    parent.SetRect(0, 0, 120, 60);
    TSimpleTextImage* label = ChildLabel(parent, 5, 3, 50, kTextCentred, "WWWWWWWWWW");
    EXPECT_EQ(label->GetDrawnWidth(), 100);
    label->SetShrinkToFit(true);
    EXPECT_LE(label->GetDrawnWidth(), 50);
    EXPECT_GE(label->GetDrawnWidth(), 40);
    EXPECT_NE(label->GetDrawFont(), label->GetFont());
    BeginTarget(120, 60, 0xFF000000);
    parent.Draw();
    const auto pixels = ReadTarget();
    int32_t left = 120;
    int32_t right = -1;
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 120; ++x) {
            if (pixels[static_cast<size_t>(y * 120 + x)] == 0xFF000000u) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GE(left, 5);
    EXPECT_LT(right, 55);
    EXPECT_GT(right - left, 30);
    // A text that fits keeps the label's own font.
    label->SetText("WWW");
    EXPECT_EQ(label->GetDrawFont(), label->GetFont());
    EXPECT_EQ(label->GetDrawnWidth(), 30);
}

TEST_F(TextLabelTest, WrappedTextBreaksAtBlanksInsideLongWordsAndAtLineFeeds) {
    struct TCase {
        int32_t width;
        std::string text;
        std::vector<std::u16string> lines;
    };
    const TCase cases[] = {
        {30, "ab cd", {u"ab", u"cd"}},           // the blank is not drawn
        {100, "ab\ncd", {u"ab", u"cd"}},         // a line feed always breaks
        {100, "ab\n\ncd", {u"ab", u"", u"cd"}},  // an empty line between two feeds
        {25, "abcdef", {u"ab", u"cd", u"ef"}},   // a word too wide breaks inside it
        {5, "ab", {u"a", u"b"}},                 // one character too wide still makes a line
        {30, "ab    cd", {u"ab  ", u"cd"}},      // blanks after the break do not start a line
        {100, "ab cd", {u"ab cd"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        mFont->lines.clear();
        Label(0, 0, c.width, 200, c.text);
        const int32_t height = mLabel.DrawWrapped(TWindowRect{7, 100, c.width, 200}, mLabel.GetText(), 0, kTextLeft);
        EXPECT_EQ(mFont->Texts(), c.lines);
        for (size_t i = 0; i < mFont->lines.size(); ++i) {
            EXPECT_EQ(mFont->lines[i].x, 7);
            // The first baseline ascent less padding down, then one line spacing each.
            EXPECT_EQ(mFont->lines[i].y, 100 + 18 + 26 * static_cast<int32_t>(i));
        }
        // Descent + the last baseline.
        const int32_t want = 4 + 18 + 26 * (static_cast<int32_t>(c.lines.size()) - 1);
        EXPECT_EQ(height, want);
        EXPECT_EQ(mLabel.MeasureWrappedHeight(c.width, mLabel.GetText()), want);
    }
}

TEST_F(TextLabelTest, AWrappedLabelCentresItsLinesAndItsBlock) {
    Label(0, 0, 40, 100, "ab cde").SetTextFlags(kTextCentred);
    mLabel.SetWrapped(true);
    mLabel.Draw();
    ASSERT_EQ(mFont->Texts(), (std::vector<std::u16string>{u"ab", u"cde"}));
    EXPECT_EQ(mFont->lines[0].x, 10);
    EXPECT_EQ(mFont->lines[1].x, 5);
    // Two lines measure 48: the block starts (100 - 48) / 2 - 1 down.
    EXPECT_EQ(mFont->lines[0].y, 25 + 18);
}

TEST_F(TextLabelTest, TheStateChoosesTheColourAndTheAlphasMultiply) {
    TMyWindow parent;
    auto* label = new TSimpleTextImage();
    parent.AddChild(std::unique_ptr<TMyWindow>(label));
    label->SetFontPointer(mFont.get());
    label->SetText("a");
    label->SetColor(TColor4f{0.0f, 0.0f, 1.0f, 0.0f});
    label->SetHoverColor(TColor4f{1.0f, 0.0f, 0.0f, 1.0f});
    label->SetSelectedColor(TColor4f{0.0f, 1.0f, 0.0f, 1.0f});
    auto drawn = [&] {
        mFont->lines.clear();
        label->DrawSelf();
        return mFont->lines.at(0).color;
    };
    EXPECT_EQ(drawn(), 0xFF0000FFu);  // the colour's own alpha is not used
    label->SetHovered(true);
    EXPECT_EQ(drawn(), 0xFFFF0000u);
    label->SetSelected(true);
    EXPECT_EQ(drawn(), 0xFF00FF00u);
    label->SetHovered(false);
    EXPECT_EQ(drawn(), 0xFF00FF00u);
    parent.SetAlpha(0.5f);
    label->SetAlpha(0.5f);
    EXPECT_EQ(drawn() >> 24, 63u);
}

TEST_F(TextLabelTest, TheKeyComesBackAfterAPlainTextAndAMissingKeyShowsItself) {
    mLabel.SetTextKey("hello");  // keys match without regard to case
    EXPECT_EQ(mLabel.GetText(), u"abc");
    mLabel.SetText("plain \xE9");
    EXPECT_EQ(mLabel.GetText(), u"plain \u00E9");
    mLabel.UpdateLayout();
    EXPECT_EQ(mLabel.GetText(), u"abc");
    mLabel.SetTextKey("NoSuchKey");
    EXPECT_EQ(mLabel.GetText(), u"NoSuchKey");
    mLabel.ClearText();
    EXPECT_TRUE(mLabel.GetText().empty());
}

TEST_F(TextLabelTest, NothingIsDrawnWithoutAFontATextOrVisibility) {
    Label(0, 0, 100, 30, "abc");
    mLabel.SetVisible(false);
    mLabel.DrawSelf();
    mLabel.SetVisible(true);
    mLabel.SetText("");
    mLabel.DrawSelf();
    EXPECT_TRUE(mFont->lines.empty());
    mLabel.SetFont("nosuchfont");
    EXPECT_EQ(mLabel.GetFont(), nullptr);
    mLabel.SetText("abc");
    mLabel.DrawSelf();
    EXPECT_EQ(mLabel.MeasureWrappedHeight(100, u"abc"), 0);
}

TEST_F(TextLabelTest, AnImageTextBoxGivesTheLabelItsValues) {
    auto holder = Holder(
        "<d><style name=\"menu\" type=\"text\" font=\"test\" overcolor=\"255.0.0.255\" dofinger=\"1\"/>"
        "<object name=\"title\" type=\"imagetext\" style=\"menu\" id=\"7\" x=\"200\" y=\"50\" w=\"100\" h=\"40\""
        " halign=\"0\" flags=\"1\" text=\"Ok\" color=\"0.0.255.255\" wrapped=\"1\"/></d>");
    TMyWindow window;
    TSimpleTextImage* label = CreateTextFromBox(dynamic_cast<const TUIImageText*>(holder->FindBox("title")), &window);
    ASSERT_EQ(window.GetChildCount(), 1u);
    EXPECT_EQ(window.GetChild(0), label);
    EXPECT_EQ(label->GetParent(), &window);
    EXPECT_EQ(label->GetType(), kWindowKindText);
    EXPECT_EQ(label->GetName(), "title");
    EXPECT_EQ(label->GetId(), 7);
    EXPECT_EQ(label->GetX(), 150);  // centred on 200
    EXPECT_EQ(label->GetY(), 50);
    EXPECT_EQ(label->GetWidth(), 100);
    EXPECT_EQ(label->GetFont(), FindFont("test"));
    EXPECT_EQ(label->GetText(), u"OK");
    EXPECT_EQ(label->GetTextFlags(), kTextRight);
    EXPECT_FLOAT_EQ(label->GetColor().b, 1.0f);
    EXPECT_FLOAT_EQ(label->GetHoverColor().r, 1.0f);
    EXPECT_FLOAT_EQ(label->GetSelectedColor().b, 1.0f);
    EXPECT_FALSE(label->IsWrapped());  // a text style always gives its own wrapped flag
    EXPECT_TRUE(label->HasHoverCursor());
}

TEST_F(TextLabelTest, AFingerLabelShowsTheSpotHandWhileHovered) {
    LoadCursors();
    mLabel.SetHoverCursorFlag(true);
    mLabel.OnMouseEnter();
    EXPECT_EQ(CurrentCursor(), "handspot");
    EXPECT_TRUE(mLabel.IsHovered());
    mLabel.OnMouseLeave();
    EXPECT_EQ(CurrentCursor(), "default");
    mLabel.SetHoverCursorFlag(false);
    mLabel.OnMouseEnter();
    EXPECT_EQ(CurrentCursor(), "default");
}

TEST_F(TextLabelTest, AClonedLabelKeepsItsValuesAndNoTree) {
    TMyWindow parent;
    auto* label = new TSimpleTextImage();
    parent.AddChild(std::unique_ptr<TMyWindow>(label));
    label->SetFontPointer(mFont.get());
    label->SetTextKey("Ok");
    label->SetTextFlags(kTextRight);
    label->SetSelected(true);
    label->SetRect(4, 5, 60, 20);
    std::unique_ptr<TMyWindow> twin = label->Clone();
    auto* copy = dynamic_cast<TSimpleTextImage*>(twin.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetFont(), mFont.get());
    EXPECT_EQ(copy->GetText(), u"OK");
    EXPECT_EQ(copy->GetTextKey(), "Ok");
    EXPECT_EQ(copy->GetTextFlags(), kTextRight);
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(copy->GetX(), 4);
    EXPECT_EQ(copy->GetWidth(), 60);
}

}  // namespace

// A description's colour may hold components far above 1 ("92.58.-6.255" reads its third
// one as 4294967290 / 255): each byte is the truncated value's low 8 bits, and one beyond
// the 32-bit range saturates instead of leaving the conversion undefined.
TEST_F(TextLabelTest, ColourComponentsFarOutOfRangeMakeDefinedBytes) {
    const struct {
        float red;
        uint32_t packed;
    } cases[] = {
        {1.0f, 0xFFFF0000u},
        {2.0f, 0xFFFE0000u},         // 510: its low 8 bits
        {16843009.0f, 0xFFFF0000u},  // beyond the 32-bit range: 2147483647
        {-16843009.0f, 0xFF000000u},
    };
    for (const auto& c : cases) {
        mFont->lines.clear();
        Label(0, 0, 100, 30, "a").SetColor(TColor4f{c.red, 0.0f, 0.0f, 1.0f});
        mLabel.Draw();
        ASSERT_EQ(mFont->lines.size(), 1u) << c.red;
        EXPECT_EQ(mFont->lines[0].color, c.packed) << c.red;
    }
}
