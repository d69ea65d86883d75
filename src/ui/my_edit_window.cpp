/*
 * Edits one line of text by keys, typed characters and mouse, and draws it with its selection and
 * caret. OnKeyDown and OnTextInput both lead to HandleKey, which makes one change, cuts the text
 * to its limits, scrolls and lets the listener refuse the outcome. The methods share mText, the
 * caret index mCaret, the other end of the selection mAnchor (-1 for none) and mScroll, the index
 * of the first character shown. mCaption supplies the font for measuring and draws the pieces that
 * DrawSelf hands it.
 */
#include "ui/my_edit_window.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <utility>

#include "core/global_context.h"
#include "core/renderer.h"
#include "data/terminology.h"
#include "gfx/fonts/image_font.h"
#include "ui/simple_text_image.h"
#include "ui/ui_text_boxes.h"

namespace {

// These are the ASCII control codes, which SDL also uses as the key codes of these three keys.
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyDelete = 127;
// The text lies this far right of the box's left edge.
constexpr int32_t kTextIndent = 4;
// Room kept at the right end for the caret.
constexpr int32_t kCaretRoom = 8;
// The text holds one 16-bit unit per character, so that caret and selection can count units.
// Characters above this code would need two units, and a surrogate alone is not a character;
// IsTypeable turns both away.
constexpr int32_t kLastBmpCode = 0xFFFF;
constexpr int32_t kFirstSurrogate = 0xD800;
constexpr int32_t kLastSurrogate = 0xDFFF;

void FillColored(int32_t x, int32_t y, int32_t w, int32_t h, const TColor4f& color) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    // Callers pass window coordinates; the global draw offset is added here and nowhere else in
    // the edit's own fills.
    renderer->FillRect(x + gGlobalContext.drawOffsetX, y + gGlobalContext.drawOffsetY, w, h, rgba);
}

}  // namespace

TMyEditWindow::TMyEditWindow(TMyWindow* parent) : TMyWindow(parent), mCaption(std::make_unique<TSimpleTextImage>()) {
    mWidth = 300;
    mHeight = 100;
    mCaption->SetFont("default");
    mCaption->SetTextFlags(kTextLeft);
}

TMyEditWindow::~TMyEditWindow() = default;

void TMyEditWindow::SetupFromBox(const TUIEdit* box) {
    if (box == nullptr) return;
    mX = box->x;
    mY = box->y;
    mWidth = box->w;
    mHeight = box->h;
    mCaption->SetPosition(box->x, box->y);
    mCaption->SetFont(box->font);
    mCaption->SetSize(box->w, box->h);
    mCaption->SetTextFlags(box->flags);
    mCaption->SetColor(box->color);
    mId = box->id;
    mName = box->name;
    mHoverCursor = box->doFinger;
    mDrawFrame = box->drawOutline;
    // DrawSelf takes its colours from this table and sets the caption's colour for each piece, so
    // changing the caption's colour alone has no lasting effect.
    mColors[kEditBackColor] = box->backColor;
    mColors[kEditOutlineColor] = box->outlineColor;
    mColors[kEditTextColor] = box->color;
    mColors[kEditHiliteColor] = box->hiliteColor;
    mColors[kEditHiliteTextColor] = box->hiliteTextColor;
}

int32_t TMyEditWindow::TextWidth(size_t from, size_t to) const {
    ImageFont* font = mCaption->GetFont();
    // The range is from up to but not including to, cut at the end of the text. An empty range or
    // a missing font measures 0. Scrolling, mouse hits and drawing all measure through here, which
    // keeps them in step.
    to = std::min(to, mText.size());
    if (font == nullptr || from >= to) return 0;
    return font->MeasureStringW(mText.substr(from, to - from));
}

bool TMyEditWindow::IsTypeable(int32_t character) const {
    if (character <= 0 || character > kLastBmpCode) return false;
    if (character >= kFirstSurrogate && character <= kLastSurrogate) return false;
    ImageFont* font = mCaption->GetFont();
    // A width of at least 1 stands for a character the font can draw. Without a font nothing can
    // be typed.
    return font != nullptr && font->MeasureStringW(std::u16string(1, static_cast<char16_t>(character))) >= 1;
}

bool TMyEditWindow::IsWordChar(int32_t c) const {
    // Only ASCII letters, digits and the underscore count, so an accented letter ends a word for
    // SelectWord.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void TMyEditWindow::DeleteSelection() {
    // Works in either direction: anchor 7 and caret 3 remove four characters and leave the caret
    // at 3. A selection must exist, since an anchor of -1 would become the start of the range.
    const int32_t start = std::min(mAnchor, mCaret);
    const int32_t end = std::max(mAnchor, mCaret);
    mText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    mCaret = start;
    mAnchor = -1;
}

