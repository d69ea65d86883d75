/*
 * Turns a picture into a paint-by-number plan and the images and XML that go with it.
 * ReducePalette maps opaque pixels to a few colours, FindRegions labels the connected areas, and
 * MergeSmallRegions and RecolorLoneColors rewrite that label map. PlanPicture then measures the
 * finished map and gives its regions their order, number squares and keys. Labels are array
 * indices renumbered by each merge, so a plan fits only the map it was built from. The index image
 * carries the keys, its resampled copy feeds SetPreviewRects, and PictureXml comes last because it
 * prints those rectangles.
 */
#include "prep_core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <queue>
#include <unordered_map>
#include <utility>

#include "game/picture_format.h"

namespace {

// ---------------------------------------------------------------------------------------
// Palette

struct TColorCount {
    uint32_t rgb = 0;  // 0xBBGGRR, as in the pixel value without alpha
    // Number of opaque pixels with exactly this colour; the weight in the means and errors below.
    int64_t count = 0;
};

// Channel 0 is the lowest byte, red, then 1 green and 2 blue; alpha is out of reach for c up to 2.
int Channel(uint32_t rgb, int c) { return static_cast<int>((rgb >> (8 * c)) & 0xFF); }

// The three channels of 0xBBGGRR as the distances and means reckon them.
std::array<double, 3> Channels(uint32_t rgb) {
    return {static_cast<double>(Channel(rgb, 0)), static_cast<double>(Channel(rgb, 1)),
            static_cast<double>(Channel(rgb, 2))};
}

// Green weighs most and blue least, roughly as the eye tells colours apart.
constexpr double kChannelWeight[3] = {3.0, 4.0, 2.0};

// Weighted squared distance without a square root, so it is fit for comparing and not for reading
// as a length. A difference of 10 counts 400 in green but only 200 in blue.
double Distance(const double a[3], const double b[3]) {
    double d = 0;
    for (int c = 0; c < 3; ++c) {
        const double diff = a[c] - b[c];
        d += kChannelWeight[c] * diff * diff;
    }
    return d;
}

// A half-open range of entries in a shared colour list. Splitting sorts inside one box's range
// only, so the ranges of the other boxes stay valid.
struct TBox {
    size_t begin = 0;
    size_t end = 0;
    double error = 0;  // weighted sum of squared distances to the mean
    int axis = 0;      // channel of largest spread
    double mean[3] = {0, 0, 0};
};

// Gets mean and error in one pass, from the identity that the squared deviations sum to sumSq -
// sum * sum / weight. Values 0 (three pixels) and 8 (one pixel) give mean 2 and spread 64 - 64 / 4
// = 48, the same as 3 * 4 + 36.
void MeasureBox(const std::vector<TColorCount>& colors, TBox& box) {
    double sum[3] = {0, 0, 0};
    double sumSq[3] = {0, 0, 0};
    double weight = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        const double w = static_cast<double>(colors[i].count);
        for (int c = 0; c < 3; ++c) {
            const double v = Channel(colors[i].rgb, c);
            sum[c] += w * v;
            sumSq[c] += w * v * v;
        }
        weight += w;
    }
    box.error = 0;
    // Starting below zero lets a box without any spread still take channel 0 as its axis.
    double bestSpread = -1;
    for (int c = 0; c < 3; ++c) {
        box.mean[c] = weight > 0 ? sum[c] / weight : 0;
        const double spread = weight > 0 ? sumSq[c] - sum[c] * sum[c] / weight : 0;
        box.error += kChannelWeight[c] * spread;
        if (kChannelWeight[c] * spread > bestSpread) {
            bestSpread = kChannelWeight[c] * spread;
            box.axis = c;
        }
    }
}

// Splits the box at the mean of its widest channel (which separates two flat colours
// cleanly, where a median would cut into the heavier one). False when it cannot split.
bool SplitBox(std::vector<TColorCount>& colors, TBox& box, TBox& upper) {
    // The range counts distinct colours, not pixels, so a single entry cannot be divided however
    // heavy it is.
    if (box.end - box.begin < 2) {
        return false;
    }
    const int axis = box.axis;
    std::sort(colors.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colors.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const TColorCount& a, const TColorCount& b) {
                  const int ca = Channel(a.rgb, axis), cb = Channel(b.rgb, axis);
                  // Colours equal on the axis fall back to the whole value. The entries are
                  // distinct, so the order, and with it the palette, is the same on every run.
                  return ca != cb ? ca < cb : a.rgb < b.rgb;
              });
    // Finds the first entry above the mean. With axis values 0, 0, 10 and equal counts the mean is
    // 3.3, so the lower box keeps two entries and the upper gets one.
    size_t cut = box.begin;
    while (cut < box.end && Channel(colors[cut].rgb, axis) <= box.mean[axis]) {
        ++cut;
    }
    if (cut == box.begin || cut == box.end) {
        // Every colour on one side of the mean can only happen with equal channel values;
        // split in the middle of the list instead.
        cut = box.begin + (box.end - box.begin) / 2;
    }
    // The upper box must take the old end before box.end is moved down to the cut. Both halves are
    // measured again because their means, errors and axes no longer hold.
    upper.begin = cut;
    upper.end = box.end;
    box.end = cut;
    MeasureBox(colors, box);
    MeasureBox(colors, upper);
    return true;
}

