/*
 * Measures and draws text from glyph sheets, stacking several layers per character. The
 * constructor loads the descriptor, and BuildActiveLayers picks the layers that fit the current
 * point size and tags, rescales their sheets where needed and derives the font metrics. Size,
 * scale and tag changes only mark that result stale; EnsureLayers rebuilds it before the next
 * metric, measurement or drawing. Render places the glyphs in a queue shared by all fonts, then
 * draws them bucket by bucket, so one call must finish before another starts.
 */
#include "gfx/fonts/image_font.h"

#include <SDL.h>

#include <algorithm>

#include "core/log.h"
#include "core/renderer.h"
#include "data/saturate.h"
#include "data/string_utils.h"
#include "gfx/frame_sheet.h"
#include "gfx/static_image.h"
#include "platform/window_frame.h"

namespace {

// The one glyph queue of all fonts: records are taken in text order and chained into 256
// buckets by draw order, so drawing sorts without sorting and allocates nothing.
struct TGlyphRecord {
    // Points into an ActiveFontLayer of the font being rendered, so it holds only until that font
    // rebuilds or clears its active layers. Render fills and draws the queue within one call for
    // this reason.
    const TTextureHandle* sheet = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    TFontRect source;
    int32_t drawMode = 0;
    uint32_t color = 0;
    // Index in gQueue of the next record in the same bucket; -1 ends the chain.
    int32_t next = -1;
};

TGlyphRecord gQueue[ImageFont::kGlyphQueueSize];
// Index of the first and last record of each bucket, -1 when the bucket is empty. The tail lets a
// record be appended without walking the chain.
int32_t gBucketHead[256];
int32_t gBucketTail[256];
int32_t gQueueUsed = 0;

// The heads need -1 because 0 is a valid record index. Old records can stay as they are, since
// Render writes every field of a record when it takes it again.
void EmptyQueue() {
    std::fill(std::begin(gBucketHead), std::end(gBucketHead), -1);
    std::fill(std::begin(gBucketTail), std::end(gBucketTail), -1);
    gQueueUsed = 0;
}

// The drawable every queued glyph is drawn through; it holds a sheet only while drawing.
StaticImage& GlyphImage() {
    static StaticImage image;
    return image;
}

// Works on each 8-bit channel, alpha included: given times mult over 255, plus add, capped at 255.
// A given channel of 128 with mult 255 and add 16 becomes 144. The layer defaults, mult all ones
// and add zero, leave the colour unchanged.
uint32_t ModulateColor(uint32_t given, uint32_t mult, uint32_t add) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t g = (given >> shift) & 0xFF;
        const uint32_t m = (mult >> shift) & 0xFF;
        const uint32_t a = (add >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, m * g / 255 + a) << shift;
    }
    return out;
}

bool Contains(const std::vector<std::u16string>& list, const std::u16string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The cast keeps bytes above 127 positive where char is signed: 0xE9 must become 233, not
// 0xFFFFFFE9.
uint32_t TextUnit(const std::string& text, size_t i) { return static_cast<uint8_t>(text[i]); }
uint32_t TextUnit(const std::u16string& text, size_t i) { return text[i]; }

}  // namespace

// ---- ActiveFontLayer --------------------------------------------------------------------

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : layer(other.layer), sheet(other.sheet), rescaled(other.rescaled) {
    // The rectangle blocks are owned by each object and so are copied one by one; the layer
    // pointer still refers to the same FontLayer.
    for (size_t i = 0; i < rects.size(); ++i) {
        if (other.rects[i]) rects[i] = std::make_unique<RectBlock>(*other.rects[i]);
    }
}

ActiveFontLayer& ActiveFontLayer::operator=(const ActiveFontLayer& other) {
    if (this == &other) return *this;
    // The copy is made first, so a failed allocation leaves this object untouched. The last step
    // relies on the class having a move assignment; without one it would call this operator again
    // without end.
    ActiveFontLayer copy(other);
    *this = std::move(copy);
    return *this;
}