// One branch makes the change, then the common end cuts, clamps, scrolls and validates. The copies
// taken first serve both to restore a refused change and to fill the undo step. In the branches,
// clear drops the selection afterwards and record stores the copies as the new undo step.
void TMyEditWindow::HandleKey(int32_t key, int32_t character) {
    const std::u16string before = mText;
    const int32_t caretBefore = mCaret;
    const int32_t anchorBefore = mAnchor;
    bool clear = true;
    bool record = false;
    const bool selection = mAnchor != -1 && mAnchor != mCaret;
    const auto length = [this] { return static_cast<int32_t>(mText.size()); };

    if (character == kEditUndoCharacter) {
        // Swapping instead of copying makes a second undo bring the undone text back. The
        // selection swapped in is kept because clear is off.
        std::swap(mText, mUndoText);
        std::swap(mCaret, mUndoCaret);
        std::swap(mAnchor, mUndoAnchor);
        mLastEditPosition = -1;
        clear = false;
    } else if (key == kKeyBackspace || key == kKeyDelete) {
        if (!mText.empty() && selection) {
            DeleteSelection();
            record = true;
        } else if (!mText.empty() && key == kKeyBackspace && mCaret > 0) {
            mText.erase(static_cast<size_t>(mCaret - 1), 1);
            --mCaret;
            mAnchor = -1;
            // A run of backspaces shares one undo step: at caret 5 the last position becomes 3,
            // and the next one at caret 4 matches 3 + 1, so it is not recorded.
            record = caretBefore != mLastEditPosition + 1;
            mLastEditPosition = caretBefore - 2;
        } else if (!mText.empty() && key == kKeyDelete && mCaret < length()) {
            mText.erase(static_cast<size_t>(mCaret), 1);
            // Delete leaves the caret in place, so a run of deletes goes on while the caret equals
            // the last position.
            record = caretBefore != mLastEditPosition;
            mLastEditPosition = caretBefore;
        }
    } else if (key == kKeyEnter) {
        // Enter changes no text, yet the steps after the branches still run, so the selection is
        // dropped and the text validated.
        if (mEditListener != nullptr) mEditListener->OnSubmit(mId, mText);
    } else if (key == SDLK_HOME) {
        mCaret = 0;
    } else if (key == SDLK_END) {
        mCaret = length();
    } else if (key == SDLK_RIGHT) {
        // With a selection the arrow only jumps to its end: from anchor 2 and caret 5, right goes
        // to 5 and left to 2. A step beyond the text is clamped further down.
        mCaret = selection ? std::max(mAnchor, mCaret) : mCaret + 1;
    } else if (key == SDLK_LEFT) {
        mCaret = selection ? std::min(mAnchor, mCaret) : mCaret - 1;
    } else if (!IsTypeable(character)) {
        // A key without a character (its character follows as text input), or one the
        // font cannot draw: the selection stays for what comes next.
        clear = false;
    } else if (mEditListener == nullptr || mEditListener->AcceptChar(mId, character)) {
        const char16_t code = static_cast<char16_t>(character);
        if (selection) {
            DeleteSelection();
            mText.insert(mText.begin() + mCaret, code);
            ++mCaret;
            record = true;
        } else {
            mText.insert(mText.begin() + mCaret, code);
            ++mCaret;
            // Typing at caret 5 stores 5, and the next character at caret 6 continues the run
            // without a new step. Undo thus takes back a whole run of typing.
            record = caretBefore != mLastEditPosition + 1;
            mLastEditPosition = caretBefore;
        }
        mAnchor = -1;
        // Steps of one stop as soon as the caret fits. The fast call below would move the text by
        // up to ten characters at once.
        UpdateScroll(false);
    } else {
        clear = false;
    }

    // Characters are cut from the end, wherever the new one went in: with a limit of 3, typing x
    // after the a of abc leaves axb. A negative limit means none.
    if (mMaxLength >= 0 && length() > mMaxLength) mText.resize(static_cast<size_t>(mMaxLength));
    if (mMaxWidth > 0) {
        while (!mText.empty() && TextWidth(0, mText.size()) > mMaxWidth) mText.pop_back();
    }
    mCaret = std::clamp(mCaret, 0, length());
    // A selection never reaches past a text that was cut.
    if (mAnchor > length()) mAnchor = length();
    // A caret that moved is shown at once and for a full blink period, so it can be followed while
    // it travels.
    if (mCaret != caretBefore) {
        mBlinkTimer = 0.0f;
        mCaretVisible = true;
    }
    UpdateScroll(true);
    if (clear || mAnchor == mCaret) mAnchor = -1;
    // Asked only after all cuts, so the listener judges the text as it would stay. A refusal
    // restores text, caret and selection and records no undo step.
    if (mEditListener != nullptr && !mEditListener->ValidateText(mId, mText)) {
        mText = before;
        mCaret = caretBefore;
        mAnchor = anchorBefore;
        UpdateScroll(true);
    } else if (record) {
        mUndoText = before;
        mUndoCaret = caretBefore;
        mUndoAnchor = anchorBefore;
    }
}