// Linear search with a strict comparison: of equally near centres the lowest index wins, which
// keeps the result repeatable. An empty list answers 0, so callers must have a centre before using
// the answer as an index.
int Nearest(const double rgb[3], const std::vector<std::array<double, 3>>& centres) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t k = 0; k < centres.size(); ++k) {
        const double d = Distance(rgb, centres[k].data());
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------
// Labelling

// 4-connected areas of equal class (class < 0: no area), labelled in row order of their
// first pixel.
std::vector<int32_t> LabelByClass(int width, int height, const std::vector<int32_t>& classes,
                                  int& count) {
    // Flood fill with its own stack, so a region covering the whole picture cannot exhaust the
    // call stack. Labels come out dense from 0 to count - 1, and pixels of a negative class keep
    // -1.
    const size_t n = classes.size();
    std::vector<int32_t> labels(n, -1);
    std::vector<size_t> stack;
    count = 0;
    for (size_t start = 0; start < n; ++start) {
        if (classes[start] < 0 || labels[start] >= 0) {
            continue;
        }
        const int32_t cls = classes[start];
        const int32_t label = count++;
        // A pixel is labelled when it is pushed, not when it is popped; otherwise several
        // neighbours could push it again before its turn came.
        labels[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t p = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(p % static_cast<size_t>(width));
            const int y = static_cast<int>(p / static_cast<size_t>(width));
            // The unsigned subtractions wrap round at the left and top edges. That does no harm
            // because ok is tested before next is used as an index; it also stops the last pixel
            // of a row from joining the first of the next.
            const size_t next[4] = {p - 1, p + 1, p - static_cast<size_t>(width),
                                    p + static_cast<size_t>(width)};
            const bool ok[4] = {x > 0, x + 1 < width, y > 0, y + 1 < height};
            for (int k = 0; k < 4; ++k) {
                if (ok[k] && labels[next[k]] < 0 && classes[next[k]] == cls) {
                    labels[next[k]] = label;
                    stack.push_back(next[k]);
                }
            }
        }
    }
    return labels;
}

// Gives every label the colour colorOfLabel[label] and labels the map again, so that
// neighbouring areas of one colour become one region.
void RelabelByColor(TRegionMap& map, const std::vector<uint32_t>& colorOfLabel) {
    // Numbers the colours in order of first appearance and uses those numbers as classes for a new
    // flood fill. Both labels and colors of the map are replaced, so arrays indexed by the old
    // labels are useless afterwards.
    std::vector<uint32_t> colorList;
    std::unordered_map<uint32_t, int32_t> colorClass;
    std::vector<int32_t> classes(map.labels.size(), -1);
    for (size_t i = 0; i < map.labels.size(); ++i) {
        if (map.labels[i] < 0) {
            continue;
        }
        const uint32_t color = colorOfLabel[static_cast<size_t>(map.labels[i])];
        auto it = colorClass.find(color);
        if (it == colorClass.end()) {
            it = colorClass.emplace(color, static_cast<int32_t>(colorList.size())).first;
            colorList.push_back(color);
        }
        classes[i] = it->second;
    }
    int count = 0;
    map.labels = LabelByClass(map.width, map.height, classes, count);
    map.colors.assign(static_cast<size_t>(count), 0);
    // All pixels of a new region share one class, so writing the colour again for each of them
    // stores the same value.
    for (size_t i = 0; i < map.labels.size(); ++i) {
        if (map.labels[i] >= 0) {
            map.colors[static_cast<size_t>(map.labels[i])] = colorList[static_cast<size_t>(classes[i])];
        }
    }
}

}  // namespace

// -----------------------------------------------------------------------------------------

TPaletteImage ReducePalette(const TPrepImage& image, int colors) {
    // Counts the distinct opaque colours, picks at most the wanted number of palette colours, then
    // maps each opaque pixel to the nearest one. Pixels below the opacity threshold keep index -1,
    // and a picture made only of those returns with an empty palette.
    TPaletteImage out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.assign(image.pixels.size(), -1);
    // At least one colour is needed, since Nearest would otherwise hand out index 0 into an empty
    // palette.
    if (colors < 1) {
        colors = 1;
    }

    std::vector<uint32_t> opaque;
    opaque.reserve(image.pixels.size());
    for (uint32_t v : image.pixels) {
        if (PrepAlpha(v) >= kPrepOpaqueThreshold) {
            opaque.push_back(v & 0xFFFFFF);
        }
    }
    if (opaque.empty()) {
        return out;
    }
    // Sorting puts equal colours side by side, so one pass counts them. It also leaves distinct in
    // ascending order, which the binary search at the end relies on.
    std::sort(opaque.begin(), opaque.end());
    std::vector<TColorCount> distinct;
    for (uint32_t rgb : opaque) {
        if (distinct.empty() || distinct.back().rgb != rgb) {
            distinct.push_back({rgb, 0});
        }
        ++distinct.back().count;
    }
    // The list holds one entry per opaque pixel; its memory is given back before the clustering
    // starts.
    opaque.clear();
    opaque.shrink_to_fit();

    std::vector<uint32_t> palette;
    // A picture that already has few enough colours keeps them exactly, without clustering.
    if (distinct.size() <= static_cast<size_t>(colors)) {
        for (const TColorCount& c : distinct) {
            palette.push_back(c.rgb);
        }
    } else {
        // Seed: split the box with the largest error until there are enough boxes.
        std::vector<TColorCount> work = distinct;
        // The splits reorder the copy in work. distinct itself has to stay sorted by colour for
        // the lookup further down.
        std::vector<TBox> boxes(1);
        boxes[0].begin = 0;
        boxes[0].end = work.size();
        MeasureBox(work, boxes[0]);
        while (boxes.size() < static_cast<size_t>(colors)) {
            // The value boxes.size() stands for "none found yet", and also means that no box has
            // two entries left to split.
            size_t worst = boxes.size();
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].end - boxes[i].begin >= 2 &&
                    (worst == boxes.size() || boxes[i].error > boxes[worst].error)) {
                    worst = i;
                }
            }
            // There are fewer boxes than wanted colours and fewer wanted colours than distinct
            // ones, so some box still holds two entries; this is only a guard.
            if (worst == boxes.size()) {
                break;
            }
            // The new half is built in a local and appended after the split. push_back may move
            // the vector's storage, which would leave a reference to boxes[worst] dangling.
            TBox upper;
            if (!SplitBox(work, boxes[worst], upper)) {
                break;
            }
            boxes.push_back(upper);
        }
        std::vector<std::array<double, 3>> centres;
        for (const TBox& b : boxes) {
            centres.push_back({b.mean[0], b.mean[1], b.mean[2]});
        }

        // Refine with a weighted k-means over the distinct colours.
        std::vector<int> assign(distinct.size(), -1);
        // The number of rounds is capped, and the loop stops earlier once no colour changes its
        // cluster. As assign starts at -1, the first round counts as changed and computes the
        // means at least once.
        for (int iteration = 0; iteration < 24; ++iteration) {
            bool changed = false;
            for (size_t i = 0; i < distinct.size(); ++i) {
                // The array that Channels returns lives until the end of this statement, so its
                // data() is valid during the call.
                const int k = Nearest(Channels(distinct[i].rgb).data(), centres);
                if (k != assign[i]) {
                    assign[i] = k;
                    changed = true;
                }
            }
            if (!changed) {
                break;
            }
            std::vector<std::array<double, 3>> sums(centres.size(), {0, 0, 0});
            std::vector<double> weights(centres.size(), 0);
            for (size_t i = 0; i < distinct.size(); ++i) {
                const double w = static_cast<double>(distinct[i].count);
                for (int c = 0; c < 3; ++c) {
                    sums[assign[i]][c] += w * Channel(distinct[i].rgb, c);
                }
                weights[assign[i]] += w;
            }
            for (size_t k = 0; k < centres.size(); ++k) {
                // A cluster that lost all its colours keeps its old centre: there is no mean to
                // take, and it may win colours back in a later round.
                if (weights[k] > 0) {
                    for (int c = 0; c < 3; ++c) {
                        centres[k][c] = sums[k][c] / weights[k];
                    }
                }
            }
        }

        // Final colours: the dominant exact colour of a cluster, else its mean.
        std::vector<int64_t> weight(centres.size(), 0);
        // The single most frequent colour of a cluster and its pixel count. distinct is ascending
        // and the comparison strict, so on a tie the lower colour value stays.
        std::vector<int64_t> modeCount(centres.size(), 0);
        std::vector<uint32_t> mode(centres.size(), 0);
        for (size_t i = 0; i < distinct.size(); ++i) {
            const int k = assign[i];
            weight[k] += distinct[i].count;
            if (distinct[i].count > modeCount[k]) {
                modeCount[k] = distinct[i].count;
                mode[k] = distinct[i].rgb;
            }
        }
        for (size_t k = 0; k < centres.size(); ++k) {
            if (weight[k] == 0) {
                continue;  // an empty cluster gives no colour
            }
            uint32_t rgb = mode[k];
            // The exact colour is kept when it covers at least a third of the cluster, so flat
            // artwork is not shifted by a few blended edge pixels. With 100 pixels, a mode of 40
            // stays (120 >= 100), while a mode of 30 gives way to the mean (90 < 100).
            if (modeCount[k] * 3 < weight[k]) {
                rgb = 0;
                for (int c = 0; c < 3; ++c) {
                    const long v = std::lround(centres[k][c]);
                    rgb |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << (8 * c);
                }
            }
            palette.push_back(rgb);
        }
        // Two clusters can round to the same colour. Dropping the repeats keeps one index per
        // colour, so the palette may end up shorter than asked for.
        std::sort(palette.begin(), palette.end());
        palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    }

    // Every distinct colour goes to its nearest palette colour.
    std::vector<std::array<double, 3>> finalCentres;
    for (uint32_t rgb : palette) {
        finalCentres.push_back(Channels(rgb));
    }
    // distinct is sorted by colour: a pixel finds its entry by binary search.
    std::vector<int32_t> mapping(distinct.size());
    // Assignments are made afresh, because the final colours can differ from the centres that
    // assign was based on. In the exact case a colour finds itself at distance 0.
    for (size_t i = 0; i < distinct.size(); ++i) {
        mapping[i] = Nearest(Channels(distinct[i].rgb).data(), finalCentres);
    }
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t v = image.pixels[i];
        if (PrepAlpha(v) >= kPrepOpaqueThreshold) {
            // The search cannot miss: the same threshold and mask built distinct from these very
            // pixels. The position found is also the index into mapping.
            const auto it = std::lower_bound(distinct.begin(), distinct.end(), v & 0xFFFFFF,
                                             [](const TColorCount& c, uint32_t rgb) { return c.rgb < rgb; });
            out.pixels[i] = mapping[static_cast<size_t>(it - distinct.begin())];
        }
    }
    // The colours were handled without alpha; here they become opaque pixel values.
    for (uint32_t rgb : palette) {
        out.palette.push_back(rgb | 0xFF000000u);
    }
    return out;
}

