// Player selection and name entry: the list of at most six players, creating a player
// through the name entry, refusing a seventh and a name already used, deleting, and the
// characters a name may hold.
#include <gtest/gtest.h>

#include "screens/message_box_window.h"
#include "screens/screen_flow.h"
#include "screens/screens_fixture.h"
#include "screens/select_user_window.h"
#include "screens/user_name_window.h"
#include "ui/my_button.h"
#include "ui/my_edit_window.h"
#include "ui/simple_text_selected.h"

namespace {

using screenstest::ScreensTest;

// The dialogs' results, with the name the name entry held when it closed.
class TPlayerLog : public TFlyWindowListener {
public:
    // Copies what the tests need out of the closing window, because the window itself is gone by
    // the time they look at the log. Names are collected from name entries and the other two
    // values from the selection; a message box would add just its id and result.
    void OnClosed(TFlyWindow* window, int32_t id, int32_t result) override {
        ids.push_back(id);
        results.push_back(result);
        if (auto* entry = dynamic_cast<TUserNameWindow*>(window)) names.push_back(entry->GetEnteredName());
        if (auto* selection = dynamic_cast<TSelectUserWindow*>(window)) {
            changed = selection->IsChanged();
            selected = selection->GetSelectedIndex();
        }
    }
    std::vector<int32_t> ids;
    std::vector<int32_t> results;
    std::vector<std::string> names;
    bool changed = false;
    // -1 already means that no player is selected, so -2 shows that no selection has reported yet.
    int32_t selected = -2;
};

class PlayerWindowsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(mArt) << "the build stages the pictures and fonts before the screens' tests";
    }
    // Uses EXPECT because the fatal ASSERT macros need a function returning void. It can therefore
    // return null, and callers have to assert on the result before using it.
    TSelectUserWindow* OpenSelection() {
        ShowSelectUserWindow(&mLog);
        auto* window = dynamic_cast<TSelectUserWindow*>(TopWindow());
        EXPECT_NE(window, nullptr);
        if (window != nullptr) RunUntilShown(*window);
        return window;
    }
    // Sends one message per UTF-16 unit, which is one per character for the Latin and Cyrillic
    // letters used here.
    static void Type(const std::u16string& text) {
        for (char16_t c : text) controltest::Send(kMsgTextInput, c);
    }
    // "create" on the selection, the name typed over the default one, then OK.
    void CreatePlayer(TSelectUserWindow& selection, const std::u16string& name) {
        Click(selection, "create");
        auto* entry = dynamic_cast<TUserNameWindow*>(TopWindow());
        // A fatal failure leaves this helper but not the calling test, which carries on with its
        // next line.
        ASSERT_NE(entry, nullptr) << "no name entry opened";
        RunUntilShown(*entry);
        Type(name);
        Click(*entry, "ok");
        // Gives the entry time to fly out, so that afterwards the top window is either the
        // selection or the box that refuses the name.
        Run(90);
    }
    // The message key of the topmost message box, or "" when the top is no message box.
    std::string TopMessage() {
        auto* box = dynamic_cast<TMessageBoxWindow*>(TopWindow());
        return box != nullptr ? box->GetMessageKey() : "";
    }
    // Answers the topmost box with the button and lets it fly out.
    void Answer(const std::string& button) {
        auto* box = dynamic_cast<TFlyWindow*>(TopWindow());
        ASSERT_NE(box, nullptr);
        RunUntilShown(*box);
        Click(*box, button);
        Run(90);
    }
    // Keeps a row that does not exist ("<missing>") apart from one that exists but holds no player
    // (an empty text).
    static std::u16string RowText(TSelectUserWindow& window, int i) {
        return window.GetRow(i) != nullptr ? window.GetRow(i)->GetText() : u"<missing>";
    }
    // A missing button counts as disabled, so an expectation that it is enabled also proves that
    // it is there.
    static bool DeleteDisabled(TSelectUserWindow& window) {
        auto* button = dynamic_cast<TMyButton*>(window.FindChild("delete"));
        return button == nullptr || button->IsDisabled();
    }
    // Goes straight to the settings, past the dialog and its limit of six. The last name added
    // becomes the current player, so call SelectUser afterwards when another one should be.
    static void AddPlayers(std::initializer_list<const char*> names) {
        for (const char* name : names) GetSettings()->AddUser(name);
    }

    TPlayerLog mLog;
};

