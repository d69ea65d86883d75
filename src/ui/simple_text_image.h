#pragma once
// TSimpleTextImage: a text label. It shows one text in a bitmap font inside its rectangle,
// aligned left, centred or right, either on one line centred vertically or broken into
// lines that fit the width, in its normal, hover or selected colour. The text is normally
// a terminology key, resolved again by UpdateLayout, so a new language file changes the
// screen; SetText shows a text as it stands until the next UpdateLayout.
//
// Buttons and edit boxes own a label as their caption and draw it themselves (it is not
// their child). Labels are the one kind of window copied by value (Clone): the copy shares
// the font, which the font registry owns.
//
// Line breaking (DrawWrapped, MeasureWrappedHeight): a line ends at the last blank that
// still fits, inside a word that alone is wider than the rectangle (a line holds at least
// one character), and always at a line feed; the blanks after a break do not start the
// next line. The first baseline lies the font's ascent less its ascent padding below the
// top, each next one a line spacing further down.

#include <cstdint>
#include <memory>
#include <string>

#include "data/xml.h"
#include "ui/window.h"

class ImageFont;
class TUIImageText;

// Text flags: the horizontal alignment of a label's text. Any other value sets it left.
enum : int32_t {
    kTextCentred = 0,
    kTextRight = 1,
    kTextLeft = -1,
};

class TSimpleTextImage : public TMyWindow {
public:
    // 300 x 30, no parent, no font, white in every state but the selected one.
    TSimpleTextImage();
    ~TSimpleTextImage() override;

    std::unique_ptr<TMyWindow> Clone() const override;
    int32_t GetType() const override { return kWindowKindText; }
    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // The text of the key from the terminology (the key itself when it has none).
    void UpdateLayout() override;

    // The values of an "imagetext" box (null: nothing).
    void SetupFromBox(const TUIImageText* box);
    // The registry's font of exactly that id; none when it has no such font, and then the
    // label draws nothing.
    void SetFont(const std::string& id);
    void SetFontPointer(ImageFont* font) { mFont = font; }
    ImageFont* GetFont() const { return mFont; }
    void SetTextKey(const std::string& key);
    // No key and no text.
    void ClearText();
    // Shows the bytes as they stand, each one a character, until the next UpdateLayout.
    void SetText(const std::string& text);
    // Shows the text as it stands, until the next UpdateLayout.
    void SetTextW(const std::u16string& text) { mText = text; }
    const std::string& GetTextKey() const { return mTextKey; }
    const std::u16string& GetText() const { return mText; }

    // Draws the text broken into lines inside the rectangle (x, y is its top-left corner),
    // each line aligned by the text flags; answers the height from the top to the bottom
    // of the last line. Nothing is drawn without a font.
    int32_t DrawWrapped(const TWindowRect& rect, const std::u16string& text, uint32_t color, int32_t alignment);
    // The height DrawWrapped would answer for that width, without drawing.
    int32_t MeasureWrappedHeight(int32_t width, const std::u16string& text);

    void SetColor(const TColor4f& color) { mColor = color; }
    void SetHoverColor(const TColor4f& color) { mHoverColor = color; }
    void SetSelectedColor(const TColor4f& color) { mSelectedColor = color; }
    const TColor4f& GetColor() const { return mColor; }
    const TColor4f& GetHoverColor() const { return mHoverColor; }
    const TColor4f& GetSelectedColor() const { return mSelectedColor; }
    void SetSelected(bool selected) { mSelected = selected; }
    bool IsSelected() const { return mSelected; }
    void SetTextFlags(int32_t flags) { mTextFlags = flags; }
    int32_t GetTextFlags() const { return mTextFlags; }
    void SetWrapped(bool wrapped) { mWrapped = wrapped; }
    bool IsWrapped() const { return mWrapped; }
    // A single line wider than the label is drawn in the label's font made smaller until it
    // fits (for names, which the player chooses); the smaller font is made once per text.
    void SetShrinkToFit(bool shrink) { mShrinkToFit = shrink; }
    bool IsShrinkToFit() const { return mShrinkToFit; }
    // The font the text is drawn in now, and the width it takes in it; null and 0 without
    // a font.
    ImageFont* GetDrawFont();
    int32_t GetDrawnWidth();

protected:
    TSimpleTextImage(const TSimpleTextImage& source, TCloneTag tag);

    // The colour the text is drawn in now, packed 0xAARRGGBB with the window's alphas.
    uint32_t CurrentPackedColor() const;

    ImageFont* mFont = nullptr;
    std::string mTextKey;
    std::u16string mText;
    TColor4f mColor{1.0f, 1.0f, 1.0f, 1.0f};
    TColor4f mHoverColor{1.0f, 1.0f, 1.0f, 1.0f};
    TColor4f mSelectedColor;
    bool mSelected = false;
    int32_t mTextFlags = kTextCentred;
    bool mWrapped = false;
    bool mShrinkToFit = false;

private:
    // The label's font scaled down for the text that does not fit, with what it was made for.
    struct TFittedFont {
        std::unique_ptr<ImageFont> font;
        ImageFont* from = nullptr;
        std::u16string text;
        int32_t width = 0;
    };
    // Breaks the text into lines for the width, drawing each one when draw is set;
    // answers the height to the bottom of the last line.
    int32_t LayOutLines(const TWindowRect& rect, const std::u16string& text, uint32_t color, int32_t alignment,
                        bool draw);

    TFittedFont mFitted;
};

// A label of the "imagetext" box, made the parent's child; without a parent the caller owns it.
TSimpleTextImage* CreateTextFromBox(const TUIImageText* box, TMyWindow* parent);