// Palette indices serve directly as the classes, so two areas of one colour that do not touch
// become separate regions. The -1 of transparent pixels carries over as "no region".
TRegionMap FindRegions(const TPaletteImage& image) {
    TRegionMap map;
    map.width = image.width;
    map.height = image.height;
    int count = 0;
    map.labels = LabelByClass(image.width, image.height, image.pixels, count);
    map.colors.assign(static_cast<size_t>(count), 0);
    for (size_t i = 0; i < map.labels.size(); ++i) {
        if (map.labels[i] >= 0) {
            // Only pixels with a palette index of 0 or more get a label, so this lookup does not
            // meet a -1.
            map.colors[static_cast<size_t>(map.labels[i])] =
                image.palette[static_cast<size_t>(image.pixels[i])];
        }
    }
    return map;
}

// Finds for each region its largest axis-parallel square, by computing for each pixel the largest
// square of its region that ends there as the bottom right corner. Among squares of equal size,
// the one whose centre lies nearest the region's centre of mass wins.
std::vector<TPrepSquare> LargestSquares(const TRegionMap& map) {
    const int n = map.Count();
    std::vector<TPrepSquare> best(static_cast<size_t>(n));
    std::vector<double> bestDistance(static_cast<size_t>(n), 0);
    std::vector<double> sumX(static_cast<size_t>(n), 0), sumY(static_cast<size_t>(n), 0);
    std::vector<double> area(static_cast<size_t>(n), 0);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int32_t l = map.At(x, y);
            if (l >= 0) {
                sumX[l] += x;
                sumY[l] += y;
                area[l] += 1;
            }
        }
    }
    // A pixel depends only on the row above and the pixel to its left, so two rows are enough.
    std::vector<int> previous(static_cast<size_t>(map.width), 0);
    std::vector<int> current(static_cast<size_t>(map.width), 0);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int32_t l = map.At(x, y);
            if (l < 0) {
                // The row buffers are reused, so this entry would otherwise keep a side from two
                // rows up.
                current[x] = 0;
                continue;
            }
            const int up = (y > 0 && map.At(x, y - 1) == l) ? previous[x] : 0;
            const int left = (x > 0 && map.At(x - 1, y) == l) ? current[x - 1] : 0;
            const int diagonal = (x > 0 && y > 0 && map.At(x - 1, y - 1) == l) ? previous[x - 1] : 0;
            // The square can grow only as far as all three neighbouring squares allow. Sides of 2
            // above, 3 to the left and 2 on the diagonal give 3; a neighbour from another region
            // counts 0 and gives 1.
            const int side = 1 + std::min({up, left, diagonal});
            current[x] = side;
            TPrepSquare& b = best[l];
            if (side < b.side) {
                continue;
            }
            // Distance from the square's centre to the centre of mass. A side of 4 ending at x = 9
            // covers 6 to 9, hence the centre 7.5.
            const double cx = x - (side - 1) / 2.0 - sumX[l] / area[l];
            const double cy = y - (side - 1) / 2.0 - sumY[l] / area[l];
            const double d = cx * cx + cy * cy;
            // A larger square replaces the old one whatever its distance. At equal size only a
            // strictly nearer one does, so the first found in row order wins a tie.
            if (side > b.side || d < bestDistance[l]) {
                b.side = side;
                b.x = x - side + 1;
                b.y = y - side + 1;
                bestDistance[l] = d;
            }
        }
        // Exchanges the buffers without copying; the next row overwrites all of current as it
        // goes.
        std::swap(previous, current);
    }
    return best;
}

