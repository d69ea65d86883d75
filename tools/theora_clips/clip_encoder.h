#pragma once
// Writes small Ogg Theora clips: frames come from a callback that fills the visible picture
// in RGB (and optionally pads the coded frame around it), and are encoded in-process.

#include <cstdint>
#include <functional>
#include <string>

struct TClipFormat {
    int32_t pictureWidth = 160;
    int32_t pictureHeight = 120;
    // Offset of the picture inside the coded frame (whose sides are multiples of 16).
    int32_t pictureX = 0;
    int32_t pictureY = 0;
    // Extra coded columns and rows beyond what the picture needs.
    int32_t padWidth = 0;
    int32_t padHeight = 0;
    int32_t fpsNumerator = 15;
    int32_t fpsDenominator = 1;
    int32_t frames = 30;
    int32_t quality = 48;
    uint32_t serial = 0x4C4D5601;
};

// Colour of a coded pixel: (frame, x, y) in frame coordinates; inside the picture when
// x - pictureX and y - pictureY lie in the picture. Channels 0..255.
using TClipPixel = std::function<void(int32_t frame, int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b)>;

// Encodes the clip into the file; false (with a message on stderr) when anything fails.
bool EncodeClip(const TClipFormat& format, const TClipPixel& pixel, const std::string& path);
