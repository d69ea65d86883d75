#pragma once
// The on-disk form of a paintable picture, shared by the picture loader and the tool that
// prepares pictures (tools/picture_prep). Both sides include this header so that the two
// can never disagree about the pixel scrambling, the key colours or the file names.
//
// Pixel values are SDL_PIXELFORMAT_ABGR8888 values: alpha in bits 24-31, then blue,
// green and red in bits 0-7.

#include <cstdint>

// The finished images ("...result2.png") store every pixel value rotated RIGHT by this many
// bits; loading rotates each value LEFT by the same count. A whole number of bytes, so
// that the stored image is only a permutation of the channels and a lossless PNG keeps
// every value exactly (alpha included: the stored alpha byte is one of the colour bytes,
// so the files must never go through anything that rewrites transparent pixels).
inline constexpr int kPictureResultRotationBits = 8;
static_assert(kPictureResultRotationBits % 8 == 0 && kPictureResultRotationBits > 0 &&
                  kPictureResultRotationBits < 32,
              "the rotation must be a whole number of bytes");

// The value the tool writes into a finished image for a pixel value.
constexpr uint32_t ScramblePictureResultPixel(uint32_t value) {
    return (value >> kPictureResultRotationBits) | (value << (32 - kPictureResultRotationBits));
}

// The pixel value the loader gets back from a stored finished-image value.
constexpr uint32_t UnscramblePictureResultPixel(uint32_t stored) {
    return (stored << kPictureResultRotationBits) | (stored >> (32 - kPictureResultRotationBits));
}

static_assert(UnscramblePictureResultPixel(ScramblePictureResultPixel(0x80FF4020u)) == 0x80FF4020u,
              "scrambling must round-trip");

inline constexpr uint32_t kPictureAlphaMask = 0xFF000000u;
inline constexpr uint32_t kPictureColorMask = 0x00FFFFFFu;
// Index-map colours that never mark a region: black and white are left for the background
// and for drawing helpers, so a key colour is never one of them.
inline constexpr uint32_t kPictureNoKeyBlack = 0x000000u;
inline constexpr uint32_t kPictureNoKeyWhite = 0xFFFFFFu;

// Whether an index-map pixel belongs to a region: fully opaque and neither black nor white.
constexpr bool IsPictureRegionPixel(uint32_t value) {
    const uint32_t color = value & kPictureColorMask;
    return (value & kPictureAlphaMask) == kPictureAlphaMask && color != kPictureNoKeyBlack &&
           color != kPictureNoKeyWhite;
}

// File names of a picture, appended to the XML's "name" (index map, finished image) and
// "strokename" (stroke image) prefixes. The play form prefers a JPEG finished image when
// one exists; the tool writes PNG only, since JPEG cannot hold the scrambled values.
inline constexpr const char* kPictureIndexSuffix = ".png";
inline constexpr const char* kPictureResultJpegSuffix = "result2.jpg";
inline constexpr const char* kPictureResultSuffix = "result2.png";
inline constexpr const char* kPictureStrokeSuffix = ".png";
inline constexpr const char* kPicturePreviewIndexSuffix = "prev.png";
inline constexpr const char* kPicturePreviewResultSuffix = "prevresult2.png";
inline constexpr const char* kPicturePreviewStrokeSuffix = "prev.png";

// Separator of the four integers of a "rect", "prevrect" or "numrect" attribute (x.y.w.h).
inline constexpr char kPictureRectSeparator = '.';

// The map's picture tiles are this many pixels square; preview images fit inside one.
inline constexpr int kPicturePreviewTileSize = 200;

// Largest picture side a texture can hold. The software renderer reports no limit of its
// own, and 8192 is what every renderer this game meets accepts.
inline constexpr int kPictureMaxTextureSide = 8192;

// The number sheets hold one 64 by 64 cell per colour index, 10 cells to a row; a picture
// has at most this many colours (indices 0 to kPictureMaxColors - 1).
inline constexpr int kPictureNumberCellSize = 64;
inline constexpr int kPictureNumberCellsPerRow = 10;
inline constexpr int kPictureMaxColors = 100;
