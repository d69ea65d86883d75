#pragma once
// One swatch of the colour table: the colour, its number in black or white (whichever
// reads on it), a frame while it is the selected colour and a mark once every region of
// the colour is filled. Swatches are values in the grid's list; copies share their
// textures.

#include <cstdint>

#include "data/xml.h"
#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"

class TColorsTableItem : public DrawObject {
public:
    // Loads the swatch, number, frame and mark images; the swatch is the size of its
    // texture (0 by 0 without one).
    TColorsTableItem();
    TColorsTableItem(const TColorsTableItem&) = default;
    TColorsTableItem& operator=(const TColorsTableItem&) = default;
    ~TColorsTableItem() override;

    // The swatch at its position moved down by the grid's scroll, its number centred on
    // it, then the frame and the mark as they apply. Nothing while hidden.
    void Draw(float parentAlpha) override;
    // The selection's growth of the number.
    bool Update(float seconds) override;

    // The swatch colour; the number turns black on a colour lighter than half, white
    // otherwise.
    void SetColor(float red, float green, float blue, float alpha);
    // The number grows by a tenth over 0.2 s while selected and shrinks back once not.
    void Select();
    void Deselect();

    const TColor4f& GetColor() const { return mColor; }
    const TColor4f& GetNumberColor() const { return mNumberColor; }
    float GetNumberScale() const { return mScale.value; }
    bool IsSelected() const { return mSelected; }
    bool IsCompleted() const { return mCompleted; }
    void SetCompleted(bool completed) { mCompleted = completed; }
    int32_t GetColorIndex() const { return mColorIndex; }
    void SetColorIndex(int32_t index) { mColorIndex = index; }

private:
    TColor4f mColor;
    TColor4f mNumberColor{0.0f, 0.0f, 0.0f, 1.0f};
    StaticImage mSwatch;
    StaticImage mNumber;
    StaticImage mFrame;
    StaticImage mComplete;
    TTween mScale;
    bool mCompleted = false;
    bool mSelected = false;
    int32_t mColorIndex = 0;
};