// Repeatedly joins the smallest region that is too small or too thin to the neighbour with the
// longest shared border. With minArea 10, a region of 3 pixels may join one of 4; the resulting 7
// is queued again and may then join one of 50. Colours change only at the end, through the
// union-find roots.
void MergeSmallRegions(TRegionMap& map, int minArea, int minThickness) {
    const int n = map.Count();
    if (n == 0) {
        return;
    }
    std::vector<int64_t> area(static_cast<size_t>(n), 0);
    for (int32_t l : map.labels) {
        if (l >= 0) {
            ++area[l];
        }
    }
    // Thinness is measured once, on the regions as they came in. A thin region therefore counts as
    // small however much it absorbs, until it joins a region that is not thin.
    std::vector<char> thin(static_cast<size_t>(n), 0);
    // A region has at least one pixel and so a square of side 1; lower limits need no measuring.
    if (minThickness > 1) {
        const std::vector<TPrepSquare> squares = LargestSquares(map);
        for (int i = 0; i < n; ++i) {
            thin[i] = squares[i].side < minThickness;
        }
    }
    auto isSmall = [&](int r) { return area[r] < minArea || thin[r]; };

    // Border lengths: the number of 4-neighbour pixel pairs across two regions, counted
    // once per pair of regions.
    std::vector<uint64_t> pairs;
    // Packs both labels into one sortable number, the smaller in the upper half, so 3 next to 7
    // and 7 next to 3 give the same key.
    auto addPair = [&pairs](int32_t a, int32_t b) {
        const uint32_t lo = static_cast<uint32_t>(std::min(a, b));
        const uint32_t hi = static_cast<uint32_t>(std::max(a, b));
        pairs.push_back((static_cast<uint64_t>(lo) << 32) | hi);
    };
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int32_t a = map.At(x, y);
            if (a < 0) {
                continue;
            }
            // Looking only right and down meets each neighbouring pixel pair once; looking in all
            // four directions would double the lengths.
            if (x + 1 < map.width) {
                const int32_t b = map.At(x + 1, y);
                if (b >= 0 && b != a) {
                    addPair(a, b);
                }
            }
            if (y + 1 < map.height) {
                const int32_t b = map.At(x, y + 1);
                if (b >= 0 && b != a) {
                    addPair(a, b);
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    // Each region's list of (neighbour, border length). A list may name regions that have
    // since merged away and name one neighbour twice; it is tidied when it is used.
    using TBorder = std::pair<int32_t, int64_t>;
    std::vector<std::vector<TBorder>> border(static_cast<size_t>(n));
    // After sorting, a run of equal keys is one shared border and the length of the run is its
    // length in pixel pairs. It is entered in the lists of both regions.
    for (size_t i = 0; i < pairs.size();) {
        size_t j = i;
        while (j < pairs.size() && pairs[j] == pairs[i]) {
            ++j;
        }
        const int32_t a = static_cast<int32_t>(pairs[i] >> 32);
        const int32_t b = static_cast<int32_t>(pairs[i] & 0xFFFFFFFFu);
        const int64_t length = static_cast<int64_t>(j - i);
        border[a].push_back({b, length});
        border[b].push_back({a, length});
        i = j;
    }
    pairs.clear();
    pairs.shrink_to_fit();

    // Union-find over the old labels: a region that still exists is its own parent, and a merged
    // one leads to the region that took it in.
    std::vector<int32_t> parent(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        parent[i] = i;
    }
    auto root = [&parent](int32_t l) {
        while (parent[l] != l) {
            // Skips a step of the chain on the way up, so that later lookups become shorter.
            parent[l] = parent[parent[l]];
            l = parent[l];
        }
        return l;
    };
    // Names every neighbour by its present region, drops the region itself, and adds up
    // the lengths of one neighbour.
    auto tidy = [&](int32_t r) {
        std::vector<TBorder>& list = border[r];
        for (TBorder& b : list) {
            b.first = root(b.first);
        }
        // Sorting by neighbour brings repeated names together, which lets the loop below add them
        // up in one pass.
        std::sort(list.begin(), list.end());
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].first == r) {
                continue;
            }
            if (out > 0 && list[out - 1].first == list[i].first) {
                list[out - 1].second += list[i].second;
            } else {
                // Writes into the list being read. That works because out cannot run ahead of i.
                list[out++] = list[i];
            }
        }
        list.resize(out);
    };

    using TEntry = std::pair<int64_t, int32_t>;  // area, label: smallest first
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> queue;
    for (int i = 0; i < n; ++i) {
        if (isSmall(i)) {
            queue.push({area[i], i});
        }
    }
    while (!queue.empty()) {
        // The entry is copied, not referenced, so it outlives the pop.
        const auto [entryArea, r] = queue.top();
        queue.pop();
        // Entries are not removed from the queue when a region grows; the outdated ones are
        // recognised here. Each merge adds pixels, so an old area can no longer equal the present
        // one.
        if (parent[r] != r || entryArea != area[r] || !isSmall(r)) {
            continue;  // merged away, or a stale entry of a region that has grown
        }
        tidy(r);
        if (border[r].empty()) {
            continue;  // alone: it stays as it is
        }
        int32_t target = -1;
        int64_t targetBorder = 0;
        for (const auto& [other, length] : border[r]) {
            // The longest border decides, then the larger area, then the lower label, so the
            // choice does not depend on chance. With two borders of 5 and areas of 40 and 90, the
            // region of 90 is taken.
            if (target < 0 || length > targetBorder ||
                (length == targetBorder &&
                 (area[other] > area[target] || (area[other] == area[target] && other < target)))) {
                target = other;
                targetBorder = length;
            }
        }
        // Making the target the root means that its colour, not that of the small region,
        // survives. Lists elsewhere that still name r are put right by root when tidy reads them.
        parent[r] = target;
        area[target] += area[r];
        // The merged region's neighbours join the target's list (the shorter list is
        // appended to the longer one).
        std::vector<TBorder>& into = border[target];
        std::vector<TBorder>& from = border[r];
        // Appending the shorter list keeps the copying low over many merges. The swap exchanges
        // contents only, so both references stay good.
        if (into.size() < from.size()) {
            into.swap(from);
        }
        // The joined list can now name the target itself and repeat neighbours; tidy removes both
        // before the next use.
        into.insert(into.end(), from.begin(), from.end());
        // clear() would keep the capacity; swapping with an empty vector releases it.
        std::vector<TBorder>().swap(from);
        // The new area needs a new entry, since the target's earlier one, if there was any, has
        // just become stale.
        if (isSmall(target)) {
            queue.push({area[target], target});
        }
    }
    border.clear();

    // Neighbouring regions that now share a colour become one.
    std::vector<uint32_t> colorOfLabel(static_cast<size_t>(n));
    // Each old label takes the colour of its final root. The relabelling then also joins touching
    // regions that were not merged here but now have the same colour.
    for (int i = 0; i < n; ++i) {
        colorOfLabel[i] = map.colors[static_cast<size_t>(root(i))];
    }
    RelabelByColor(map, colorOfLabel);
}

