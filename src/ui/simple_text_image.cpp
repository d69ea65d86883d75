/*
 * Lays out and draws one text in a bitmap font, either as a single aligned line or broken into
 * lines. A key is turned into text by UpdateLayout and kept in mText, which the measuring and
 * drawing methods read. DrawSelf picks the colour, then takes the wrapped path through LayOutLines
 * or the single-line path through GetDrawFont, which may supply a smaller font. LayOutLines does
 * both the measuring and the drawing of wrapped text, so the height used for centring always
 * matches the lines drawn.
 */
#include "ui/simple_text_image.h"

#include "data/saturate.h"
#include "data/string_utils.h"
#include "data/terminology.h"
#include "gfx/draw_params.h"
#include "gfx/fonts/font_registry.h"
#include "ui/ui_text_boxes.h"

namespace {

constexpr char16_t kBlank = u' ';
constexpr char16_t kLineFeed = u'\n';

// A description's colour component may lie far above 1: truncated, saturated at the ends of
// the 32-bit range (its low 8 bits make the byte).
int32_t ColorByte(float component) { return TruncToInt32(component * 255.0f); }

// The x of a line of that width in the rectangle, by the text flags.
int32_t AlignedX(int32_t left, int32_t boxWidth, int32_t lineWidth, int32_t alignment) {
    // With left 10, a box of 100 and a line of 40, centred gives 40 and right gives 70. A line
    // wider than the box makes the difference negative: centred, a line of 120 starts at 0 and
    // sticks out by 10 on both sides.
    if (alignment == kTextCentred) return left + (boxWidth - lineWidth) / 2;
    if (alignment == kTextRight) return left + boxWidth - lineWidth;
    return left;
}

}  // namespace

TSimpleTextImage::TSimpleTextImage() {
    mWidth = 300;
    mHeight = 30;
}

// The fitted font is left out because it has a single owner; the copy makes its own when it first
// needs one.
TSimpleTextImage::TSimpleTextImage(const TSimpleTextImage& source, TCloneTag tag)
    : TMyWindow(source, tag),
      mFont(source.mFont),
      mTextKey(source.mTextKey),
      mText(source.mText),
      mColor(source.mColor),
      mHoverColor(source.mHoverColor),
      mSelectedColor(source.mSelectedColor),
      mSelected(source.mSelected),
      mTextFlags(source.mTextFlags),
      mWrapped(source.mWrapped),
      mShrinkToFit(source.mShrinkToFit) {}

TSimpleTextImage::~TSimpleTextImage() = default;

std::unique_ptr<TMyWindow> TSimpleTextImage::Clone() const {
    return std::unique_ptr<TMyWindow>(new TSimpleTextImage(*this, TCloneTag{}));
}

void TSimpleTextImage::SetupFromBox(const TUIImageText* box) {
    if (box == nullptr) return;
    SetAlignment(box->valign, box->halign);
    mWidth = box->w;
    mHeight = box->h;
    SetPosition(box->x, box->y);
    SetFont(box->font);
    mTextFlags = box->flags;
    mColor = box->color;
    mHoverColor = box->overColor;
    mSelectedColor = box->selectedColor;
    // This looks the text up at once, so the terminology must exist before a box is applied.
    SetTextKey(box->text);
    mWrapped = box->wrapped;
    SetId(box->id);
    SetName(box->name);
    SetHoverCursorFlag(box->doFinger);
}

void TSimpleTextImage::SetFont(const std::string& id) { mFont = FindFont(id); }

void TSimpleTextImage::SetTextKey(const std::string& key) {
    mTextKey = key;
    UpdateLayout();
}

void TSimpleTextImage::ClearText() { SetTextKey(std::string()); }

// The key is kept, so the next UpdateLayout replaces this text with the key's.
void TSimpleTextImage::SetText(const std::string& text) { mText = WidenBytes(text); }

void TSimpleTextImage::UpdateLayout() { mText = GetTerminology()->GetTextW(mTextKey); }