// Makes the block on first use. Code 0x0141 lies in block 1 at entry 0x41.
TFontRect& ActiveFontLayer::Rect(char16_t code) {
    auto& block = rects[code >> 8];
    if (!block) block = std::make_unique<RectBlock>();
    return (*block)[code & 0xFF];
}

// Unlike Rect, this never makes a block: a null answer means that no character with this high byte
// has a cell.
const TFontRect* ActiveFontLayer::FindRect(char16_t code) const {
    const RectBlock* block = rects[code >> 8].get();
    return block != nullptr ? &(*block)[code & 0xFF] : nullptr;
}

// ---- ImageFont --------------------------------------------------------------------------

ImageFont::ImageFont(const std::string& fileName) {
    mData = new FontData();
    mData->AddReference();
    mData->LoadFromFile(fileName);
    // The default size is known only after loading, and the layers are chosen by it, so these
    // steps must keep their order.
    mPointSize = mData->GetDefaultPointSize();
    BuildActiveLayers();
    mLayersValid = true;
}

// A clone shares the FontData through one more reference but has its own size, scale, tags and
// active layers, so changing one font leaves the other's choice of layers alone. The int is not
// read.
ImageFont::ImageFont(const ImageFont& other, int)
    : TMyFont(other),
      mData(other.mData),
      mPointSize(other.mPointSize),
      mTags(other.mTags),
      mLayersValid(other.mLayersValid),
      mActive(other.mActive),
      mScale(other.mScale) {
    mData->AddReference();
}

ImageFont::~ImageFont() {
    // The active layers point to FontLayer objects owned by the data, so they go before Release,
    // which may delete the data.
    mActive.clear();
    mTags.clear();
    mData->Release();
    mData = nullptr;
}

TMyFont* ImageFont::Clone() const { return new ImageFont(*this, 0); }

// The metrics follow the active layers, so a size, scale or tag change shows in them at
// once rather than after the next measurement.
int32_t ImageFont::GetAscent() {
    EnsureLayers();
    return mAscent;
}
int32_t ImageFont::GetAscentPadding() {
    EnsureLayers();
    return mAscentPadding;
}
// The part of the height below the ascent: height 26 with ascent 20 gives 6.
int32_t ImageFont::GetDescent() {
    EnsureLayers();
    return mHeight - mAscent;
}
int32_t ImageFont::GetHeight() {
    EnsureLayers();
    return mHeight;
}
int32_t ImageFont::GetLineSpacingOffset() {
    EnsureLayers();
    return mLineSpacingOffset;
}
int32_t ImageFont::GetLineSpacing() {
    EnsureLayers();
    return mHeight + mLineSpacingOffset;
}

// Several changes in a row cost a single rebuild here. Code that reads mActive or the metrics has
// to come through this first.
void ImageFont::EnsureLayers() {
    if (mLayersValid) return;
    BuildActiveLayers();
    mLayersValid = true;
}

void ImageFont::SetPointSize(int32_t size) {
    mPointSize = size;
    mLayersValid = false;
}

void ImageFont::SetScale(float scale) {
    mScale = scale;
    mLayersValid = false;
}

// Tags are stored and looked up in the form ToUpperW gives, so letter case makes no difference to
// callers.
bool ImageFont::HasTag(const std::string& tag) const { return Contains(mTags, ToUpperW(WidenBytes(tag))); }

bool ImageFont::AddTag(const std::string& tag) {
    // A tag already present changes nothing and keeps the built layers, which spares a needless
    // rebuild.
    if (HasTag(tag)) return false;
    mTags.push_back(ToUpperW(WidenBytes(tag)));
    mLayersValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    // AddTag refuses duplicates, so removing the one match is enough.
    auto it = std::find(mTags.begin(), mTags.end(), ToUpperW(WidenBytes(tag)));
    if (it == mTags.end()) return false;
    mTags.erase(it);
    mLayersValid = false;
    return true;
}

