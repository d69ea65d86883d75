/*
 * Draws a swatch from four images that are placed afresh in each Draw, so scrolling needs only a
 * new vertical offset. SetColor fixes both the swatch's tint and its number's. Select and Deselect
 * drive one scale tween, which Update advances and which Draw applies to the number alone.
 */
#include "game/colors_table_item.h"

#include <algorithm>

#include "game/color_by_number.h"
#include "game/picture_format.h"

namespace {
constexpr float kSelectedScale = 1.1f;
constexpr float kScaleTime = 0.2f;
// The number fills this share of the swatch's width.
constexpr float kNumberShare = 0.8f;

void Tint(StaticImage& image, const TColor4f& color) {
    TDrawParams& params = image.GetParams();
    params.red = color.r;
    params.green = color.g;
    params.blue = color.b;
    params.colorAlpha = color.a;
}
}  // namespace

TColorsTableItem::TColorsTableItem() {
    mSwatch.Load("textures/tilesets/color");
    mNumber.Load("textures/gui/gamescreen/numbers");
    mFrame.Load("textures/tilesets/frame");
    mComplete.Load("textures/tilesets/complete");
    SetWidth(mSwatch.GetWidth());
    SetHeight(mSwatch.GetHeight());
    mScale.SetValue(1.0f);
}

TColorsTableItem::~TColorsTableItem() = default;

void TColorsTableItem::SetColor(float red, float green, float blue, float alpha) {
    mColor = TColor4f{red, green, blue, alpha};
    // Midpoint of the strongest and weakest channel, alpha left out: pure red gives (1 + 0) * 0.5
    // = 0.5, not above half, so its number is white, while (1, 1, 0.2) gives 0.6 and a black one.
    const float lightness = (std::max({red, green, blue}) + std::min({red, green, blue})) * 0.5f;
    mNumberColor = lightness > 0.5f ? TColor4f{0.0f, 0.0f, 0.0f, 1.0f} : TColor4f{1.0f, 1.0f, 1.0f, 1.0f};
}

void TColorsTableItem::Select() {
    mSelected = true;
    mScale.Start(1.0f, kSelectedScale, kScaleTime, true);
}

void TColorsTableItem::Deselect() {
    // The grid deselects all the other swatches at each selection, so one at rest is left alone,
    // and one part-way shrinks from its present size without a jump.
    mSelected = false;
    // A growth that has not moved yet is stopped too (a start from 1.0 to 1.0 ends at once).
    if (mScale.value != 1.0f || mScale.running) mScale.Start(mScale.value, 1.0f, kScaleTime, true);
}

bool TColorsTableItem::Update(float seconds) {
    mScale.Update(seconds);
    return false;
}

void TColorsTableItem::Draw(float parentAlpha) {
    if (!mVisible) return;
    const float x = mX;
    const float y = mY + mOffsetY;
    mSwatch.SetPosition(x, y, false);
    Tint(mSwatch, mColor);
    mSwatch.Draw(parentAlpha);

    // The selected swatch's number shows the selection's growth.
    const float cell = static_cast<float>(kPictureNumberCellSize);
    SetPictureNumberCell(mNumber, mColorIndex);
    mNumber.SetPosition(x + mWidth / 2.0f, y + mHeight / 2.0f, true);
    // For a 60 px swatch and a cell of, say, 40 px, 60 / 40 * 0.8 = 1.2 draws the number 48 px
    // wide; full growth makes the scale 1.32.
    mNumber.SetScale(mWidth / cell * kNumberShare * mScale.value);
    Tint(mNumber, mNumberColor);
    mNumber.Draw(parentAlpha);

    if (mSelected) {
        mFrame.SetPosition(x, y, false);
        mFrame.Draw(parentAlpha);
    }
    if (mCompleted) {
        mComplete.SetPosition(x, y, false);
        mComplete.Draw(parentAlpha);
    }
}