uint32_t PrepKeyColor(int position) {
    // Multiplying by an odd number is a bijection on 24-bit values, and it spreads
    // neighbouring positions over the colour space so an index map can be read by eye.
    // Position + 1 is never 0 mod 2^24, so no key is black; the one position that would
    // give white takes the value of 2^24 - 1, which no position below that reaches.
    constexpr uint32_t kSpread = 0x6B43A9u;
    constexpr uint32_t kMask = 0xFFFFFFu;
    // The 32-bit product may wrap, but the low 24 bits remain exact. Position 0 gives 0x6B43A9 and
    // position 1 gives 0xD68752.
    uint32_t rgb = (static_cast<uint32_t>(position + 1) * kSpread) & kMask;
    if (rgb == kPictureNoKeyWhite) {
        rgb = (kMask * kSpread) & kMask;
    }
    return rgb | 0xFF000000u;
}

// Scales by the tighter side so that the whole picture fits the tile with its proportions kept;
// small pictures are enlarged. A picture of 800 x 600 in a tile of 200 becomes 200 x 150. Sizes of
// zero or less give 0 x 0.
void PreviewSize(int width, int height, int tile, int& previewWidth, int& previewHeight) {
    previewWidth = 0;
    previewHeight = 0;
    if (width <= 0 || height <= 0 || tile <= 0) {
        return;
    }
    const double scale = std::min(static_cast<double>(tile) / width, static_cast<double>(tile) / height);
    // A very narrow picture could round to nothing: 1000 x 2 in a tile of 100 has a scaled height
    // of 0.2. The clamp keeps one pixel, and also stops rounding from exceeding the tile.
    previewWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, tile);
    previewHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, tile);
}

// Takes the source pixel under the centre of the preview pixel, (c + 0.5) * side / previewSide, in
// whole numbers. From side 10 to 4, pixel 0 reads 1 and pixel 3 reads 70 / 8 = 8. previewSide must
// be above 0; 64-bit arithmetic keeps the product from overflowing.
int PreviewSource(int previewCoord, int previewSide, int side) {
    const int64_t s = (static_cast<int64_t>(2) * previewCoord + 1) * side / (2 * static_cast<int64_t>(previewSide));
    return static_cast<int>(std::min<int64_t>(s, side - 1));
}

// Copies source pixels without blending. A resampled index image therefore holds only real keys,
// which SetPreviewRects needs in order to recognise them.
TPrepImage ResampleNearest(const TPrepImage& image, int width, int height) {
    TPrepImage out(width, height);
    for (int y = 0; y < height; ++y) {
        const int sy = PreviewSource(y, height, image.height);
        for (int x = 0; x < width; ++x) {
            out.At(x, y) = image.At(PreviewSource(x, width, image.width), sy);
        }
    }
    return out;
}

// Measures the regions, ranks the colours, sorts the regions and finally gives out the keys; the
// steps depend on each other in that order. The preview rectangles are not set here, as they need
// the resampled index image.
TPicturePlan PlanPicture(const TRegionMap& map, const TPrepLayout& layout) {
    TPicturePlan plan;
    plan.width = map.width;
    plan.height = map.height;
    PreviewSize(map.width, map.height, layout.previewTileSize, plan.previewWidth, plan.previewHeight);

    const int n = map.Count();
    std::vector<TPrepRegion> regions(static_cast<size_t>(n));
    // The limits start outside the picture on the opposite sides, so the first pixel of a region
    // sets all four.
    std::vector<int> minX(n, map.width), minY(n, map.height), maxX(n, -1), maxY(n, -1);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int32_t l = map.At(x, y);
            if (l < 0) {
                continue;
            }
            ++regions[l].area;
            minX[l] = std::min(minX[l], x);
            maxX[l] = std::max(maxX[l], x);
            minY[l] = std::min(minY[l], y);
            maxY[l] = std::max(maxY[l], y);
        }
    }
    const std::vector<TPrepSquare> squares = LargestSquares(map);
    std::unordered_map<uint32_t, int64_t> colorArea;
    for (int l = 0; l < n; ++l) {
        TPrepRegion& r = regions[l];
        r.label = l;
        r.color = map.colors[l];
        // The limits are inclusive, hence the + 1: a region in columns 5 to 8 is 4 wide.
        r.rect = {minX[l], minY[l], maxX[l] - minX[l] + 1, maxY[l] - minY[l] + 1};
        const TPrepSquare& sq = squares[l];
        const int side = NumberSideForSquare(sq.side, layout.maxNumberSide);
        // Centres the number in the square. A square of 25 with a cap of 16 gives side 16 and an
        // offset of 4.
        const int offset = (sq.side - side) / 2;
        r.numberRect = {sq.x + offset, sq.y + offset, side, side};
        // The target keeps the full square, without the margin and cap that apply to the number.
        r.targetSide = sq.side;
        colorArea[r.color] += r.area;
    }

    // Colours in index order: most painted area first.
    std::vector<std::pair<int64_t, uint32_t>> colors;
    for (const auto& [color, total] : colorArea) {
        colors.push_back({total, color});
    }
    // The map's iteration order is unspecified. Breaking ties in area by colour value makes the
    // indices repeatable.
    std::sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::unordered_map<uint32_t, int> colorIndex;
    for (size_t i = 0; i < colors.size(); ++i) {
        colorIndex[colors[i].second] = static_cast<int>(i);
        plan.colorList.push_back(colors[i].second);
    }
    for (TPrepRegion& r : regions) {
        r.colorIndex = colorIndex[r.color];
    }
    // Orders by colour, then top, then left edge, with the unique label to settle ties. From here
    // on a region's position in the vector is no longer its label, so the way back to the map goes
    // through r.label.
    std::sort(regions.begin(), regions.end(), [](const TPrepRegion& a, const TPrepRegion& b) {
        if (a.colorIndex != b.colorIndex) {
            return a.colorIndex < b.colorIndex;
        }
        if (a.rect.y != b.rect.y) {
            return a.rect.y < b.rect.y;
        }
        if (a.rect.x != b.rect.x) {
            return a.rect.x < b.rect.x;
        }
        return a.label < b.label;
    });
    // Keys follow the sorted position, so this loop must come after the sort.
    for (size_t i = 0; i < regions.size(); ++i) {
        regions[i].key = PrepKeyColor(static_cast<int>(i));
    }
    plan.regions = std::move(regions);
    return plan;
}