// A name without a define gives an empty text.
std::u16string ImageFont::GetDefineText(const std::string& name) const {
    const DataElement* element = mData->FindDefine(WidenBytes(name));
    return element != nullptr ? DescParserW::ToText(*element) : std::u16string();
}

// Walks the layers in descriptor order and keeps that order in mActive. Render relies on it: among
// glyphs of one character with the same draw order, a later layer is drawn over an earlier one.
void ImageFont::BuildActiveLayers() {
    // Returning before the clear leaves the active list and the metrics as they were.
    if (!mData->IsLoaded()) return;
    mActive.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;
    bool first = true;
    for (const auto& owned : mData->GetLayers()) {
        const FontLayer& layer = *owned;
        // Both ends of the range belong to it: limits 10 and 14 accept sizes 10 to 14. A maximum
        // of -1 means no upper limit.
        if (mPointSize < layer.minPointSize) continue;
        if (layer.maxPointSize != -1 && mPointSize > layer.maxPointSize) continue;
        bool applies = true;
        // Every required tag must be set on the font, and no tag set on the font may be among the
        // excluded ones.
        for (const std::u16string& tag : layer.requiredTags) applies = applies && Contains(mTags, tag);
        for (const std::u16string& tag : mTags) applies = applies && !Contains(layer.excludedTags, tag);
        if (!applies) continue;

        mActive.emplace_back();
        ActiveFontLayer& active = mActive.back();
        active.layer = &layer;
        // The scale factor is kept as the fraction m / d, which the glyph cells and the metrics
        // below both use.
        float m = 1.0f;
        float d = 1.0f;
        // At its native size the layer uses its own image, and the cells are the glyph rectangles
        // within it. A layer point size of 0 means the layer has no native size and follows the
        // scale alone.
        if (mScale == 1.0f && (layer.pointSize == 0 || layer.pointSize == mPointSize)) {
            active.sheet = layer.image;
            for (size_t b = 0; b < layer.glyphs.size(); ++b) {
                if (!layer.glyphs[b]) continue;
                active.rects[b] = std::make_unique<ActiveFontLayer::RectBlock>();
                for (size_t i = 0; i < 256; ++i) {
                    const CharData& r = (*layer.glyphs[b])[i];
                    (*active.rects[b])[i] = TFontRect{r.imageX, r.imageY, r.imageW, r.imageH};
                }
            }
        } else {
            if (layer.pointSize != 0) {
                // Point size 24 at scale 1.5 on a layer made for 12 gives 36 / 12, so a glyph 10
                // wide gets a cell 30 wide.
                m = static_cast<float>(mPointSize) * mScale;
                d = static_cast<float>(layer.pointSize);
            } else {
                m = mScale;
            }
            // Up to 65536 cell widths are added here, which could pass the 32-bit range before the
            // sheet size is checked.
            int64_t pen = 0;
            int32_t tallest = 0;
            for (size_t b = 0; b < layer.glyphs.size(); ++b) {
                if (!layer.glyphs[b]) continue;
                active.rects[b] = std::make_unique<ActiveFontLayer::RectBlock>();
                for (size_t i = 0; i < 256; ++i) {
                    const CharData& r = (*layer.glyphs[b])[i];
                    // Cells are packed from left to right: widths 10, 12 and 8 start at 0, 10 and
                    // 22 and need a sheet 30 wide. Records without a glyph have zero width and
                    // take no room.
                    const int32_t w = TruncToInt32(static_cast<float>(r.imageW) * m / d);
                    const int32_t h = TruncToInt32(static_cast<float>(r.imageH) * m / d);
                    (*active.rects[b])[i] = TFontRect{ClampToInt32(pen), 0, w, h};
                    pen += w;
                    tallest = std::max(tallest, h);
                }
            }
            // Set even when no sheet results. The layer then still counts in the metrics, the
            // measurements and the pen movement.
            active.rescaled = true;
            // The cells lie in one row; a sheet larger than the engine makes is not made
            // (the layer then draws nothing).
            if (pen <= kMaxSheetSide && tallest <= kMaxSheetSide) {
                BuildRescaledSheet(active, static_cast<int32_t>(pen), tallest);
            } else {
                LogPrintf(GetLog(), "font %s: a rescaled sheet of %lldx%d is not made", mData->GetFileName().c_str(),
                          static_cast<long long>(pen), tallest);
            }
        }

        auto scaled = [m, d](int32_t v) { return TruncToInt32(static_cast<float>(v) * m / d); };
        mAscent = std::max(mAscent, scaled(layer.ascent));
        mHeight = std::max(mHeight, scaled(layer.glyphHeight));
        // The padding is the smallest and the line spacing offset the largest of all active
        // layers. Both must start from the first layer's value: starting from 0, the minimum could
        // never rise above 0 and the maximum never fall below it.
        if (first) {
            mAscentPadding = scaled(layer.ascentPadding);
            mLineSpacingOffset = scaled(layer.lineSpacingOffset);
        } else {
            mAscentPadding = std::min(mAscentPadding, scaled(layer.ascentPadding));
            mLineSpacingOffset = std::max(mLineSpacingOffset, scaled(layer.lineSpacingOffset));
        }
        first = false;
    }
}