TEST_F(PlayerWindowsTest, TheNameEntryTakesLettersAndDigitsOfTheTwoAlphabetsOnly) {
    // The cases sit on the edges of the accepted ranges. 0x0410 to 0x042F are the Cyrillic
    // capitals and 0x0430 to 0x044F the small letters, with 0x040F and 0x0450 just outside. 0x0401
    // and 0x0451, the letter yo, lie apart from these ranges and are refused. In the same way '@'
    // and '[' enclose the Latin capitals, '`' and '{' the small letters, and '/' comes right
    // before '0'.
    const struct {
        int32_t character;
        bool accepted;
    } cases[] = {{'a', true},     {'z', true},     {'A', true},     {'Z', true},     {'0', true},     {'9', true},
                 {0x0410, true},  {0x042F, true},  {0x0430, true},  {0x044F, true},  {0x0401, false}, {0x0451, false},
                 {0x040F, false}, {0x0450, false}, {' ', false},    {'_', false},    {'.', false},    {'-', false},
                 {0x00E9, false}, {'`', false},    {'{', false},    {'@', false},    {'[', false},    {'/', false}};
    for (const auto& c : cases) EXPECT_EQ(IsUserNameCharacter(c.character), c.accepted) << c.character;
}

TEST_F(PlayerWindowsTest, TheFirstLetterReplacesTheDefaultNameAndOkWaitsForAName) {
    ShowUserNameWindow(&mLog);
    auto* entry = dynamic_cast<TUserNameWindow*>(TopWindow());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetId(), kUserNameWindowId);
    ASSERT_NE(entry->GetEdit(), nullptr);
    EXPECT_EQ(entry->GetEdit()->GetText(), u"Painter");
    EXPECT_EQ(entry->GetEdit()->GetMaxLength(), kUserNameMaxLength);
    RunUntilShown(*entry);
    // The default name is selected when the entry opens, so one letter replaces all of "Painter"
    // instead of being appended.
    Type(u"M");
    EXPECT_EQ(entry->GetEdit()->GetText(), u"M");
    // Refused characters change nothing.
    Type(u" \u0401\u0451!");
    EXPECT_EQ(entry->GetEdit()->GetText(), u"M");
    controltest::Send(kMsgKeyDown, 8);  // Backspace
    EXPECT_EQ(entry->GetEdit()->GetText(), u"");
    // With an empty field OK must do nothing; the updates that follow would be enough for the
    // entry to close and report if it did.
    Click(*entry, "ok");
    Run(90);
    EXPECT_TRUE(mLog.results.empty());
    EXPECT_EQ(TopWindow(), entry);
    // Stored as UTF-8: every letter comes back as typed.
    Type(u"\u041C\u0438\u0440a7");
    Click(*entry, "ok");
    Run(90);
    EXPECT_EQ(mLog.ids, (std::vector<int32_t>{kUserNameWindowId}));
    EXPECT_EQ(mLog.results, (std::vector<int32_t>{1}));
    // Three Cyrillic letters of two bytes each plus "a7" make eight bytes. The literal is split
    // because 'a' is a hex digit and would otherwise be read as part of "\x80".
    EXPECT_EQ(mLog.names, (std::vector<std::string>{"\xD0\x9C\xD0\xB8\xD1\x80" "a7"}));
    EXPECT_TRUE(Manager()->GetTopList().empty());
}

TEST_F(PlayerWindowsTest, CancelClosesTheNameEntryWithItsOwnId) {
    ShowUserNameWindow(&mLog);
    auto* entry = dynamic_cast<TUserNameWindow*>(TopWindow());
    ASSERT_NE(entry, nullptr);
    RunUntilShown(*entry);
    Click(*entry, "cancel");
    Run(90);
    EXPECT_EQ(mLog.results, (std::vector<int32_t>{2}));
}

