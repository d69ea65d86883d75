/*
 * Reads a puzzle's picture from its room element and turns a screen point into the picture's own
 * coordinates for the pixel test.
 */
#include "scene/objects/puzzle_pictures.h"

#include <cmath>

#include "data/saturate.h"
#include "data/xml.h"
#include "gfx/static_image.h"
#include "gfx/static_image_xml.h"
#include "scene/scene_paths.h"

void ReadPuzzlePicture(const std::string& folder, const TiXmlElement* element, StaticImage& picture,
                       const char* what) {
    // Without an element the picture keeps what it had.
    if (element == nullptr) return;
    ReadStaticImageXml(folder, element, picture);
    // When neither attribute names a file, the texture name is emptied rather than left as the
    // reader set it.
    const bool named = !XmlAttrString(element, "filename", "").empty() || !XmlAttrString(element, "image", "").empty();
    picture.SetTextureName(named ? SafeAssetName(picture.GetTextureName(), what) : std::string());
}

bool PictureHitsPoint(const StaticImage& picture, int32_t x, int32_t y) {
    if (!picture.IsVisible()) return false;
    if (picture.HasCustomCenter()) return picture.HitTest(x, y);
    float left = picture.GetBaseX() + picture.GetOffsetX();
    float top = picture.GetBaseY() + picture.GetOffsetY();
    // A centred picture at 105, 40 wide at scale 0.5, has its left edge at 105 - 10 = 95, so a
    // click at 97 tests column 2.
    if (picture.IsPositionCentre()) {
        left -= static_cast<float>(picture.GetWidth()) * picture.GetScaleX() * 0.5f;
        top -= static_cast<float>(picture.GetHeight()) * picture.GetScaleY() * 0.5f;
    }
    // Floored, so a point just left of or above the picture stays outside it.
    return picture.HitTest(TruncToInt32(std::floor(static_cast<double>(x) - left)),
                           TruncToInt32(std::floor(static_cast<double>(y) - top)));
}