// Expects active.rects to hold a block for every block of the layer's glyph table, with the cells
// already laid out within sheetW by sheetH. When a step fails, active.sheet stays empty and Render
// skips the layer's glyphs.
void ImageFont::BuildRescaledSheet(ActiveFontLayer& active, int32_t sheetW, int32_t sheetH) {
    // The cells are drawn into an ARGB render target cleared to transparent and read back
    // into a static texture: the sheet keeps the glyphs' transparency (so cells blend over
    // the screen instead of drawing as opaque boxes) and survives a reset of the renderer's
    // targets.
    const FontLayer& layer = *active.layer;
    SDL_Renderer* renderer = GetSdlRenderer();
    SDL_Texture* source = layer.image ? layer.image->GetSdlTexture() : nullptr;
    // All of this is checked before any renderer state changes, so leaving here needs no
    // restoring.
    if (renderer == nullptr || source == nullptr || sheetW <= 0 || sheetH <= 0 || !IsTextureThread()) return;

    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sheetW, sheetH);
    if (target == nullptr) return;
    // Made before the target is switched, so a failure has only the target texture to destroy.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr) {
        FrameDestroyTexture(target);
        return;
    }

    // Switching to another texture target resets the scale, viewport and clip rectangle,
    // and SDL brings them back only when it returns to the window: a sheet made while text
    // draws into a texture must leave that texture's settings as they were.
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    // The flag is saved apart from the rectangle because setting any rectangle, even an empty one,
    // would turn clipping on where it was off.
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetRenderDrawColor(renderer, &dr, &dg, &db, &da);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
    // The source is the layer's own image, shared with every font that uses this layer, so its
    // blend mode and modulation are put back afterwards.
    SDL_BlendMode sourceBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &sourceBlend);
    Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
    SDL_GetTextureColorMod(source, &mr, &mg, &mb);
    SDL_GetTextureAlphaMod(source, &ma);

    bool ok = FrameSetTarget(renderer, target) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        FrameClear(renderer);
        // The glyph pixels, alpha included, replace the transparent cell.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        // Neutral modulation copies the pixels unchanged; the text colour is applied only when
        // Render draws the sheet.
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        for (size_t b = 0; b < layer.glyphs.size(); ++b) {
            if (!layer.glyphs[b]) continue;
            for (size_t i = 0; i < 256; ++i) {
                const CharData& r = (*layer.glyphs[b])[i];
                const TFontRect& cell = (*active.rects[b])[i];
                // A real glyph can still shrink to an empty cell: a width of 1 at half size is cut
                // to 0.
                if (cell.w <= 0 || cell.h <= 0 || r.imageW <= 0 || r.imageH <= 0) continue;
                const SDL_Rect from{r.imageX, r.imageY, r.imageW, r.imageH};
                const SDL_FRect to{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.w),
                                   static_cast<float>(cell.h)};
                FrameCopy(renderer, source, &from, &to);
            }
        }
        // The pixels have to be read while the texture is still the current target; the null
        // rectangle takes all of it.
        ok = FrameReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    }
    // Runs after a failure too, so the caller's target and settings come back either way. The
    // target must also be switched away before it is destroyed below.
    FrameSetTarget(renderer, previousTarget);
    // The viewport is given in units of the scale in force, so the scale comes first.
    SDL_RenderSetScale(renderer, scaleX, scaleY);
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(renderer, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    SDL_SetTextureBlendMode(source, sourceBlend);
    SDL_SetTextureColorMod(source, mr, mg, mb);
    SDL_SetTextureAlphaMod(source, ma);
    FrameDestroyTexture(target);

    if (ok) {
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_BLEND);
        active.sheet = CreateTextureFromSurface(pixels);
    }
    // The surface still belongs to this function after the texture is made, so it is freed on both
    // paths.
    SDL_FreeSurface(pixels);
}

