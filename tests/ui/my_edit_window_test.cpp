/*
 * Drives TMyEditWindow through its input handlers for characters, keys and the mouse, and compares
 * text, caret and selection anchor after each step. The fixture builds one edit box from an XML
 * description, with a test font that advances 10 pixels per character, so positions can be worked
 * out by hand. A listener can refuse keys, characters or whole texts. Steps within a test build on
 * each other, since text, selection, undo step and scroll stay in the box.
 */
#include "ui/my_edit_window.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "ui/control_fixture.h"
#include "ui/simple_text_image.h"
#include "ui/ui_text_boxes.h"
#include "ui/window_probe.h"

namespace {

using controltest::ControlTest;

class TEditLog : public TMyEditListener {
public:
    explicit TEditLog(TCallLog* log) : mLog(log) {}
    // Each UTF-16 unit is narrowed to one char, which is exact for ASCII; the submitted text here
    // is "c".
    void OnSubmit(int32_t id, const std::u16string& text) override {
        mLog->push_back("submit " + std::to_string(id) + " " + std::string(text.begin(), text.end()));
    }
    bool AcceptKey(int32_t, int32_t key) override { return key != refusedKey; }
    // Records the character before judging it, so refused ones are in chars too. That lets a test
    // see how often the box asks about each.
    bool AcceptChar(int32_t, int32_t character) override {
        chars.push_back(character);
        return character != refusedChar;
    }
    // Judges the whole text an edit would produce, not the character typed: "1" typed over a
    // selected "ab" arrives here as "1".
    bool ValidateText(int32_t, const std::u16string& text) override {
        return !refuseDigits || text.find_first_of(u"0123456789") == std::u16string::npos;
    }

    // -1 matches none of the keys or characters the tests send, so nothing is refused until a test
    // sets these.
    int32_t refusedKey = -1;
    int32_t refusedChar = -1;
    bool refuseDigits = false;
    std::vector<int32_t> chars;

private:
    TCallLog* mLog;
};

class EditBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        mHolder = Holder(
            "<d><object name=\"name\" type=\"edit\" id=\"6\" x=\"10\" y=\"10\" w=\"60\" h=\"30\" font=\"test\""
            " flags=\"-1\" color=\"0.0.255.255\" outlinecolor=\"255.0.0.255\" backcolor=\"1.2.3.4\""
            " hilitecolor=\"5.6.7.8\" hilitetextcolor=\"9.10.11.12\" text=\"Ok\"/></d>");
        mEdit.reset(CreateEditFromBox(dynamic_cast<const TUIEdit*>(mHolder->GetBox(0)), nullptr));
        // Lifts the limit, which is 10 in a new edit window; the scrolling test types 20
        // characters.
        mEdit->SetMaxLength(-1);
    }
    // Sends one UTF-16 unit at a time, so it suits text without surrogate pairs. Code points above
    // 0xFFFF go to OnTextInput directly.
    void Type(const std::u16string& text) {
        for (char16_t c : text) mEdit->OnTextInput(c);
    }
    // Also checks that the box takes the key. It has to do so even when the key changes nothing,
    // such as Left at 0, or is refused by the listener.
    void Key(int32_t key, int32_t modifiers = 0) { EXPECT_TRUE(mEdit->OnKeyDown(TWindowKeyEvent{key, modifiers})); }
    void Undo() { Key(SDLK_z, KMOD_LCTRL); }
    // An anchor of -1 means no selection; otherwise the selection runs between anchor and caret,
    // so caret 4 with anchor 0 is all of "name".
    void Expect(const std::u16string& text, int32_t caret, int32_t anchor) {
        EXPECT_EQ(mEdit->GetText(), text);
        EXPECT_EQ(mEdit->GetCaret(), caret);
        EXPECT_EQ(mEdit->GetAnchor(), anchor);
    }
    // x counts from the left edge of the box, not of the screen: 15 lands after the first
    // character although the box starts at 10.
    static TWindowMouseEvent At(int32_t x) { return controltest::MouseAt(x); }

    std::unique_ptr<TUIInfoHolder> mHolder;
    std::unique_ptr<TMyEditWindow> mEdit;
    TCallLog mLog;
    TEditLog mEditLog{&mLog};
};

