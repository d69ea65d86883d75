#include "scene/objects/picture_hit.h"

#include <cmath>

#include "data/saturate.h"
#include "gfx/static_image.h"

bool PictureHitsPoint(const StaticImage& picture, int32_t x, int32_t y) {
    if (!picture.IsVisible()) return false;
    if (picture.HasCustomCenter()) return picture.HitTest(x, y);
    float left = picture.GetBaseX() + picture.GetOffsetX();
    float top = picture.GetBaseY() + picture.GetOffsetY();
    if (picture.IsPositionCentre()) {
        left -= static_cast<float>(picture.GetWidth()) * picture.GetScaleX() * 0.5f;
        top -= static_cast<float>(picture.GetHeight()) * picture.GetScaleY() * 0.5f;
    }
    // Floored, so a point just left of or above the picture stays outside it.
    return picture.HitTest(TruncToInt32(std::floor(static_cast<double>(x) - left)),
                           TruncToInt32(std::floor(static_cast<double>(y) - top)));
}