// The advance of one character is the largest over the active layers, each adding its scaled width
// to its scaled spacing and kerning against the previous character. Width 10, spacing 1 and
// kerning -2 give 9 at native size. A previous code of 0 means there is none, and spacing is then
// left out as well.
int32_t ImageFont::Advance(uint32_t code, uint32_t previous, bool wide) {
    EnsureLayers();
    uint32_t g = code;
    uint32_t p = previous;
    // The character map has 256 entries and MapChar looks only at the low byte, so a wide code
    // such as 0x0141 must bypass it or it would be taken for 0x41.
    if (!wide || g < 256) g = mData->MapChar(g);
    if (p != 0 && (!wide || p < 256)) p = mData->MapChar(p);
    int64_t best = 0;
    for (const ActiveFontLayer& active : mActive) {
        const FontLayer& layer = *active.layer;
        const CharData* r = layer.FindGlyph(static_cast<char16_t>(g));
        if (r == nullptr) continue;
        auto scaled = [&](int32_t v) -> int64_t {
            if (layer.pointSize == 0) return TruncToInt32(static_cast<float>(v) * mScale);
            return TruncToInt32(static_cast<float>(v) * (static_cast<float>(mPointSize) * mScale) /
                                static_cast<float>(layer.pointSize));
        };
        const int64_t base = scaled(r->width);
        int64_t extra = 0;
        if (p != 0) {
            const CharData* before = layer.FindGlyph(static_cast<char16_t>(p));
            if (before == nullptr) continue;
            // Kerning is stored with the earlier character of a pair and indexed by the later one;
            // a missing row means no adjustment.
            const int8_t* row = before->GetKerningRow(g >> 8);
            const int32_t kern = row != nullptr ? row[g & 0xFF] : 0;
            extra = scaled(layer.spacing + kern);
        }
        // Starting from 0, the result is never negative, and a character that no layer knows
        // advances by 0.
        best = std::max(best, base + extra);
    }
    return ClampToInt32(best);
}

int32_t ImageFont::GlyphAdvance(uint8_t code, uint8_t previous) { return Advance(code, previous, false); }

int32_t ImageFont::GlyphAdvanceW(char16_t code, char16_t previous) { return Advance(code, previous, true); }

int32_t ImageFont::MeasureString(const std::u16string& text) {
    int64_t total = 0;
    uint8_t previous = 0;
    for (char16_t unit : text) {
        // Only the low byte of each unit counts here, so 0x0141 is measured as 0x41.
        // MeasureStringW uses the whole code.
        const auto code = static_cast<uint8_t>(unit & 0xFF);
        total += GlyphAdvance(code, previous);
        previous = code;
    }
    return ClampToInt32(total);
}

int32_t ImageFont::MeasureStringW(const std::u16string& text) {
    int64_t total = 0;
    char16_t previous = 0;
    for (char16_t unit : text) {
        total += GlyphAdvanceW(unit, previous);
        // The unmapped code is kept, because Advance maps both characters itself and a mapped one
        // would go through the table twice.
        previous = unit;
    }
    return ClampToInt32(total);
}

