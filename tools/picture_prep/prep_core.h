#pragma once
// The steps that turn an image into a paintable picture: palette reduction, regions,
// merging of small areas, colour order, key colours, number rectangles, the output
// images and the picture XML. Pure computation on pixel arrays; file input and output
// live in prep_io.h.
//
// Pixel values are ABGR8888 values (alpha in bits 24-31, red in bits 0-7), the game's
// picture pixel format.

#include <cstdint>
#include <string>
#include <vector>

#include "game/picture_format.h"

struct TPrepImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row after row

    TPrepImage() = default;
    TPrepImage(int w, int h, uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr uint32_t PackPrepColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}
constexpr uint32_t PrepRed(uint32_t v) { return v & 0xFF; }
constexpr uint32_t PrepGreen(uint32_t v) { return (v >> 8) & 0xFF; }
constexpr uint32_t PrepBlue(uint32_t v) { return (v >> 16) & 0xFF; }
constexpr uint32_t PrepAlpha(uint32_t v) { return v >> 24; }

// Pixels whose alpha is below this are outside the picture: no region, nothing to paint.
inline constexpr uint32_t kPrepOpaqueThreshold = 128;
inline constexpr int kPrepMinPaletteSize = 2;

// The image with every pixel replaced by a palette position (-1: outside the picture).
struct TPaletteImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> palette;  // opaque colours
    std::vector<int32_t> pixels;
};

// Reduces the opaque pixels to at most `colors` palette colours: a variance-splitting
// median cut seeds a weighted k-means over the distinct colours; each final colour is the
// most common exact colour of its cluster when that colour dominates it (flat artwork keeps
// its exact colours), else the cluster's mean. Deterministic for a given image.
TPaletteImage ReducePalette(const TPrepImage& image, int colors);

// A picture split into labelled regions. labels[i] is the region of pixel i or -1;
// colors[label] is that region's colour.
struct TRegionMap {
    int width = 0;
    int height = 0;
    std::vector<int32_t> labels;
    std::vector<uint32_t> colors;

    int32_t At(int x, int y) const { return labels[static_cast<size_t>(y) * width + x]; }
    int Count() const { return static_cast<int>(colors.size()); }
};

// The 4-connected areas of one palette colour, labelled in row order of their first pixel.
TRegionMap FindRegions(const TPaletteImage& image);

// Merges every area smaller than minArea pixels, or narrower than minThickness (no square
// of minThickness by minThickness pixels fits inside it; 0 or 1 turns that test off), into
// the neighbour it shares the longest border with (ties: the larger neighbour, then the
// earlier label), smallest area first, until none is left that has a neighbour. Then
// neighbouring regions of one colour become one, and the labels are renumbered in row
// order of their first pixel.
void MergeSmallRegions(TRegionMap& map, int minArea, int minThickness);

// The largest square of one region's pixels, per region: where the region is widest.
// Among squares of the largest side, the one whose centre is nearest the region's centroid.
struct TPrepSquare {
    int x = 0;
    int y = 0;
    int side = 0;
};
std::vector<TPrepSquare> LargestSquares(const TRegionMap& map);

struct TPrepRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct TPrepRegion {
    int label = 0;         // label in the region map
    uint32_t color = 0;    // display colour, opaque
    int colorIndex = 0;    // position of the colour in the colour list
    uint32_t key = 0;      // index-map colour, opaque, never black or white
    TPrepRect rect;        // bounding rectangle
    TPrepRect previewRect; // bounding rectangle in the preview
    TPrepRect numberRect;  // inside the region, where it is widest
    int targetSide = 0;    // side of the widest square inside the region: what a click can hit
    int64_t area = 0;
};

struct TPrepLayout {
    int maxNumberSide = 48;      // largest side of a number rectangle
    int previewTileSize = kPicturePreviewTileSize;  // previews fit a square of this side
};

// A prepared picture: the regions in file order (colours in index order, most painted
// area first; within a colour in row order of their top-left corner), the colour list and
// the preview size.
struct TPicturePlan {
    int width = 0;
    int height = 0;
    int previewWidth = 0;
    int previewHeight = 0;
    std::vector<TPrepRegion> regions;
    std::vector<uint32_t> colorList;  // colour of index i at position i
};

TPicturePlan PlanPicture(const TRegionMap& map, const TPrepLayout& layout);

