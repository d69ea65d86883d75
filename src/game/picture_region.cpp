/*
 * Fills a picture region from its XML element and draws the region's colour number out of a sheet
 * of cells. Colours read as floats are packed into the 32-bit layout of the picture's pixels. Both
 * drawing methods choose the cell through one helper, then place, scale and tint the image they
 * were given; DrawNumber also records where the number's box landed.
 */
#include <algorithm>
#include <cmath>

#include "core/global_context.h"
#include "game/color_by_number.h"
#include "game/picture_format.h"

namespace {

uint32_t PackComponent(float value) {
    const float scaled = value * 255.0f;
    // The negated test also catches NaN, which fails every ordered comparison and must not reach
    // the integer cast, where the result would be undefined.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

// A rectangle attribute x.y.w.h; anything but four integers leaves 0, 0, 0, 0.
void ReadRect(const TiXmlElement* element, const char* name, int32_t& x, int32_t& y, int32_t& w,
              int32_t& h) {
    int32_t parts[4] = {0, 0, 0, 0};
    const char separator[2] = {kPictureRectSeparator, '\0'};
    if (!XmlAttrInt4(parts, separator, element, name)) {
        // Discards whatever a failed parse stored, so a half-read rectangle cannot get through.
        parts[0] = parts[1] = parts[2] = parts[3] = 0;
    }
    x = parts[0];
    y = parts[1];
    w = parts[2];
    h = parts[3];
}

// The number cell of a colour index in a sheet of 64 by 64 cells, 10 to a row.
void SetNumberCell(StaticImage& image, int32_t colorIndex) {
    const int32_t cell = kPictureNumberCellSize;
    const int32_t perRow = kPictureNumberCellsPerRow;
    // Index 23 gives column 3 and row 2, so the source corner is (192, 128).
    const int32_t column = colorIndex % perRow;
    const int32_t row = colorIndex / perRow;
    image.GetParams().SetSourceRect(static_cast<float>(column * cell), static_cast<float>(row * cell),
                                    static_cast<float>(cell), static_cast<float>(cell));
}

}  // namespace

uint32_t PackPictureColor(const TColor4f& color) {
    return PackComponent(color.r) | (PackComponent(color.g) << 8) | (PackComponent(color.b) << 16) |
           (PackComponent(color.a) << 24);
}

uint32_t PictureGreyOf(uint32_t color) {
    const double r = static_cast<double>(color & 0xFF);
    const double g = static_cast<double>((color >> 8) & 0xFF);
    const double b = static_cast<double>((color >> 16) & 0xFF);
    // The sum is truncated: opaque pure red 0xFF0000FF gives 76.5, hence 76 and the result
    // 0xFF4C4C4C. Alpha is carried over unchanged.
    const uint32_t grey = static_cast<uint32_t>(r * 0.3 + g * 0.59 + b * 0.11) & 0xFF;
    return (color & kPictureAlphaMask) | (grey << 16) | (grey << 8) | grey;
}

void TPictureRegion::ReadXml(const TiXmlElement* element, bool preview) {
    // The preview flag changes only this rectangle; the number's rectangle comes from "numrect" in
    // both cases.
    ReadRect(element, preview ? "prevrect" : "rect", x, y, w, h);
    ReadRect(element, "numrect", numX, numY, numW, numH);
    color = PackPictureColor(XmlAttrColor(element, "color", TColor4f{}));
    colorIndex = XmlAttrInt(element, "coloridx", 0);
    keyColor = PackPictureColor(XmlAttrColor(element, "infocolor", TColor4f{}));
}

void TPictureRegion::DrawNumber(int32_t originX, int32_t originY, float zoom, bool selected) {
    if (numbersImage == nullptr) return;
    StaticImage& image = *numbersImage;
    // The image is reached through a pointer and keeps the settings of its last use, so cell,
    // place, scale and tint are set again before each draw.
    SetNumberCell(image, colorIndex);
    const float nx = static_cast<float>(numX) * zoom + static_cast<float>(originX);
    const float ny = static_cast<float>(numY) * zoom + static_cast<float>(originY);
    const float nw = static_cast<float>(numW) * zoom;
    const float nh = static_cast<float>(numH) * zoom;
    image.SetPosition(nx + nw / 2.0f, ny + nh / 2.0f, true);
    // The smaller side decides, so the square cell fits the box undistorted: a 32 by 48 box at
    // zoom 2 gives 32 / 64 * 2 = 1, a 64 pixel cell inside 64 by 96.
    image.SetScale(static_cast<float>(std::min(numW, numH)) / static_cast<float>(kPictureNumberCellSize) * zoom);
    TDrawParams& params = image.GetParams();
    if (selected) {
        params.red = params.green = params.blue = numberBrightness;
        params.colorAlpha = 1.0f;
    } else {
        params.red = numberColor[0];
        params.green = numberColor[1];
        params.blue = numberColor[2];
        params.colorAlpha = numberColor[3];
    }
    image.SetAlphaValue(1.0f);
    image.Draw(1.0f);
    // Records the whole zoomed box, not the square cell inside it. Without a number sheet the
    // early return leaves the previous values.
    drawnX = static_cast<float>(gGlobalContext.drawOffsetX) + nx;
    drawnY = static_cast<float>(gGlobalContext.drawOffsetY) + ny;
    drawnW = nw;
    drawnH = nh;
}

void TPictureRegion::DrawMarkerNumber(float centreX, float centreY, float scale) {
    if (markerNumbersImage == nullptr) return;
    StaticImage& image = *markerNumbersImage;
    SetNumberCell(image, colorIndex);
    image.SetPosition(centreX, centreY, true);
    image.SetScale(scale);
    TDrawParams& params = image.GetParams();
    params.red = markerColor[0];
    params.green = markerColor[1];
    params.blue = markerColor[2];
    params.colorAlpha = markerColor[3];
    image.SetAlphaValue(1.0f);
    image.Draw(0.9f);
}

void SetPictureNumberCell(StaticImage& image, int32_t colorIndex) { SetNumberCell(image, colorIndex); }