int NumberSideForSquare(int squareSide, int maxNumberSide) {
    // The margin keeps the number off the outline; the cap gives a big region a number of
    // the largest size, not a huge one.
    const int inner = squareSide - 2 * (squareSide / 10);
    // A side of 25 leaves 25 - 4 = 21, while 9 has no margin and stays 9. The result can drop as
    // the square grows: 19 gives 17 but 20 gives 16, which SquareSideForNumber has to allow for.
    return std::max(1, std::min(inner, maxNumberSide));
}

// fit is the zoom at which the whole picture just fits the view. The largest zoom is raised to fit
// if needed, so a tiny picture in a big view does not have its upper limit below its lower one.
TPrepZooms ViewZooms(int width, int height, int viewWidth, int viewHeight) {
    TPrepZooms zooms;
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) {
        return zooms;
    }
    zooms.fit = std::min(static_cast<float>(viewWidth) / static_cast<float>(width),
                         static_cast<float>(viewHeight) / static_cast<float>(height));
    zooms.largest = std::max(kPrepLargestZoom, zooms.fit);
    return zooms;
}

namespace {

// Whether `side` picture pixels are at least `pixels` on screen at `zoom`, in the float
// arithmetic of the game's drawing.
bool ReachesOnScreen(int side, float pixels, float zoom) { return static_cast<float>(side) * zoom >= pixels; }

// The fewest picture pixels that are at least `pixels` on screen at `zoom`; 0 when it
// would take more than any picture holds.
int FewestPixelsFor(float pixels, float zoom) {
    // Written as a negation so that a NaN also ends here.
    if (!(pixels > 0.0f)) {
        return 1;
    }
    // Checked before the conversion to int below, because converting a float that is too large is
    // undefined.
    if (!(zoom > 0.0f) || pixels / zoom > static_cast<float>(kPictureMaxTextureSide)) {
        return 0;
    }
    // The division gives a first guess, and the loops correct it with the same multiplication the
    // checks use, since float rounding may put the two one apart. For 20 pixels at zoom 1.5 the
    // guess is 14, and it stays: 13 reaches only 19.5.
    int side = std::max(1, static_cast<int>(std::ceil(pixels / zoom)));
    while (side > 1 && ReachesOnScreen(side - 1, pixels, zoom)) {
        --side;
    }
    while (!ReachesOnScreen(side, pixels, zoom)) {
        ++side;
    }
    return side;
}

// Ignores alpha, so palette values with and without the opaque byte compare alike.
double ColorDistance(uint32_t a, uint32_t b) { return Distance(Channels(a).data(), Channels(b).data()); }

std::string RegionText(const TPrepRegion& r) {
    char text[96];
    std::snprintf(text, sizeof text, "region at %d,%d (%dx%d, colour %d)", r.rect.x, r.rect.y, r.rect.w, r.rect.h,
                  r.colorIndex);
    return text;
}

}  // namespace

// Answers the smallest square side from which on every side holds a readable number, or 0 if the
// number would have to exceed maxNumberSide.
int SquareSideForNumber(float pixels, float zoom, int maxNumberSide) {
    const int number = FewestPixelsFor(pixels, zoom);
    if (number == 0 || number > maxNumberSide) {
        return 0;
    }
    // The number side is never below four fifths of the square side, so every side from
    // 5/4 of the number on passes; below that, find the last side that fails.
    const int sure = (5 * number + 3) / 4;
    // Searches downwards because the margin grows in jumps. For a number of 17 the search starts
    // at 22; 21 still gives 17, but 20 gives 16, so the answer is 21 even though 19 would pass as
    // well.
    for (int side = sure; side >= 1; --side) {
        if (NumberSideForSquare(side, maxNumberSide) < number) {
            return side + 1;
        }
    }
    // Reached only for a number of one pixel, which any square can hold.
    return 1;
}

// The whole square counts as the target, so neither margin nor cap enters.
int SquareSideForTarget(float pixels, float zoom) { return FewestPixelsFor(pixels, zoom); }

// Starts from minThickness and raises it to the strictest demand that is switched on. The answer
// is -1 when a demand cannot be met by any square.
int ReadableSquareSide(const TPrepReadability& figures, int maxNumberSide, int minThickness) {
    int side = minThickness;
    // Takes 0 as "impossible", as the SquareSide functions return it, and otherwise keeps the
    // larger side.
    const auto need = [&side](int s) {
        if (s == 0) {
            return false;
        }
        side = std::max(side, s);
        return true;
    };
    // A figure of 0 switches its demand off; the && then skips need, so side is left alone.
    if (figures.minNumber > 0 &&
        !need(SquareSideForNumber(static_cast<float>(figures.minNumber), figures.zooms.largest, maxNumberSide))) {
        return -1;
    }
    // The fit zoom has a meaning only with a known view, so this demand also depends on hasView.
    if (figures.minNumberAtFit > 0 && figures.hasView &&
        !need(SquareSideForNumber(static_cast<float>(figures.minNumberAtFit), figures.zooms.fit, maxNumberSide))) {
        return -1;
    }
    if (figures.minTarget > 0 &&
        !need(SquareSideForTarget(static_cast<float>(figures.minTarget), figures.zooms.largest))) {
        return -1;
    }
    return side;
}