TEST_F(EditBoxTest, KeysMoveTheCaretAndEditTheText) {
    struct TCase {
        const char* name;
        std::u16string start;  // set as the whole selection, then the caret is placed
        int32_t caret;
        std::vector<int32_t> keys;
        std::u16string text;
        int32_t wantCaret, wantAnchor;
    };
    const TCase cases[] = {
        {"backspace at 0", u"ab", 0, {SDLK_BACKSPACE}, u"ab", 0, -1},
        {"backspace", u"abc", 2, {SDLK_BACKSPACE}, u"ac", 1, -1},
        {"delete at the end", u"ab", 2, {SDLK_DELETE}, u"ab", 2, -1},
        {"delete", u"abc", 0, {SDLK_DELETE}, u"bc", 0, -1},
        {"right at the end", u"ab", 2, {SDLK_RIGHT}, u"ab", 2, -1},
        {"left at 0", u"ab", 0, {SDLK_LEFT}, u"ab", 0, -1},
        {"home and end", u"abc", 1, {SDLK_END, SDLK_LEFT, SDLK_HOME, SDLK_RIGHT}, u"abc", 1, -1},
        {"a letter key alone types nothing", u"ab", 1, {SDLK_a}, u"ab", 1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        mEdit->SetTextWide(c.start, true);
        // The press also drops the selection that SetTextWide made; without it the first key would
        // act on the whole text instead of at the caret.
        mEdit->OnMouseDown(At(c.caret * 10 + 5));  // between two thresholds
        ASSERT_EQ(mEdit->GetCaret(), c.caret);
        for (int32_t key : c.keys) Key(key);
        Expect(c.text, c.wantCaret, c.wantAnchor);
    }
}

TEST_F(EditBoxTest, ASelectionIsReplacedOrDeletedAsAWholeAndArrowsGoToItsEnds) {
    mEdit->SetTextWide(u"name", false);
    Expect(u"name", 4, 0);
    Type(u"x");
    Expect(u"x", 1, -1);
    mEdit->SetTextWide(u"abcd", false);
    // With a selection an arrow does not step by one character but drops the selection and goes to
    // its end on that side: 0 for Left, 4 for Right.
    Key(SDLK_LEFT);
    Expect(u"abcd", 0, -1);
    mEdit->SetTextWide(u"abcd", false);
    Key(SDLK_RIGHT);
    Expect(u"abcd", 4, -1);
    // A drag from the middle to the end selects that part.
    mEdit->OnMouseDown(At(20));
    mEdit->OnMouseDrag(At(100));
    mEdit->OnMouseUp(At(0));
    Expect(u"abcd", 4, 2);
    Key(SDLK_BACKSPACE);
    Expect(u"ab", 2, -1);
    // A click without a drag leaves no selection.
    mEdit->OnMouseDown(At(10));
    mEdit->OnMouseUp(At(0));
    Expect(u"ab", 1, -1);
}

TEST_F(EditBoxTest, RunsOfTypingOrBackspacesAreOneUndoStepAndUndoingTwiceRedoes) {
    Type(u"abc");
    Undo();
    Expect(u"", 0, -1);
    // There is a single undo step, and undoing swaps it with the present text, so a second undo
    // brings "abc" back with its caret.
    Undo();
    Expect(u"abc", 3, -1);

    mEdit->SetTextWide(u"", true);
    Type(u"abc");
    Key(SDLK_HOME);
    Type(u"x");  // not after the last typed character: a step of its own
    Undo();
    Expect(u"abc", 0, -1);

    mEdit->SetTextWide(u"abcd", false);
    // A press right of the text puts the caret at 4 with no selection, so the two backspaces
    // remove "d" and "c" one by one and a single undo restores both.
    mEdit->OnMouseDown(At(100));
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Undo();
    Expect(u"abcd", 4, -1);

    // A replaced selection is its own step, and undoing brings the selection back.
    mEdit->SetTextWide(u"name", false);
    Type(u"z");
    Undo();
    Expect(u"name", 4, 0);
}

TEST_F(EditBoxTest, LimitsCutTheTextFromTheEnd) {
    TMyEditWindow fresh;
    EXPECT_EQ(fresh.GetMaxLength(), 10);
    EXPECT_EQ(fresh.GetWidth(), 300);
    EXPECT_EQ(fresh.GetHeight(), 100);
    EXPECT_EQ(fresh.GetCaption()->GetTextFlags(), kTextLeft);
    mEdit->SetMaxLength(10);
    Type(u"abcdefghijk");
    Expect(u"abcdefghij", 10, -1);
    mEdit->SetTextWide(u"", true);
    mEdit->SetMaxLength(-1);
    // Characters are 10 wide: "ab" takes 20 and fits in 25, "abc" would take 30. The length limit
    // was lifted just before, so the width alone does the cutting.
    mEdit->SetMaxWidth(25);
    Type(u"abc");
    Expect(u"ab", 2, -1);
}

TEST_F(EditBoxTest, ARefusedEditLeavesTextCaretAndSelectionAsBefore) {
    mEdit->SetEditListener(&mEditLog);
    mEditLog.refuseDigits = true;
    mEdit->SetTextWide(u"ab", false);
    Type(u"1");
    Expect(u"ab", 2, 0);
    Type(u"c");
    Expect(u"c", 1, -1);
    // Refused characters and keys change nothing; a refused key is still taken.
    mEditLog.refusedChar = 'd';
    Type(u"d");
    mEditLog.refusedKey = SDLK_BACKSPACE;
    Key(SDLK_BACKSPACE);
    Expect(u"c", 1, -1);
    Key(SDLK_RETURN);
    EXPECT_EQ(mLog, (TCallLog{"submit 6 c"}));
    Expect(u"c", 1, -1);
}

TEST_F(EditBoxTest, CharactersArriveAsWholeCodePointsAndOnlyDrawableOnesAreTyped) {
    mEdit->SetEditListener(&mEditLog);
    // Characters the box cannot draw are dropped after the first question to the hook, so they
    // appear once in chars and the typed ones twice. They do not break the run either: one undo
    // removes all three typed characters.
    for (int32_t code : {0xE9, 0x416, 0x1F600, 0xD83D, -23, 0x4E2D, int32_t{'b'}}) mEdit->OnTextInput(code);
    EXPECT_EQ(mEdit->GetText(), u"\u00E9\u0416b");
    // The hook hears each code point as it came, once before the edit and once in it.
    EXPECT_EQ(mEditLog.chars, (std::vector<int32_t>{0xE9, 0xE9, 0x416, 0x416, 0x1F600, 0xD83D, -23, 0x4E2D, 'b', 'b'}));
    Undo();
    EXPECT_EQ(mEdit->GetText(), u"");
}

TEST_F(EditBoxTest, ALongTextScrollsByOneWhileTypingAndByTenOnKeys) {
    // 60 wide: the caret keeps 8 pixels, so five characters of 10 show before it.
    Type(u"abcdefghijklmnopqrst");
    // 60 - 8 leaves 52 pixels, room for five characters, so with the caret at 20 the first one
    // shown is 20 - 5 = 15.
    EXPECT_EQ(mEdit->GetScroll(), 15);
    Key(SDLK_HOME);
    EXPECT_EQ(mEdit->GetScroll(), 0);
    Key(SDLK_END);
    EXPECT_EQ(mEdit->GetScroll(), 19);  // ten at a time, never past the last character
    // A click left of the first shown character's middle is the start of the text.
    EXPECT_EQ(mEdit->CharIndexAt(0, 0), 0);
    // The first character shown is number 19. A point right of its middle falls behind it, at 20,
    // the end of the text.
    EXPECT_EQ(mEdit->CharIndexAt(10, 0), 20);
}

TEST_F(EditBoxTest, TheCaretBlinksAndShowsAtOnceWhenAKeyMovesIt) {
    EXPECT_TRUE(mEdit->IsCaretVisible());
    EXPECT_FALSE(mEdit->Update(0.5f));
    EXPECT_TRUE(mEdit->IsCaretVisible());
    mEdit->Update(0.5f);
    EXPECT_FALSE(mEdit->IsCaretVisible());
    mEdit->Update(1.0f);
    EXPECT_TRUE(mEdit->IsCaretVisible());
    // Hides the caret again, so that only the typing can make it visible in the next check.
    mEdit->Update(1.0f);
    Type(u"a");
    EXPECT_TRUE(mEdit->IsCaretVisible());
}

TEST_F(EditBoxTest, TheTextCaretAndFrameLandOnTheirPixels) {
    mEdit->SetTextWide(u"a", true);
    // Drops the selection left by SetTextWide, so the letter is drawn in the plain text colour.
    Key(SDLK_END);
    BeginTarget(90, 60, 0xFF000000);
    mEdit->Draw();
    const auto pixels = ReadTarget();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * TargetW() + x)]; };
    EXPECT_EQ(at(10, 10), 0xFFFF0000u);  // the frame
    EXPECT_EQ(at(70, 20), 0xFFFF0000u);
    EXPECT_EQ(at(40, 40), 0xFFFF0000u);
    EXPECT_EQ(at(11, 11), 0xFF000000u);
    // The caret after "a": 10 + 10 + 4, from 5 below the top to 5 above the bottom.
    EXPECT_EQ(at(24, 15), 0xFFFF0000u);
    EXPECT_EQ(at(24, 34), 0xFFFF0000u);
    EXPECT_EQ(at(24, 35), 0xFF000000u);
    // The letter, blue, 4 pixels in; its glyph spans the baseline 24 down less the ascent.
    EXPECT_EQ(at(14, 20), 0xFF0000FFu);
    EXPECT_EQ(at(21, 20), 0xFF0000FFu);
    EXPECT_EQ(at(13, 20), 0xFF000000u);
}

