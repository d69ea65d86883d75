/*
 * Keeps one region's rectangle, colours and fade: the fade rests at 0 until StartFade arms it, and
 * Update then advances it.
 */
#include "game/color_by_number_effect_item.h"

TColorByNumberEffectItem::TColorByNumberEffectItem(int32_t x, int32_t y, int32_t width, int32_t height,
                                                   uint32_t color, uint32_t keyColor)
    : mColor(color), mKeyColor(keyColor) {
    SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    SetWidth(width);
    SetHeight(height);
    mFade.SetValue(0.0f);
}

TColorByNumberEffectItem::~TColorByNumberEffectItem() = default;

bool TColorByNumberEffectItem::Update(float seconds) {
    mFinished = mFade.Update(seconds);
    return mFinished;
}

void TColorByNumberEffectItem::StartFade(float seconds, float delay) {
    // Update overwrites this flag with the tween's own result, so it is cleared here for the time
    // before the next Update.
    mFinished = false;
    mFade.Start(0.0f, 1.0f, seconds, true);
    mFade.delay = delay;
}
