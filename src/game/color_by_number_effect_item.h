#pragma once
// One region of a picture that colours itself: the region's finished pixels over its
// rectangle (transparent where the index map holds another key) and the fade that brings
// them in. The picture owns one per region and composes them all into one view (see
// TColorByNumber::DrawEffectItems), so an item keeps its pixels as plain rows rather than
// a texture of its own: a frame then copies one texture, and a fading item costs only the
// rectangle it covers.

#include <cstdint>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/tween.h"

class TColorByNumberEffectItem : public DrawObject {
public:
    // At the region's rectangle, not shown (alpha 0) until a fade starts.
    TColorByNumberEffectItem(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, uint32_t keyColor);
    ~TColorByNumberEffectItem() override;

    // Counts the fade's delay down, then the fade; finished when the fade is.
    bool Update(float seconds) override;
    // Hidden again, then shown from alpha 0 to 1 over `seconds`, after `delay`.
    void StartFade(float seconds, float delay);
    // The alpha the item is drawn with now.
    float GetFade() const { return mFade.value; }
    const TTween& GetFadeTween() const { return mFade; }

    // Width x height ABGR8888 values, row after row.
    std::vector<uint32_t>& GetPixels() { return mPixels; }
    const std::vector<uint32_t>& GetPixels() const { return mPixels; }
    // The region's display colour and its key colour in the index map (ABGR8888).
    uint32_t GetColor() const { return mColor; }
    uint32_t GetKeyColor() const { return mKeyColor; }

private:
    std::vector<uint32_t> mPixels;
    TTween mFade;
    uint32_t mColor;
    uint32_t mKeyColor;
};