TEST_F(PlayerWindowsTest, ANewPlayerBecomesCurrentAndSelected) {
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetId(), kSelectUserWindowId);
    // With no players there is nothing to select, which also keeps the delete button disabled.
    EXPECT_EQ(selection->GetSelectedIndex(), -1);
    EXPECT_TRUE(DeleteDisabled(*selection));
    CreatePlayer(*selection, u"Anna");
    CreatePlayer(*selection, u"\u041C\u0438\u0440");
    // Players are listed in the order they were created, so the second one has index 1, and both
    // the settings and the dialog must point at it.
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Anna", "\xD0\x9C\xD0\xB8\xD1\x80"}));
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 1);
    EXPECT_EQ(selection->GetSelectedIndex(), 1);
    EXPECT_TRUE(selection->IsChanged());
    EXPECT_FALSE(DeleteDisabled(*selection));
    EXPECT_EQ(RowText(*selection, 0), u"Anna");
    EXPECT_EQ(RowText(*selection, 1), u"\u041C\u0438\u0440");
    EXPECT_EQ(RowText(*selection, 2), u"");
    EXPECT_FALSE(selection->GetRow(0)->IsRowSelected());
    EXPECT_TRUE(selection->GetRow(1)->IsRowSelected());
    EXPECT_EQ(TopWindow(), selection);
}

TEST_F(PlayerWindowsTest, ANameThatDiffersOnlyInCaseIsRefused) {
    AddPlayers({"Anna"});
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    // The same letters with their case swapped count as the same name. The refusal comes once the
    // entry has closed, as a message box over the selection.
    CreatePlayer(*selection, u"aNNA");
    EXPECT_EQ(TopMessage(), "EnterCorrectName");
    Answer("ok");
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Anna"}));
    // A refused name must not mark the selection as changed, since the list is still the one it
    // opened with.
    EXPECT_FALSE(selection->IsChanged());
    EXPECT_EQ(TopWindow(), selection);
}

TEST_F(PlayerWindowsTest, SixPlayersFillTheListAndASeventhIsRefused) {
    AddPlayers({"A1", "A2", "A3", "A4", "A5", "A6"});
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    // The sixth and last added player is the current one, so the dialog opens with index 5
    // selected.
    EXPECT_EQ(selection->GetSelectedIndex(), 5);
    Click(*selection, "create");
    EXPECT_EQ(TopMessage(), "NoMorePlayersAvalible");
    // The limit is checked before the name entry opens, so nobody types a name that could not be
    // stored.
    EXPECT_EQ(dynamic_cast<TUserNameWindow*>(TopWindow()), nullptr);
    Answer("ok");
    EXPECT_EQ(PlayerNames().size(), 6u);
    EXPECT_EQ(RowText(*selection, 5), u"A6");
}

TEST_F(PlayerWindowsTest, AStoredListOfSevenShowsSixAndTakesNoMore) {
    AddPlayers({"A1", "A2", "A3", "A4", "A5", "A6", "A7"});
    // After seven additions the current player would be index 6, which has no row; the first one
    // is chosen so that the selection is visible.
    GetSettings()->SelectUser(0);
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    // Row i shows player i + 1: row 0 holds "A1" and row 5 holds "A6", while "A7" stays in the
    // settings without a row.
    for (int i = 0; i < kMaxPlayers; ++i) EXPECT_EQ(RowText(*selection, i), WidenBytes("A" + std::to_string(i + 1)));
    Click(*selection, "create");
    EXPECT_EQ(TopMessage(), "NoMorePlayersAvalible");
}

TEST_F(PlayerWindowsTest, DeletingTheLastPlayerLeavesNoSelection) {
    AddPlayers({"Anna"});
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetSelectedIndex(), 0);
    Click(*selection, "delete");
    EXPECT_EQ(TopMessage(), "DeleteWarning");
    // The warning carries id 1, and its answer decides whether the player is removed.
    EXPECT_EQ(TopWindow()->GetId(), 1);
    // Cancel is tried first, because it has to leave the player, the list and the changed flag as
    // they were for the second attempt.
    Answer("cancel");
    EXPECT_EQ(PlayerNames().size(), 1u);
    EXPECT_FALSE(selection->IsChanged());
    Click(*selection, "delete");
    Answer("ok");
    EXPECT_TRUE(PlayerNames().empty());
    // Without players the index falls back to -1, and the row has to lose both its text and its
    // highlight.
    EXPECT_EQ(selection->GetSelectedIndex(), -1);
    EXPECT_TRUE(selection->IsChanged());
    EXPECT_TRUE(DeleteDisabled(*selection));
    EXPECT_EQ(RowText(*selection, 0), u"");
    EXPECT_FALSE(selection->GetRow(0)->IsRowSelected());
}