void TMyEditWindow::UpdateScroll(bool fast) {
    // The first loop moves the view back until the caret is not left of it: from scroll 12 to
    // caret 5, a fast step lands on 2 and single steps on 5. The second moves it forward until the
    // caret fits.
    const int32_t step = fast ? 10 : 1;
    const int32_t length = static_cast<int32_t>(mText.size());
    while (mCaret < mScroll) mScroll = std::max(mScroll - step, 0);
    // With a width of 8 or less no caret position would fit, and the loop below would run on to
    // the last character.
    if (mWidth <= kCaretRoom) return;
    while (TextWidth(0, static_cast<size_t>(mCaret)) - TextWidth(0, static_cast<size_t>(mScroll)) >= mWidth - kCaretRoom &&
           mScroll < length - 1) {
        mScroll = std::min(mScroll + step, length - 1);
    }
}

int32_t TMyEditWindow::CharIndexAt(int32_t x, int32_t) const {
    int32_t index = 0;
    const size_t scroll = static_cast<size_t>(mScroll);
    for (size_t i = scroll; i < mText.size(); ++i) {
        const int32_t before = TextWidth(scroll, i);
        const int32_t after = TextWidth(scroll, i + 1);
        // The thresholds grow along the text, so the last one passed wins. With characters 10 wide
        // they lie at 10 and 20, and an x of 12 puts the caret after the first character shown.
        if (x >= (before + after) / 2 + 5) index = static_cast<int32_t>(i) + 1;
    }
    return index;
}

void TMyEditWindow::SelectWord() {
    const int32_t length = static_cast<int32_t>(mText.size());
    if (mCaret >= length) return;
    int32_t start = mCaret;
    while (start > 0 && IsWordChar(mText[static_cast<size_t>(start - 1)])) --start;
    int32_t end = mCaret;
    while (end < length && IsWordChar(mText[static_cast<size_t>(end)])) ++end;
    mAnchor = start;
    // One character after the word is taken as well: in "ab cd" with the caret at 1, the selection
    // runs from 0 to 3 and includes the space.
    mCaret = std::min(end + 1, length);
}

void TMyEditWindow::SetTextNarrow(const std::string& text, bool keepScroll) {
    SetTextWide(GetTerminology()->WidenWithLocale(text), keepScroll);
}

void TMyEditWindow::SetTextWide(const std::u16string& text, bool keepScroll) {
    mText = text;
    mCaret = static_cast<int32_t>(mText.size());
    // The whole text is selected, so the next typed character replaces it. Length limits,
    // validation and undo are not involved here.
    mAnchor = 0;
    // When set, the view goes back to the start of the text; otherwise it follows the caret to the
    // end.
    if (keepScroll) {
        mScroll = 0;
    } else {
        UpdateScroll(true);
    }
}

bool TMyEditWindow::OnKeyDown(const TWindowKeyEvent& key) {
    // A key the listener refuses still counts as handled, so true is returned for it too.
    if (mEditListener != nullptr && !mEditListener->AcceptKey(mId, key.key)) return true;
    // Ctrl+Z comes as a key with the control modifier, not as a character.
    if (key.key == SDLK_z && (key.modifiers & KMOD_CTRL) != 0) {
        HandleKey(0, kEditUndoCharacter);
    } else {
        // The character is 0, so a letter key changes nothing here; its character comes through
        // OnTextInput.
        HandleKey(key.key, 0);
    }
    return true;
}

void TMyEditWindow::OnTextInput(int32_t character) {
    if (mEditListener == nullptr || mEditListener->AcceptChar(mId, character)) HandleKey(0, character);
}

void TMyEditWindow::OnMouseDown(const TWindowMouseEvent& event) {
    TMyWindow::OnMouseDown(event);
    mAnchor = -1;
    mCaret = CharIndexAt(event.x, event.y);
    UpdateScroll(false);
}

void TMyEditWindow::OnMouseDrag(const TWindowMouseEvent& event) {
    // The first drag fixes the anchor where the press put the caret; later ones move only the
    // caret, so the selection can grow either way.
    if (mAnchor == -1) mAnchor = mCaret;
    mCaret = CharIndexAt(event.x, event.y);
    UpdateScroll(false);
}

void TMyEditWindow::OnMouseUp(const TWindowMouseEvent& event) {
    if (mListener != nullptr) mListener->OnMouseUp(this, event);
    if ((mPropagation & kPassMouseUp) != 0 && GetParent() != nullptr) GetParent()->OnMouseUp(event);
    // A drag that ended where it began selects nothing.
    if (mAnchor == mCaret) mAnchor = -1;
}