uint32_t TSimpleTextImage::CurrentPackedColor() const {
    // Selected wins over hovered, and hovered over normal.
    const TColor4f& color = mSelected ? mSelectedColor : (mHovered ? mHoverColor : mColor);
    // The colours' own alpha is not used: the label's alphas alone make the text's.
    const int32_t alpha = ColorByte(GetParentAlpha() * mAlpha);
    // Truncation makes a component of 0.5 into 127; a parent alpha and an own alpha of 0.5 each
    // give 63.
    return TPackedColor(ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), alpha).value;
}

void TSimpleTextImage::DrawSelf() {
    if (mText.empty() || mFont == nullptr || !mVisible) return;
    const int32_t left = GetX() + mDrawOriginX;
    const int32_t top = GetY() + mDrawOriginY;
    const uint32_t color = CurrentPackedColor();
    if (mWrapped) {
        // A text 60 high in a label of 100 starts 19 below the top. A text taller than the label
        // gives a negative offset and begins above it.
        const int32_t offset = (mHeight - MeasureWrappedHeight(mWidth, mText)) / 2 - 1;
        DrawWrapped(TWindowRect{left, top + offset, mWidth, mHeight}, mText, color, mTextFlags);
        return;
    }
    // A single line: its baseline at half the height plus the ascent centres it.
    ImageFont* font = GetDrawFont();
    // The ascent and the width both come from the font really drawn with, so a shrunk line is
    // centred by its own measures. An ascent of 20 in a height of 30 puts the baseline at 24.
    const int32_t offset = (font->GetAscent() + mHeight) / 2 - 1;
    const int32_t x = AlignedX(left, mWidth, font->MeasureStringW(mText), mTextFlags);
    font->DrawTextW(x, top + offset, mText, color);
}

// The answer is either the label's own font or one held by mFitted. Callers must not keep the
// pointer: a later call with another text, width or font may free the fitted one.
ImageFont* TSimpleTextImage::GetDrawFont() {
    if (mFont == nullptr || !mShrinkToFit || mWrapped || mWidth <= 0) return mFont;
    const int32_t natural = mFont->MeasureStringW(mText);
    // Past this line the natural width is above 0, so the division below is defined.
    if (natural <= mWidth) return mFont;
    // All three inputs must match, or a font sized for another text or width would be reused.
    if (mFitted.font != nullptr && mFitted.from == mFont && mFitted.text == mText && mFitted.width == mWidth) {
        return mFitted.font.get();
    }
    // The advances are truncated once scaled: the first guess may still be a pixel or two
    // too wide, so it steps down until the line fits, never below a third of the size.
    std::unique_ptr<ImageFont> fitted(static_cast<ImageFont*>(mFont->Clone()));
    // A width of 100 and a natural width of 200 halve the scale; each further step takes 3% off,
    // so 0.5 becomes 0.485.
    float scale = mFont->GetScale() * static_cast<float>(mWidth) / static_cast<float>(natural);
    const float smallest = mFont->GetScale() / 3.0f;
    fitted->SetScale(scale);
    while (fitted->MeasureStringW(mText) > mWidth && scale > smallest) {
        scale *= 0.97f;
        fitted->SetScale(scale);
    }
    mFitted.font = std::move(fitted);
    mFitted.from = mFont;
    mFitted.text = mText;
    mFitted.width = mWidth;
    return mFitted.font.get();
}

// The text is measured as one line even when the label is wrapped, and the call may build the
// fitted font.
int32_t TSimpleTextImage::GetDrawnWidth() {
    ImageFont* font = GetDrawFont();
    return font != nullptr ? font->MeasureStringW(mText) : 0;
}

int32_t TSimpleTextImage::DrawWrapped(const TWindowRect& rect, const std::u16string& text, uint32_t color,
                                      int32_t alignment) {
    return LayOutLines(rect, text, color, alignment, true);
}