// A minimum of 0 turns the rule off, and pictures with fewer than colorRuleFrom regions are
// exempt.
bool ColorRuleApplies(const TPrepReadability& figures, int regionCount) {
    return figures.minColorRegions > 0 && regionCount >= figures.colorRuleFrom;
}

// Lists each missed demand as one line of text; an empty list means that the plan meets them all.
// It compares through ReachesOnScreen, as the side calculations do, so rounding cannot make a side
// computed there fail here.
std::vector<std::string> ReadabilityFaults(const TPicturePlan& plan, const TPrepReadability& figures) {
    std::vector<std::string> faults;
    char text[160];
    for (const TPrepRegion& r : plan.regions) {
        const int cell = std::min(r.numberRect.w, r.numberRect.h);
        if (figures.minNumber > 0 && !ReachesOnScreen(cell, static_cast<float>(figures.minNumber), figures.zooms.largest)) {
            std::snprintf(text, sizeof text, ": number cell %.1f px tall at the largest zoom, under %d",
                          cell * figures.zooms.largest, figures.minNumber);
            faults.push_back(RegionText(r) + text);
        }
        if (figures.minNumberAtFit > 0 && figures.hasView &&
            !ReachesOnScreen(cell, static_cast<float>(figures.minNumberAtFit), figures.zooms.fit)) {
            std::snprintf(text, sizeof text, ": number cell %.1f px tall at the fit zoom, under %d",
                          cell * figures.zooms.fit, figures.minNumberAtFit);
            faults.push_back(RegionText(r) + text);
        }
        // Tests the full square, not the number cell, so a capped number does not make the target
        // look too small.
        if (figures.minTarget > 0 && !ReachesOnScreen(r.targetSide, static_cast<float>(figures.minTarget), figures.zooms.largest)) {
            std::snprintf(text, sizeof text, ": click target %.1f px across at the largest zoom, under %d",
                          r.targetSide * figures.zooms.largest, figures.minTarget);
            faults.push_back(RegionText(r) + text);
        }
    }
    if (ColorRuleApplies(figures, static_cast<int>(plan.regions.size()))) {
        std::vector<int> count(plan.colorList.size(), 0);
        // Points at the first region of each colour, the topmost one given the plan's order. The
        // pointers go into plan.regions, which does not change here.
        std::vector<const TPrepRegion*> first(plan.colorList.size(), nullptr);
        for (const TPrepRegion& r : plan.regions) {
            ++count[static_cast<size_t>(r.colorIndex)];
            if (!first[static_cast<size_t>(r.colorIndex)]) {
                first[static_cast<size_t>(r.colorIndex)] = &r;
            }
        }
        for (size_t i = 0; i < count.size(); ++i) {
            if (count[i] >= figures.minColorRegions) {
                continue;
            }
            const uint32_t c = plan.colorList[i];
            std::snprintf(text, sizeof text,
                          "colour %zu (#%02X%02X%02X) has %d region%s (first at %d,%d); a picture of %zu regions "
                          "needs %d of every colour",
                          i, PrepRed(c), PrepGreen(c), PrepBlue(c), count[i], count[i] == 1 ? "" : "s",
                          first[i] ? first[i]->rect.x : 0, first[i] ? first[i]->rect.y : 0, plan.regions.size(),
                          figures.minColorRegions);
            faults.push_back(text);
        }
    }
    return faults;
}

// Removes colours with too few regions, one per round, by recolouring them to the nearest
// remaining colour; answers how many went. Recolouring can join regions and so push another colour
// below the minimum, or take the picture out of the rule, which is why all counts are taken anew
// each round. The loop ends because every round leaves one colour fewer.
int RecolorLoneColors(TRegionMap& map, const TPrepReadability& figures) {
    int gone = 0;
    while (ColorRuleApplies(figures, map.Count())) {
        // Regions and painted pixels per colour, in colour order for a stable answer.
        std::map<uint32_t, std::pair<int, int64_t>> perColor;
        for (uint32_t c : map.colors) {
            ++perColor[c].first;
        }
        for (int32_t l : map.labels) {
            if (l >= 0) {
                ++perColor[map.colors[static_cast<size_t>(l)]].second;
            }
        }
        // The last colour has no other to go to, even if it has too few regions.
        if (perColor.size() < 2) {
            break;
        }
        uint32_t lone = 0;
        int64_t loneArea = -1;
        for (const auto& [color, counts] : perColor) {
            // Among the failing colours the one with the least painted area goes first, so little
            // of the picture changes. The map is ordered and the comparison strict, so a tie goes
            // to the lower colour value.
            if (counts.first < figures.minColorRegions && (loneArea < 0 || counts.second < loneArea)) {
                lone = color;
                loneArea = counts.second;
            }
        }
        if (loneArea < 0) {
            break;
        }
        uint32_t nearest = 0;
        double nearestDistance = std::numeric_limits<double>::max();
        for (const auto& entry : perColor) {
            const double d = ColorDistance(entry.first, lone);
            // The colour itself would win at distance 0 and has to be left out. With at least two
            // colours present, another one is found.
            if (entry.first != lone && d < nearestDistance) {
                nearest = entry.first;
                nearestDistance = d;
            }
        }
        std::vector<uint32_t> colorOfLabel = map.colors;
        // Changes all regions of the colour at once; RelabelByColor then joins those that touch a
        // region of the new colour.
        std::replace(colorOfLabel.begin(), colorOfLabel.end(), lone, nearest);
        RelabelByColor(map, colorOfLabel);
        ++gone;
    }
    return gone;
}

// Paints each region in its key. Keys are looked up through r.label because the plan is sorted
// differently from the map, so the plan must come from this same map. Pixels outside the regions
// keep the image's initial value.
TPrepImage MakeIndexImage(const TRegionMap& map, const TPicturePlan& plan) {
    std::vector<uint32_t> keyOfLabel(static_cast<size_t>(map.Count()), 0);
    for (const TPrepRegion& r : plan.regions) {
        keyOfLabel[static_cast<size_t>(r.label)] = r.key;
    }
    TPrepImage out(map.width, map.height);
    for (size_t i = 0; i < map.labels.size(); ++i) {
        if (map.labels[i] >= 0) {
            out.pixels[i] = keyOfLabel[static_cast<size_t>(map.labels[i])];
        }
    }
    return out;
}

