#pragma once
// TMyEditWindow: the one-line text entry (the player-name dialog uses it). The text has a
// caret and a selection anchor, scrolls sideways as measured in the caption's font, is cut
// to a length in characters and a width in pixels, keeps one undo step, and is drawn by a
// caption label the box owns, with the caret and an optional frame filled in over it. A
// selection shows on the highlight colour, its text in the highlighted text's colour.
//
// A TMyEditListener may refuse keys, characters and whole edits (a refused edit is rolled
// back: text, caret and selection as before) and hears Enter. Keys come from key-down
// messages; characters from text input, as whole code points. A character the font cannot
// draw is not typed: outside the 16-bit range the fonts hold, or without a glyph.
//
// Undo: characters typed one after another, or Backspaces one after another, form one
// step; every replaced or deleted selection is a step of its own. Undo swaps the text with
// the one kept, so undoing twice brings the edit back.

#include <cstdint>
#include <memory>
#include <string>

#include "data/xml.h"
#include "ui/window.h"

class TSimpleTextImage;
class TUIEdit;

// The character that undoes: Ctrl+Z as a control character.
constexpr int32_t kEditUndoCharacter = 26;

// The colours of an edit box, by their index.
enum : int32_t {
    kEditBackColor = 0,
    kEditOutlineColor = 1,  // also the caret
    kEditTextColor = 2,
    kEditHiliteColor = 3,
    kEditHiliteTextColor = 4,
    kEditColorCount = 5,
};

class TMyEditWindow : public TMyWindow {
public:
    // 300 x 100, empty, at most 10 characters, a caption in the "default" font set left.
    explicit TMyEditWindow(TMyWindow* parent = nullptr);
    ~TMyEditWindow() override;

    // Blinks the caret; never finishes.
    bool Update(float seconds) override;
    void DrawSelf() override;
    // Places the caret at the pointer and drops the selection.
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    // Selects from where the press was to the pointer.
    void OnMouseDrag(const TWindowMouseEvent& event) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // Takes every key that reaches it (true), unless the listener refuses it.
    bool OnKeyDown(const TWindowKeyEvent& key) override;
    // A code point.
    void OnTextInput(int32_t character) override;

    // One edit: a key code (the character 0), or a character (the key code 0).
    virtual void HandleKey(int32_t key, int32_t character);
    // Selects the word at the caret and the character after it.
    virtual void SelectWord();
    // Bytes widened with the terminology's locale, then as SetTextWide.
    virtual void SetTextNarrow(const std::string& text, bool keepScroll);
    // The whole text becomes the selection (the caret at its end), so that the next typed
    // character replaces it. keepScroll true scrolls back to the start.
    virtual void SetTextWide(const std::u16string& text, bool keepScroll);
    // Letters A to Z and a to z, digits and the underscore.
    virtual bool IsWordChar(int32_t character) const;
    // The caret index for a local x: after each character whose middle lies left of it.
    virtual int32_t CharIndexAt(int32_t x, int32_t y) const;
    // Scrolls so that the caret shows: by 10 characters (fast) or 1 at a time.
    virtual void UpdateScroll(bool fast);

    // The values of an edit box; the box's text is not used: the box starts empty.
    void SetupFromBox(const TUIEdit* box);

    void SetEditListener(TMyEditListener* listener) { mEditListener = listener; }
    TMyEditListener* GetEditListener() const { return mEditListener; }
    const std::u16string& GetText() const { return mText; }
    int32_t GetCaret() const { return mCaret; }
    int32_t GetAnchor() const { return mAnchor; }
    int32_t GetScroll() const { return mScroll; }
    bool IsCaretVisible() const { return mCaretVisible; }
    // -1: no limit.
    void SetMaxLength(int32_t characters) { mMaxLength = characters; }
    int32_t GetMaxLength() const { return mMaxLength; }
    // 0 or less: no limit.
    void SetMaxWidth(int32_t pixels) { mMaxWidth = pixels; }
    void SetDrawFrame(bool draw) { mDrawFrame = draw; }
    bool IsDrawFrame() const { return mDrawFrame; }
    const TColor4f& GetColor(int32_t index) const { return mColors[index]; }
    TSimpleTextImage* GetCaption() const { return mCaption.get(); }

protected:
    // The caption font's width of text[from, to); 0 without a font.
    int32_t TextWidth(size_t from, size_t to) const;
    // Whether the character can be typed: a 16-bit code the font draws with some width.
    bool IsTypeable(int32_t character) const;
    // Removes the selection [min, max) of caret and anchor; the caret goes to its start.
    void DeleteSelection();

    TColor4f mColors[kEditColorCount];
    std::u16string mText;
    TMyEditListener* mEditListener = nullptr;
    bool mCaretVisible = true;
    int32_t mCaret = 0;
    int32_t mAnchor = -1;
    float mBlinkTimer = 0.0f;
    float mBlinkPeriod = 1.0f;
    int32_t mScroll = 0;
    int32_t mMaxLength = 10;
    int32_t mMaxWidth = -1;
    std::u16string mUndoText;
    int32_t mUndoCaret = 0;
    int32_t mUndoAnchor = 0;
    int32_t mLastEditPosition = 0;
    bool mDrawFrame = true;
    std::unique_ptr<TSimpleTextImage> mCaption;
};

// An edit box of the box with that parent; the caller sets its listener.
TMyEditWindow* CreateEditFromBox(const TUIEdit* box, TMyWindow* parent);