// Works in two passes: the first walks the text, queues one record per character and layer and
// moves the pen; the second draws the queue. With draw false only the first runs, which serves
// callers that want the rectangles or the width. Here y is the baseline, from which each layer's
// ascent is subtracted.
template <typename Text>
void ImageFont::Render(int32_t x, int32_t y, const Text& text, bool wide, uint32_t color,
                       std::vector<TFontRect>* glyphs, int32_t* width, bool draw) {
    EnsureLayers();
    EmptyQueue();
    if (glyphs != nullptr) glyphs->clear();
    if (!mData->IsLoaded()) {
        if (width != nullptr) *width = 0;
        return;
    }
    auto mapped = [&](uint32_t unit) -> uint32_t {
        if (!wide || unit < 256) return mData->MapChar(unit);
        return unit;
    };

    // The pen and the glyph positions in 64 bits: a long text of wide glyphs may run past
    // the 32-bit range, and what lands there is kept at its end.
    int64_t pen = x;
    bool full = false;
    for (size_t i = 0; i < text.size() && !full; ++i) {
        const uint32_t g = mapped(TextUnit(text, i));
        // 0 stands for no following character, so the last one gets neither spacing nor kerning.
        const uint32_t n = i + 1 < text.size() ? mapped(TextUnit(text, i + 1)) : 0;
        // Starting at the pen means that a character never moves it to the left, and one found in
        // no layer leaves it in place.
        int64_t nextPen = pen;
        for (const ActiveFontLayer& active : mActive) {
            const FontLayer& layer = *active.layer;
            const CharData* r = layer.FindGlyph(static_cast<char16_t>(g));
            const TFontRect* source = active.FindRect(static_cast<char16_t>(g));
            if (r == nullptr || source == nullptr) continue;

            int32_t kern = 0;
            if (n != 0) {
                const int8_t* row = r->GetKerningRow(n >> 8);
                if (row != nullptr) kern = row[n & 0xFF];
            }
            // Point size 18 on a layer made for 12 at scale 2 gives 1.5 * 2 = 3.
            const float f = layer.pointSize != 0
                                ? static_cast<float>(mPointSize) / static_cast<float>(layer.pointSize) * mScale
                                : mScale;
            int64_t gx = 0;
            int64_t gy = 0;
            int64_t advance = 0;
            int64_t extra = 0;
            // At factor 1 the sums stay in integers, which avoids the rounding of floats for large
            // values. With y 100, ascent 20 and offset 3 the glyph's top is at 83.
            if (f == 1.0f) {
                gx = static_cast<int64_t>(r->offsetX) + layer.offsetX + pen;
                gy = static_cast<int64_t>(r->offsetY) + layer.offsetY + y - layer.ascent;
                advance = r->width;
                extra = n != 0 ? layer.spacing + kern : 0;
            } else {
                gx = TruncToInt32(static_cast<float>(r->offsetX + layer.offsetX) * f) + pen;
                // Ascent and offsets are combined before scaling, so they are rounded once. With
                // the same numbers at factor 2 the distance 17 becomes 34 and the top is at 66.
                gy = y - static_cast<int64_t>(TruncToInt32(static_cast<float>(layer.ascent - r->offsetY - layer.offsetY) * f));
                advance = TruncToInt32(static_cast<float>(r->width) * f);
                extra = n != 0 ? TruncToInt32(static_cast<float>(layer.spacing + kern) * f) : 0;
            }
            // Orders from -128 to 127 get a bucket each: -5 goes to 123 and is drawn before order
            // 0 in 128. Orders beyond that range share the first or last bucket.
            const int32_t bucket = std::clamp(r->order + layer.baseOrder + 128, 0, 255);

            // Glyphs that earlier layers queued for this character stay in the queue and are still
            // drawn.
            if (gQueueUsed >= kGlyphQueueSize) {
                full = true;
                break;
            }
            const int32_t index = gQueueUsed++;
            TGlyphRecord& record = gQueue[index];
            record.sheet = &active.sheet;
            record.x = ClampToInt32(gx);
            record.y = ClampToInt32(gy);
            // For a rescaled layer this cell already has its final size.
            record.source = *source;
            record.drawMode = layer.drawMode;
            record.color = ModulateColor(color, layer.colorMult, layer.colorAdd);
            record.next = -1;
            // Appending at the tail keeps text order within a bucket, so of two overlapping glyphs
            // with equal order the later one is on top.
            if (gBucketTail[bucket] < 0) {
                gBucketHead[bucket] = index;
            } else {
                gQueue[gBucketTail[bucket]].next = index;
            }
            gBucketTail[bucket] = index;

            // The list gets one rectangle per character and layer, not one per character, so its
            // indices need not match text positions.
            if (glyphs != nullptr) glyphs->push_back(TFontRect{record.x, record.y, source->w, source->h});
            // All layers of a character start from the same pen, and the widest advance decides
            // where the next character begins.
            nextPen = std::max(nextPen, pen + advance + extra);
        }
        // A character cut short by the full queue does not move the pen.
        if (!full) pen = nextPen;
    }
    if (width != nullptr) *width = ClampToInt32(pen - x);

    if (!draw) return;
    StaticImage& image = GlyphImage();
    // Rising bucket order puts glyphs with a higher draw order on top, across the whole text and
    // not just within one character.
    for (int32_t bucket = 0; bucket < 256; ++bucket) {
        for (int32_t index = gBucketHead[bucket]; index >= 0; index = gQueue[index].next) {
            const TGlyphRecord& record = gQueue[index];
            const TTextureHandle& sheet = *record.sheet;
            if (!sheet || sheet->GetWidth() == 0) continue;
            image.SetTexture(sheet);
            TDrawParams& params = image.GetParams();
            params.SetSourceRect(static_cast<float>(record.source.x), static_cast<float>(record.source.y),
                                 static_cast<float>(record.source.w), static_cast<float>(record.source.h));
            // The colour is laid out as 0xAARRGGBB: 0x80FF0000 gives red 1 and alpha 128 / 255,
            // about 0.5.
            params.red = static_cast<float>((record.color >> 16) & 0xFF) / 255.0f;
            params.green = static_cast<float>((record.color >> 8) & 0xFF) / 255.0f;
            params.blue = static_cast<float>(record.color & 0xFF) / 255.0f;
            params.colorAlpha = static_cast<float>(record.color >> 24) / 255.0f;
            image.SetAlphaValue(static_cast<float>(record.color >> 24) / 255.0f);
            image.SetPosition(static_cast<float>(record.x), static_cast<float>(record.y), false);
            image.Draw(1.0f);
        }
    }
    // The drawable is static and outlives the fonts, so without this it would hold on to the last
    // sheet drawn.
    image.ReleaseTexture();
}

// Takes every byte through the character map, and the unnamed argument is ignored.
void ImageFont::RenderText(int32_t x, int32_t y, const std::string& text, uint32_t color, int32_t,
                           std::vector<TFontRect>* glyphs, int32_t* width, bool draw) {
    Render(x, y, text, false, color, glyphs, width, draw);
}

// Units from 256 up are used as glyph codes directly; lower ones go through the character map.
void ImageFont::RenderTextW(int32_t x, int32_t y, const std::u16string& text, uint32_t color, int32_t,
                            std::vector<TFontRect>* glyphs, int32_t* width, bool draw) {
    Render(x, y, text, true, color, glyphs, width, draw);
}

// Asks for neither rectangles nor width, so with draw false the call has no visible result.
void ImageFont::DrawText(int32_t x, int32_t y, const std::string& text, uint32_t color, int32_t ignored, bool draw) {
    RenderText(x, y, text, color, ignored, nullptr, nullptr, draw);
}

void ImageFont::DrawTextW(int32_t x, int32_t y, const std::u16string& text, uint32_t color, int32_t ignored,
                          bool draw) {
    RenderTextW(x, y, text, color, ignored, nullptr, nullptr, draw);
}