// Paints the regions in their flat colours or, with fromSource, in the original pixels. The source
// is read with the map's index, so both must have the same dimensions.
TPrepImage MakeFinishedImage(const TRegionMap& map, const TPicturePlan& plan,
                             const TPrepImage& source, bool fromSource) {
    std::vector<uint32_t> colorOfLabel(static_cast<size_t>(map.Count()), 0);
    for (const TPrepRegion& r : plan.regions) {
        colorOfLabel[static_cast<size_t>(r.label)] = r.color;
    }
    TPrepImage out(map.width, map.height);
    for (size_t i = 0; i < map.labels.size(); ++i) {
        if (map.labels[i] < 0) {
            continue;
        }
        // The alpha of a source pixel is replaced by 255, since a pixel just above the opacity
        // threshold would otherwise stay partly transparent: 0xC0102030 becomes 0xFF102030.
        out.pixels[i] = fromSource ? ((source.pixels[i] & 0xFFFFFFu) | 0xFF000000u)
                                   : colorOfLabel[static_cast<size_t>(map.labels[i])];
    }
    return out;
}

// Works pixel by pixel on a copy and leaves the finished image as it was.
TPrepImage ScrambleFinishedImage(const TPrepImage& finished) {
    TPrepImage out = finished;
    for (uint32_t& v : out.pixels) {
        v = ScramblePictureResultPixel(v);
    }
    return out;
}

// Blackens region pixels that have a different value beside, above or below them. Both sides of a
// border are marked, so a line between two regions is two pixels wide. The rim of the picture
// alone makes no line, but a region next to an area without one is outlined.
TPrepImage MakeStrokeImage(const TPrepImage& indexImage) {
    const int w = indexImage.width;
    const int h = indexImage.height;
    TPrepImage out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!IsPictureRegionPixel(indexImage.At(x, y))) {
                continue;
            }
            const uint32_t v = indexImage.At(x, y);
            const bool edge = (x + 1 < w && indexImage.At(x + 1, y) != v) ||
                              (y + 1 < h && indexImage.At(x, y + 1) != v) ||
                              (x > 0 && indexImage.At(x - 1, y) != v) || (y > 0 && indexImage.At(x, y - 1) != v);
            if (edge) {
                out.At(x, y) = 0xFF000000u;
            }
        }
    }
    return out;
}

// Finds where each region ended up in the small index image by looking for its key. This needs the
// keys that PlanPicture gave out and an image resampled without blending.
void SetPreviewRects(TPicturePlan& plan, const TPrepImage& previewIndex) {
    std::unordered_map<uint32_t, size_t> byKey;
    for (size_t i = 0; i < plan.regions.size(); ++i) {
        byKey[plan.regions[i].key] = i;
    }
    const size_t n = plan.regions.size();
    std::vector<int> minX(n, previewIndex.width), minY(n, previewIndex.height), maxX(n, -1), maxY(n, -1);
    for (int y = 0; y < previewIndex.height; ++y) {
        for (int x = 0; x < previewIndex.width; ++x) {
            const auto it = byKey.find(previewIndex.At(x, y));
            if (it == byKey.end()) {
                continue;
            }
            const size_t i = it->second;
            minX[i] = std::min(minX[i], x);
            maxX[i] = std::max(maxX[i], x);
            minY[i] = std::min(minY[i], y);
            maxY[i] = std::max(maxY[i], y);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        TPrepRegion& r = plan.regions[i];
        // A limit still at -1 means that no preview pixel carried this key.
        if (maxX[i] >= 0) {
            r.previewRect = {minX[i], minY[i], maxX[i] - minX[i] + 1, maxY[i] - minY[i] + 1};
            continue;
        }
        // Lost in the resampling: the play rectangle scaled down, at least one pixel.
        const auto scale = [](int v, int to, int from) {
            // Rounds down; the product is 64-bit so large coordinates do not overflow, and the
            // divisor is kept above 0.
            return static_cast<int>(static_cast<int64_t>(v) * to / std::max(1, from));
        };
        // In a picture 1000 wide with a preview of 100, a region at x 995 and 3 wide gives x0 =
        // 99. Its right edge also scales to 99, so the + 1 below makes x1 = 100 and the width 1.
        const int x0 = std::min(scale(r.rect.x, previewIndex.width, plan.width), previewIndex.width - 1);
        const int y0 = std::min(scale(r.rect.y, previewIndex.height, plan.height), previewIndex.height - 1);
        const int x1 = std::max(x0 + 1, std::min(previewIndex.width,
                                                 scale(r.rect.x + r.rect.w, previewIndex.width, plan.width)));
        const int y1 = std::max(y0 + 1, std::min(previewIndex.height,
                                                 scale(r.rect.y + r.rect.h, previewIndex.height, plan.height)));
        // Only an empty preview makes x0 or y0 negative; the result is then a rectangle of size 0
        // at 0.
        r.previewRect = {std::max(0, x0), std::max(0, y0), x1 - std::max(0, x0), y1 - std::max(0, y0)};
    }
}

namespace {

// Goes through the input once, so the ampersands it writes are not escaped a second time: a<b
// becomes a&lt;b. Both kinds of quote are covered, which suits text placed inside an attribute.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Writes x, y, width and height in that order; four integers of up to 11 characters and three
// separators fit the buffer.
std::string RectText(const TPrepRect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d%c%d%c%d%c%d", r.x, kPictureRectSeparator, r.y,
                  kPictureRectSeparator, r.w, kPictureRectSeparator, r.h);
    return text;
}

// Four integers red.green.blue.alpha; each reads back as byte / 255 and packs back to the
// same byte.
std::string ColorText(uint32_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", PrepRed(v), PrepGreen(v), PrepBlue(v), PrepAlpha(v));
    return text;
}

}  // namespace

// Writes one element per region in the plan's order, with the key as infocolor to tie it to the
// index image. SetPreviewRects must have run before, because prevrect is printed as it stands.
std::string PictureXml(const TPicturePlan& plan, const std::string& name, const std::string& strokeName) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<picture name=\"" + EscapeXml(name) + "\" strokename=\"" + EscapeXml(strokeName) + "\">\n";
    for (const TPrepRegion& r : plan.regions) {
        xml += "  <rect rect=\"" + RectText(r.rect) + "\" prevrect=\"" + RectText(r.previewRect) +
               "\" numrect=\"" + RectText(r.numberRect) + "\" color=\"" + ColorText(r.color) +
               "\" coloridx=\"" + std::to_string(r.colorIndex) + "\" infocolor=\"" + ColorText(r.key) +
               "\"/>\n";
    }
    xml += "</picture>\n";
    return xml;
}