TEST_F(EditBoxTest, ASelectionShowsOnTheHighlightInTheHighlightedTextsColour) {
    const auto holder = Holder(
        "<d><object name=\"name\" type=\"edit\" x=\"10\" y=\"10\" w=\"80\" h=\"30\" font=\"test\" flags=\"-1\""
        " color=\"0.0.255.255\" outlinecolor=\"255.0.0.255\" hilitecolor=\"0.255.0.255\""
        " hilitetextcolor=\"255.255.0.255\"/></d>");
    std::unique_ptr<TMyEditWindow> edit(CreateEditFromBox(dynamic_cast<const TUIEdit*>(holder->GetBox(0)), nullptr));
    edit->SetDrawFrame(false);
    const auto draw = [&] {
        BeginTarget(100, 60, 0xFF000000);
        edit->Draw();
        return ReadTarget();
    };
    // Glyphs 8 wide, 10 apart, from x 14; row 20 crosses every glyph and the gaps between.
    const auto row = [&](const std::vector<uint32_t>& pixels, int x) { return pixels[static_cast<size_t>(20 * TargetW() + x)]; };
    // The caret stands at 14 + 10 * caret, so 44 behind "c" and 34 behind "b". The samples taken
    // with the caret there leave out that column.
    constexpr uint32_t kBlack = 0xFF000000u, kText = 0xFF0000FFu, kHilite = 0xFF00FF00u, kHiliteText = 0xFFFFFF00u;

    // A name put in is all selected, so the first letter typed replaces it.
    edit->SetTextWide(u"abc", true);
    auto pixels = draw();
    for (int x : {14, 24, 34}) EXPECT_EQ(row(pixels, x), kHiliteText) << x;
    for (int x : {22, 32, 42}) EXPECT_EQ(row(pixels, x), kHilite) << x;
    EXPECT_EQ(row(pixels, 12), kBlack);
    EXPECT_EQ(row(pixels, 46), kBlack);

    // Dragged over the middle letter only.
    edit->OnMouseDown(At(12));
    edit->OnMouseDrag(At(22));
    ASSERT_EQ(edit->GetAnchor(), 1);
    ASSERT_EQ(edit->GetCaret(), 2);
    pixels = draw();
    EXPECT_EQ(row(pixels, 14), kText);
    EXPECT_EQ(row(pixels, 22), kBlack);
    EXPECT_EQ(row(pixels, 26), kHiliteText);
    EXPECT_EQ(row(pixels, 32), kHilite);
    EXPECT_EQ(row(pixels, 36), kText);

    // Without a selection nothing is highlighted.
    edit->OnMouseUp(At(22));
    edit->OnKeyDown(TWindowKeyEvent{SDLK_END, 0});
    pixels = draw();
    EXPECT_EQ(row(pixels, 26), kText);
    EXPECT_EQ(row(pixels, 32), kBlack);
}