int32_t TSimpleTextImage::MeasureWrappedHeight(int32_t width, const std::u16string& text) {
    // Only the width matters here: position, colour and alignment are read for drawing alone.
    return LayOutLines(TWindowRect{0, 0, width, 0}, text, 0, kTextLeft, false);
}

// Greedy line breaking: characters are added until one overflows, then the line ends at the last
// break seen. With advances of 10 and a width of 50, "ab cd ef" fills up at "ab cd"; the next
// blank overflows but is itself the break, so "ab cd" is drawn whole and "ef" follows.
int32_t TSimpleTextImage::LayOutLines(const TWindowRect& rect, const std::u16string& text, uint32_t color,
                                      int32_t alignment, bool draw) {
    if (mFont == nullptr) return 0;
    const int32_t lineSpacing = mFont->GetLineSpacing();
    int32_t baseline = mFont->GetAscent() - mFont->GetAscentPadding();
    auto emit = [&](size_t from, size_t to) {
        if (draw) {
            const std::u16string line = text.substr(from, to - from);
            const int32_t x = AlignedX(rect.x, rect.w, mFont->MeasureStringW(line), alignment);
            mFont->DrawTextW(x, rect.y + baseline, line, color);
        }
        // Measuring moves the baseline as well, since the height is worked out from it.
        baseline += lineSpacing;
    };

    const size_t length = text.size();
    size_t start = 0;
    size_t i = 0;
    bool hasBreak = false;
    size_t lastBreak = 0;
    char16_t previous = 0;
    int32_t lineWidth = 0;
    while (i < length) {
        const char16_t c = text[i];
        if (c == kBlank) {
            // Noted before the width test, so a blank that no longer fits can still end the line.
            hasBreak = true;
            lastBreak = i;
        } else if (c == kLineFeed) {
            hasBreak = true;
            lastBreak = i;
            lineWidth = rect.w + 1;  // the line ends here whatever fits
        }
        lineWidth += mFont->GlyphAdvanceW(c, previous);
        if (lineWidth <= rect.w) {
            previous = c;
            ++i;
            continue;
        }
        size_t end = 0;
        if (!hasBreak) {
            // Without this step a rectangle narrower than one glyph would never advance and the
            // loop would not end.
            if (i == start) ++i;  // a line holds at least one character
            end = i;
        } else {
            end = lastBreak;
            // Going back to just after the break means the characters of the carried word are
            // measured again on the new line.
            i = lastBreak + 1;
            // Blanks after a line feed are kept as an indent; those after a break at a blank are
            // dropped.
            if (c != kLineFeed) {
                while (i < length && text[i] == kBlank) ++i;
            }
        }
        emit(start, end);
        lineWidth = 0;
        hasBreak = false;
        // No previous character, so the first glyph's advance does not depend on the line before.
        previous = 0;
        start = i;
    }
    // The last line has no overflow to end it. A text that ends in a line feed leaves nothing here
    // and gets no extra empty line.
    if (start < length) emit(start, length);
    // The baseline has moved one spacing past the last line. With a first baseline of 18, a
    // spacing of 24 and a descent of 5, two lines leave it at 66 and the height is 47.
    return mFont->GetDescent() + baseline - lineSpacing;
}

void TSimpleTextImage::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mHoverCursor) SelectWindowCursor("handspot");
}

// The cursor is reset only under the flag that set it, so a label without the flag leaves the
// cursor alone.
void TSimpleTextImage::OnMouseLeave() {
    if (mHoverCursor) SelectDefaultWindowCursor();
    TMyWindow::OnMouseLeave();
}

// The parent takes ownership before the setup, and the returned pointer is then only a borrowed
// one. A null box still yields a label, with the constructor's values.
TSimpleTextImage* CreateTextFromBox(const TUIImageText* box, TMyWindow* parent) {
    auto* label = new TSimpleTextImage();  // without a parent the caller owns it
    if (parent != nullptr) parent->AddChild(std::unique_ptr<TMyWindow>(label));
    label->SetupFromBox(box);
    return label;
}