TEST_F(PlayerWindowsTest, ARowClickMovesTheSelectionAndOkReportsIt) {
    AddPlayers({"Anna", "Boris", "Clara"});
    // Clara, added last, would be current and already selected; starting from Anna makes the click
    // on the third row a real move.
    GetSettings()->SelectUser(0);
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetSelectedIndex(), 0);
    // Row controls are numbered from 1 and indexes from 0, so "name3" is index 2. "name5" below is
    // index 4, past the three players.
    Click(*selection, "name3");
    EXPECT_EQ(selection->GetSelectedIndex(), 2);
    TSimpleTextSelected* row = selection->GetRow(2);
    EXPECT_TRUE(row->IsRowSelected());
    EXPECT_EQ(row->GetColor().r, row->GetRowSelectedColor().r);
    EXPECT_FALSE(selection->GetRow(0)->IsRowSelected());
    // An empty row changes nothing.
    Click(*selection, "name5");
    EXPECT_EQ(selection->GetSelectedIndex(), 2);
    Click(*selection, "ok");
    Run(90);
    EXPECT_EQ(mLog.ids, (std::vector<int32_t>{kSelectUserWindowId}));
    // OK reports 0 here, unlike the 1 of the message boxes and the name entry, so a listener must
    // not apply their codes to this dialog.
    EXPECT_EQ(mLog.results, (std::vector<int32_t>{0}));
    // Moving the selection already counts as a change, although no player was added or deleted.
    EXPECT_TRUE(mLog.changed);
    EXPECT_EQ(mLog.selected, 2);
    // The selection itself changes nobody: its caller makes the player current.
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 0);
}

TEST_F(PlayerWindowsTest, TheDialogsDrawTheirPanelsTextsAndRows) {
    // The wide name is added last on purpose of two checks: it is the widest text and, as the
    // newest player, also the selected row.
    AddPlayers({"Anna", "Boris", "WWWWWWWWWW"});
    TSelectUserWindow* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    const std::vector<uint32_t> list = DrawScreen("selectuser");
    // The widest name stays inside its row.
    TSimpleTextSelected* wide = selection->GetRow(2);
    EXPECT_LE(wide->GetDrawnWidth(), wide->GetWidth());
    // The selected row (the newest player's) is filled with its teal.
    TSimpleTextSelected* row = selection->GetRow(2);
    int32_t x = 0;
    int32_t y = 0;
    // Pixels are read in screen coordinates, so the row's position inside the dialog has to be
    // converted first.
    row->GetAbsolutePosition(x, y);
    EXPECT_EQ(PixelAt(list, x + 4, y + 4), 0xFF3FB5A8u);
    Click(*selection, "create");
    auto* entry = dynamic_cast<TUserNameWindow*>(TopWindow());
    ASSERT_NE(entry, nullptr);
    RunUntilShown(*entry);
    const std::vector<uint32_t> name = DrawScreen("username");
    // The paper of the panel shows in the middle of the screen.
    EXPECT_NE(PixelAt(name, 683, 300), PixelAt(list, 683, 300));
    // The default name shows selected: on the teal highlight, before any letter is typed.
    int32_t editX = 0;
    int32_t editY = 0;
    entry->GetEdit()->GetAbsolutePosition(editX, editY);
    EXPECT_EQ(PixelAt(name, editX + 6, editY + 7), 0xFF3FB5A8u);
    // A second sample near the lower edge shows that the highlight spans the height of the field,
    // not just its top.
    EXPECT_EQ(PixelAt(name, editX + 6, editY + entry->GetEdit()->GetHeight() - 7), 0xFF3FB5A8u);
    Click(*entry, "cancel");
    Run(90);
    Click(*selection, "delete");
    auto* box = dynamic_cast<TFlyWindow*>(TopWindow());
    ASSERT_NE(box, nullptr);
    RunUntilShown(*box);
    // The returned pixels are not compared; this step shows that the box with both buttons can be
    // drawn over the selection.
    DrawScreen("mbokcancel");
}

}  // namespace