TEST_F(EditBoxTest, AnEditBoxTakesItsValuesFromItsBoxAndStartsEmpty) {
    // The description says text="Ok", which is not taken over.
    EXPECT_EQ(mEdit->GetText(), u"");
    EXPECT_EQ(mEdit->GetName(), "name");
    EXPECT_EQ(mEdit->GetId(), 6);
    EXPECT_EQ(mEdit->GetX(), 10);
    EXPECT_EQ(mEdit->GetWidth(), 60);
    EXPECT_EQ(mEdit->GetCaption()->GetX(), 10);
    EXPECT_EQ(mEdit->GetCaption()->GetWidth(), 60);
    EXPECT_EQ(mEdit->GetCaption()->GetFont(), FindFont("test"));
    EXPECT_TRUE(mEdit->IsDrawFrame());
    EXPECT_FLOAT_EQ(mEdit->GetColor(kEditBackColor).a, 4.0f / 255.0f);
    EXPECT_FLOAT_EQ(mEdit->GetColor(kEditOutlineColor).r, 1.0f);
    EXPECT_FLOAT_EQ(mEdit->GetColor(kEditTextColor).b, 1.0f);
    EXPECT_FLOAT_EQ(mEdit->GetColor(kEditHiliteColor).r, 5.0f / 255.0f);
    EXPECT_FLOAT_EQ(mEdit->GetColor(kEditHiliteTextColor).r, 9.0f / 255.0f);
}

TEST_F(EditBoxTest, AWordIsSelectedWithTheCharacterAfterIt) {
    mEdit->SetTextWide(u"ab cd_e f", true);
    mEdit->OnMouseDown(At(40));  // inside "cd_e"
    ASSERT_EQ(mEdit->GetCaret(), 4);
    // The word is "cd_e", indices 3 to 6, as the underscore counts as part of it. The space at 7
    // is taken too, so the caret ends at 8.
    mEdit->SelectWord();
    EXPECT_EQ(mEdit->GetAnchor(), 3);
    EXPECT_EQ(mEdit->GetCaret(), 8);
    Key(SDLK_END);
    mEdit->SelectWord();  // at the end: nothing
    EXPECT_EQ(mEdit->GetCaret(), 9);
    EXPECT_EQ(mEdit->GetAnchor(), -1);
}

TEST_F(EditBoxTest, TheTextCursorShowsWhileThePointerIsOverTheBox) {
    LoadCursors();
    mEdit->OnMouseEnter();
    EXPECT_EQ(CurrentCursor(), "text");
    mEdit->OnMouseLeave();
    EXPECT_EQ(CurrentCursor(), "default");
}

}  // namespace