void TMyEditWindow::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    SelectWindowCursor("text");
}

void TMyEditWindow::OnMouseLeave() {
    TMyWindow::OnMouseLeave();
    SelectDefaultWindowCursor();
}

bool TMyEditWindow::Update(float seconds) {
    TMyWindow::Update(seconds);
    mBlinkTimer += seconds;
    if (mBlinkTimer >= mBlinkPeriod) {
        mBlinkTimer = 0.0f;
        mCaretVisible = !mCaretVisible;
    }
    return false;
}

void TMyEditWindow::DrawSelf() {
    const int32_t x0 = GetX() + mDrawOriginX;
    const int32_t y0 = GetY() + mDrawOriginY;
    // The shown text from the scroll position, cut where a selection starts and ends: the
    // selected part on the highlight colour in the highlighted text's colour, so that a
    // player sees what the next character will replace.
    const size_t shown = std::min(static_cast<size_t>(std::max(mScroll, 0)), mText.size());
    // With no selection both marks stay at shown, which leaves the first two pieces empty and the
    // third with all the text. With scroll 2 and a selection from 1 to 5 the marks become 2 and 5,
    // so the hidden part is not drawn.
    size_t selectionStart = shown;
    size_t selectionEnd = shown;
    if (mAnchor != -1 && mAnchor != mCaret) {
        selectionStart = std::clamp(static_cast<size_t>(std::max(std::min(mAnchor, mCaret), 0)), shown, mText.size());
        selectionEnd = std::clamp(static_cast<size_t>(std::max(std::max(mAnchor, mCaret), 0)), shown, mText.size());
    }
    const int32_t selectionLeft = TextWidth(shown, selectionStart);
    // The highlight is cut at the window's right edge, while the text behind it is not shortened
    // here.
    const int32_t selectionRight = std::min(TextWidth(shown, selectionEnd), mWidth - kTextIndent);
    if (selectionRight > selectionLeft && y0 + 5 > 0) {
        FillColored(x0 + kTextIndent + selectionLeft, y0 + 5, selectionRight - selectionLeft, mHeight - 10,
                    mColors[kEditHiliteColor]);
    }
    // The caption keeps the rectangle the box gave it; the text lies 4 pixels in.
    const auto drawPart = [&](size_t from, size_t to, int32_t offset, const TColor4f& color) {
        if (from >= to) return;
        mCaption->SetTextW(mText.substr(from, to - from));
        mCaption->SetColor(color);
        // The offset goes into the draw origin, so each piece lands beside the one before it
        // without moving the caption itself.
        mCaption->SetDrawOrigin(mDrawOriginX + kTextIndent + offset, mDrawOriginY);
        mCaption->SetAlpha(GetParentAlpha() * mAlpha);
        mCaption->DrawSelf();
    };
    const auto drawText = [&] {
        drawPart(shown, selectionStart, 0, mColors[kEditTextColor]);
        drawPart(selectionStart, selectionEnd, selectionLeft, mColors[kEditHiliteTextColor]);
        drawPart(selectionEnd, mText.size(), TextWidth(shown, selectionEnd), mColors[kEditTextColor]);
    };
    drawText();
    if (mCaretVisible) {
        const int32_t offset = TextWidth(0, static_cast<size_t>(mCaret)) - TextWidth(0, static_cast<size_t>(mScroll));
        // Keeps the caret inside the box even when the scroll position has not caught up: a width
        // of 300 allows 0 to 292, before the indent is added.
        const int32_t cx = std::max(0, std::min(offset, mWidth - kCaretRoom));
        if (y0 + 5 > 0) FillColored(x0 + cx + kTextIndent, y0 + 5, 1, mHeight - 10, mColors[kEditOutlineColor]);
    }
    // Once more over the caret.
    drawText();
    if (!mDrawFrame) return;
    const TColor4f& frame = mColors[kEditOutlineColor];
    if (y0 > 0) FillColored(x0, y0, mWidth, 1, frame);
    // The bottom line is tested by its own row, so it is still drawn when the top of the box lies
    // above the screen.
    if (y0 + mHeight > 0) FillColored(x0, y0 + mHeight, mWidth, 1, frame);
    if (y0 > 0) FillColored(x0, y0, 1, mHeight, frame);
    if (y0 > 0) FillColored(x0 + mWidth, y0, 1, mHeight, frame);
}

TMyEditWindow* CreateEditFromBox(const TUIEdit* box, TMyWindow* parent) {
    auto* edit = new TMyEditWindow(parent);  // without a parent the caller owns it
    // A null box leaves the constructor's 300 x 100 size and default font.
    edit->SetupFromBox(box);
    return edit;
}