// The side of the number square PlanPicture puts into a region whose widest square has
// the side squareSide: a margin of a tenth on each side, capped at maxNumberSide.
int NumberSideForSquare(int squareSide, int maxNumberSide);

// ---------------------------------------------------------------------------------------
// Readability

// The game fits a picture into its view (the smaller of the two ratios) and lets the
// player zoom in up to the larger of kPrepLargestZoom and that fit. The zooms are floats
// computed as the game computes them, so a figure checked here holds there to the pixel.
inline constexpr float kPrepLargestZoom = 5.0f;
struct TPrepZooms {
    float fit = 1.0f;
    float largest = kPrepLargestZoom;
};
TPrepZooms ViewZooms(int width, int height, int viewWidth, int viewHeight);

// The smallest widest-square side from which on every region's number cell is at least
// `pixels` tall at `zoom` (the margin rule is not monotone, so the side is the one past
// the last failing side); 0 when the number cap keeps every cell below it.
int SquareSideForNumber(float pixels, float zoom, int maxNumberSide);
// The smallest square side that is at least `pixels` across at `zoom`.
int SquareSideForTarget(float pixels, float zoom);

// What a picture must give its player; a figure of 0 is off.
struct TPrepReadability {
    TPrepZooms zooms;
    bool hasView = false;     // the fit zoom is known
    int minNumber = 0;        // every number cell at least this tall at the largest zoom
    int minNumberAtFit = 0;   // every number cell at least this tall at the fit zoom
    int minTarget = 0;        // every region holds a square this wide at the largest zoom
    int minColorRegions = 0;  // every colour has at least this many regions,
    int colorRuleFrom = 30;   // in a picture of at least this many regions
};
// The widest-square side every region needs for the size figures (at least minThickness).
int ReadableSquareSide(const TPrepReadability& figures, int maxNumberSide, int minThickness);
// Whether the colour rule applies to a picture of this many regions.
bool ColorRuleApplies(const TPrepReadability& figures, int regionCount);
// Every way the plan falls short of the figures, one line each; empty when it meets them.
std::vector<std::string> ReadabilityFaults(const TPicturePlan& plan, const TPrepReadability& figures);

// While the colour rule applies, gives every colour with fewer than minRegions regions
// the nearest other colour (fewest painted pixels first, one colour at a time, since a
// recoloured region joins the neighbours of its new colour and may leave that colour
// short in turn). Answers how many colours went.
int RecolorLoneColors(TRegionMap& map, const TPrepReadability& figures);

// Key colour of the region at file position i: distinct for every i, opaque, never
// black or white.
uint32_t PrepKeyColor(int position);

// The preview size of a picture: the largest that fits a tile, aspect kept, at least 1x1.
void PreviewSize(int width, int height, int tile, int& previewWidth, int& previewHeight);
// Nearest-neighbour source coordinate of a preview coordinate.
int PreviewSource(int previewCoord, int previewSide, int side);
// Nearest-neighbour resampling of a whole image.
TPrepImage ResampleNearest(const TPrepImage& image, int width, int height);

// Output images, all at the picture's size.
// Index map: every region pixel in its region's key colour, the rest 0 (transparent).
TPrepImage MakeIndexImage(const TRegionMap& map, const TPicturePlan& plan);
// Finished image before scrambling: the region's colour, or (fromSource) the source pixel
// made opaque; 0 outside every region.
TPrepImage MakeFinishedImage(const TRegionMap& map, const TPicturePlan& plan,
                             const TPrepImage& source, bool fromSource);
// Every value scrambled for storage (see src/game/picture_format.h).
TPrepImage ScrambleFinishedImage(const TPrepImage& finished);
// Region outlines from an index map: opaque black on every region pixel that has a
// 4-neighbour with another value (another region, or outside every region), transparent
// elsewhere. Both sides of a border carry the line, so it stays whole beside an unfilled
// region when its neighbour is filled.
TPrepImage MakeStrokeImage(const TPrepImage& indexImage);

// Fills every region's preview rectangle from a preview index map (the bounding box of
// its key there; a region too small to survive the resampling gets its scaled rectangle).
void SetPreviewRects(TPicturePlan& plan, const TPrepImage& previewIndex);

// The picture XML text.
std::string PictureXml(const TPicturePlan& plan, const std::string& name,
                       const std::string& strokeName);
