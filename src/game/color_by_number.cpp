/*
 * Turns a picture description and its index map into regions that are filled by clicking, shows
 * them and keeps their progress. Pixels are matched to regions by comparing the untouched index
 * values with a region's key, while a separate display surface holds what the player sees. A fill
 * or a colour change edits that surface first, then uploads the rectangle and marks it for the
 * composed view. Loading has a fixed order: description, stroke mask, index rows, finished image,
 * clipping, lookup tables, then progress. Mouse handlers change the pan or the regions, and
 * drawing turns the current state into a list of layers.
 */
#include "game/color_by_number.h"

#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "core/file_layer.h"
#include "core/global_context.h"
#include "core/log.h"
#include "core/renderer.h"
#include "audio/shared_ops.h"
#include "data/buffer.h"
#include "data/string_utils.h"
#include "game/picture_format.h"
#include "gfx/image_file.h"
#include "platform/window_frame.h"

namespace {

// These limits are starting values: ComputeZoom raises the upper one for a picture whose fit is
// larger, and the lower one to half the fit.
constexpr float kLargestZoom = 5.0f;
constexpr float kSmallestZoom = 0.1f;
// A number drawn narrower than this gets the magnified marker while hovered.
constexpr float kMarkerNumberWidth = 30.0f;
// An open region starts in this value. Clearing its alpha later makes it see-through without
// losing the white.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

const char* const kNumbersTexture = "textures/gui/gamescreen/numbers";
const char* const kMarkerNumbersTexture = "textures/gui/gamescreen/numbersprev";
const char* const kNetTexture = "textures/gui/gamescreen/net";
const char* const kMarkerTexture = "textures/gui/gamescreen/numunder";

// The view's layers, bottom first; each region's number is a layer of its own above them.
constexpr int32_t kNetLayer = 0;
constexpr int32_t kStrokeLayer = 1;
constexpr int32_t kPictureLayer = 2;
// A region's layer id is this plus its list position, so region 4 is layer 7. The id does not
// shift when other regions are filled and drop out.
constexpr int32_t kFirstNumberLayer = 3;
// The stroke is drawn black.
constexpr uint32_t kStrokeColour = 0xFF000000u;

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2.
int32_t Trunc(float value) { return static_cast<int32_t>(std::trunc(value)); }

void LogNotLoaded(const std::string& picturePath) {
    LogPrintf(GetLog(), "picture %s did not load: it cannot be completed", picturePath.c_str());
}

// The picture's texture is a streaming ABGR8888 copy of the display surface. A fill, a
// colour selection and a restore change a few regions of a picture that may be thousands
// of pixels wide, so they upload only the rectangles they changed instead of making a new
// texture of the whole surface.

// Copies a rectangle of the surface (the display surface, ABGR8888) into the texture.
bool UploadSurfaceRect(TTexture& texture, SDL_Surface* surface, const SDL_Rect& rect) {
    // A region clipped down to nothing arrives here with a zero side and has no pixels to send.
    if (rect.w <= 0 || rect.h <= 0) return false;
    // Four bytes a pixel: with a pitch of 400, a rectangle at column 10, row 2 starts at byte 840.
    // The surface's own pitch goes along, so the update steps over the rest of each row.
    const uint8_t* first = static_cast<const uint8_t*>(surface->pixels) +
                           static_cast<ptrdiff_t>(rect.y) * surface->pitch + static_cast<ptrdiff_t>(rect.x) * 4;
    return texture.UpdateRegion(&rect, first, surface->pitch);
}

// Whether the texture can take the surface's rectangles as they are: a streaming ABGR8888
// texture of the surface's size. A texture the map made of a preview surface cannot.
bool IsStreamOf(const TTexture* texture, const SDL_Surface* surface) {
    // Any doubt, including a failed query, counts as no, which makes UploadRect build a new
    // texture instead of writing to this one.
    if (texture == nullptr || texture->GetSdlTexture() == nullptr) return false;
    Uint32 format = 0;
    int access = 0;
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(texture->GetSdlTexture(), &format, &access, &w, &h) != 0) return false;
    return format == SDL_PIXELFORMAT_ABGR8888 && access == SDL_TEXTUREACCESS_STREAMING && w == surface->w &&
           h == surface->h;
}

// A streaming texture of the whole surface; empty off the main thread, without a renderer
// or when SDL refuses (a picture larger than the renderer's texture limit).
TTextureHandle MakeStreamTexture(SDL_Surface* surface) {
    if (surface == nullptr || !IsTextureThread()) return TTextureHandle();
    TTextureHandle handle = CreateBlankTexture(surface->w, surface->h, 1, SDL_PIXELFORMAT_ABGR8888);
    // A texture whose first upload fails is dropped, so callers see an empty handle and not a
    // texture with undefined content.
    if (handle && !UploadSurfaceRect(*handle, surface, SDL_Rect{0, 0, surface->w, surface->h})) handle.Reset();
    return handle;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------

TColorByNumber::TColorByNumber() : mShuffle(std::random_device{}()) {
    // These sheets belong to this object, not to a picture: Unload leaves them alone, and each
    // region read later gets a pointer to the two number sheets.
    mNumbersImage.Load(kNumbersTexture);
    mMarkerNumbersImage.Load(kMarkerNumbersTexture);
    mNetImage.Load(kNetTexture);
    mMarkerImage.Load(kMarkerTexture);
}

// The SDL surfaces are raw pointers owned by this object, so Unload has to free them.
TColorByNumber::~TColorByNumber() { Unload(); }

// ---- loading ----------------------------------------------------------------------------

SDL_Surface* TColorByNumber::OpenConverted(const std::string& path) const {
    // By the format the name gives (the index map, stroke and finished images are PNG, a
    // finished image may be JPEG), never sniffed from the bytes.
    SDL_Surface* surface = LoadImageFileByName(path);
    if (surface == nullptr) return nullptr;
    // The rest of the code reads pixels as 32-bit values with red in the lowest byte and alpha in
    // the highest, so any other format is converted before use.
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
        LogPrintf(GetLog(), "format %s", SDL_GetPixelFormatName(surface->format->format));
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        // Freed before the result is checked, so a failed conversion does not leak the source. The
        // caller owns the surface that is returned.
        SDL_FreeSurface(surface);
        if (converted == nullptr) return nullptr;
        LogPrintf(GetLog(), "CONVERT TO format %s", SDL_GetPixelFormatName(converted->format->format));
        surface = converted;
    }
    return surface;
}

// The caller owns the surface returned. With freeAfter the result is null even on success, so null
// alone does not mean that the load failed.
SDL_Surface* TColorByNumber::LoadSurface(StaticImage* target, bool freeAfter, bool indexMode, bool makeTexture,
                                         const std::string& path) {
    SDL_Surface* surface = OpenConverted(path);
    if (surface == nullptr) return nullptr;
    // Has to come before the texture is made, because it replaces the index colours in the surface
    // with the ones to be shown.
    if (indexMode) BuildIndexRows(surface);
    if (makeTexture && target != nullptr) {
        if (target == &mPictureImage) {
            // The picture's own texture is updated in place by the fills.
            target->SetTexture(MakeStreamTexture(surface));
        } else {
            target->SetTextureFromSurface(surface);
        }
    }
    if (freeAfter) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

namespace {
// Visits every pixel of a 32-bit surface in row order with its index in a width x height
// array; the visitor may rewrite the pixel.
template <typename Visit>
void ForEachSurfacePixel(SDL_Surface* surface, Visit visit) {
    const int32_t w = surface->w;
    const int32_t h = surface->h;
    SDL_LockSurface(surface);
    for (int32_t py = 0; py < h; ++py) {
        // Rows are found by the pitch, which may be larger than the width times four, while the
        // array index has no padding: at width 5, column 2 of row 1 is index 7.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(py) * surface->pitch);
        const size_t base = static_cast<size_t>(py) * static_cast<size_t>(w);
        for (int32_t px = 0; px < w; ++px) visit(row[px], base + static_cast<size_t>(px));
    }
    SDL_UnlockSurface(surface);
}

size_t PixelCount(const SDL_Surface* surface) {
    // Widened before multiplying: 50000 by 50000 pixels would overflow a 32-bit int.
    return static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h);
}
}  // namespace

// Saves the raw index values, then overwrites the same surface with its starting look. It also
// sets the picture size that the later steps and all bounds checks use, and it needs the stroke
// mask to be built already.
void TColorByNumber::BuildIndexRows(SDL_Surface* surface) {
    mWidth = surface->w;
    mHeight = surface->h;
    mIndexRows.assign(PixelCount(surface), 0);
    // The mask is read with the same index as the rows, so one of another size, or none at all, is
    // left out.
    const bool useMask = mStrokeMask.size() == mIndexRows.size() && !mStrokeMask.empty();
    ForEachSurfacePixel(surface, [&](uint32_t& pixel, size_t i) {
        const uint32_t value = pixel;
        mIndexRows[i] = value;
        // Pixels of a region start opaque white and everything else fully transparent.
        uint32_t shown = IsPictureRegionPixel(value) ? kOpaqueWhite : 0u;
        // The stroke lies in a layer below the picture, so white above a stroke pixel loses its
        // alpha or it would hide the line: 0xFFFFFFFF becomes 0x00FFFFFF.
        if (useMask && mStrokeMask[i] > 0) shown &= kPictureColorMask;
        pixel = shown;
    });
}

void TColorByNumber::BuildStrokeMask(SDL_Surface* surface) {
    mStrokeMask.assign(PixelCount(surface), 0);
    // Only the stroke's alpha is kept, as a pixel of 0x80000000 gives 128. Its colour is not
    // needed, since the layer is drawn in kStrokeColour.
    ForEachSurfacePixel(surface, [&](uint32_t& pixel, size_t i) { mStrokeMask[i] = static_cast<uint8_t>(pixel >> 24); });
}

void TColorByNumber::BuildResultRows(SDL_Surface* surface) {
    mResultRows.assign(PixelCount(surface), 0);
    // Decoded once at load, so that a fill only has to copy values. The surface itself is left
    // unchanged, and the caller frees it.
    ForEachSurfacePixel(surface, [&](uint32_t& pixel, size_t i) { mResultRows[i] = UnscramblePictureResultPixel(pixel); });
}

// Sets the three image names and appends the regions. It does not clear mRegions, so Unload has to
// run first. False means that the description has no readable root.
bool TColorByNumber::ReadPictureXml(bool preview, const std::string& path) {
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlRoot(path, document);
    if (root == nullptr) {
        // The document is deleted on both ways out; deleting null is harmless if none was made.
        delete document;
        return false;
    }
    const std::string name = XmlAttrString(root, "name", std::string());
    mIndexName = name;
    // Cleared first, so a description without a name does not keep the finished image of the
    // picture before it.
    mResultName.clear();
    if (!name.empty()) {
        if (preview) {
            mResultName = name + kPicturePreviewResultSuffix;
            mIndexName = name + kPicturePreviewIndexSuffix;
        } else {
            mResultName = name + kPictureResultJpegSuffix;
            // The JPEG name is tried first, and the other suffix is used only when that file does
            // not exist.
            if (!FileExists(mResultName)) mResultName = name + kPictureResultSuffix;
            mIndexName = name + kPictureIndexSuffix;
        }
    }
    mStrokeName = XmlAttrString(root, "strokename", std::string());
    // An absent stroke name stays empty and does not turn into a bare suffix.
    if (!mStrokeName.empty()) mStrokeName += preview ? kPicturePreviewStrokeSuffix : kPictureStrokeSuffix;

    std::vector<const TiXmlElement*> elements;
    XmlChildElements(static_cast<const TiXmlElement*>(root), "rect", elements);
    for (const TiXmlElement* element : elements) {
        // Each region is allocated on its own, so its address holds while the vector grows. The
        // hover marker, hint lists and listener calls all use plain pointers to regions.
        auto region = std::make_unique<TPictureRegion>();
        region->ReadXml(element, preview);
        region->numbersImage = &mNumbersImage;
        region->markerNumbersImage = &mMarkerNumbersImage;
        mRegions.push_back(std::move(region));
    }
    delete document;
    return true;
}

// The part of loading that pictures and previews share. False is returned only when the
// description cannot be read; with missing images or no regions it returns true and leaves mLoaded
// false.
bool TColorByNumber::LoadCommon(const std::string& picturePath, const std::string& playerFolder, bool preview) {
    mMaxZoom = kLargestZoom;
    mMinZoom = kSmallestZoom;
    mPanX = mPanY = 0;
    mPressX = mPressY = 0;
    mPanDeltaX = mPanDeltaY = 0;
    mDragActive = false;
    mMarkerShown = false;
    mSelectedColor = 0;
    // Built from the path and the folder only, not from the preview flag, so a picture and its
    // preview read the same progress file.
    mProgressFile = "user:" + playerFolder + "/" + PathFileName(picturePath, true) + ".dat";
    // Must come before the description is read, as new regions would otherwise be added behind the
    // old ones. It also leaves an empty picture if reading fails.
    Unload();
    if (!ReadPictureXml(preview, picturePath)) {
        LogNotLoaded(picturePath);
        return false;
    }

    SDL_Surface* stroke = LoadSurface(nullptr, false, false, false, mStrokeName);
    SDL_Surface* index = LoadSurface(nullptr, false, false, false, mIndexName);
    // The stroke and the finished image are read pixel for pixel against the index map:
    // one of another size is not used at all.
    if (stroke != nullptr && index != nullptr && (stroke->w != index->w || stroke->h != index->h)) {
        LogPrintf(GetLog(), "image %s is %dx%d, index map %s is %dx%d: not used", mStrokeName.c_str(), stroke->w,
                  stroke->h, mIndexName.c_str(), index->w, index->h);
        SDL_FreeSurface(stroke);
        stroke = nullptr;
    }
    // Without an index map there is no picture size and no region for the stroke to belong to.
    if (stroke != nullptr && index == nullptr) {
        SDL_FreeSurface(stroke);
        stroke = nullptr;
    }
    if (stroke != nullptr) {
        // Has to precede BuildIndexRows, which uses the mask to decide where the white stays
        // see-through.
        BuildStrokeMask(stroke);
        if (preview) {
            // A preview keeps the surface itself, and Unload frees it. A full picture keeps only
            // the texture and the mask.
            mPreviewStrokeSurface = stroke;
        } else {
            mStrokeImage.SetTextureFromSurface(stroke);
            SDL_FreeSurface(stroke);
        }
    }
    if (index != nullptr) {
        BuildIndexRows(index);
        // Ownership passes to the member here, and from now on the surface holds display colours.
        // The index values live on in mIndexRows.
        mDisplaySurface = index;
        // Made after BuildIndexRows, so the texture starts with the white look. If it cannot be
        // made here, UploadRect tries again at the next change.
        if (!preview) mPictureImage.SetTexture(MakeStreamTexture(mDisplaySurface));
        // Compares against mWidth and mHeight, so it can only run once the index rows exist.
        LoadResultRows();
    }
    // Clipping comes before any walk over region pixels, and the colour list before the index
    // check, which looks colours up in it. None of these steps adds or removes regions, so the
    // positions in the key map stay valid.
    ClipRegionsToPicture();
    BuildKeyMap();
    ComputeZoom();
    BuildColorList();
    KeepColorIndicesInList(picturePath);
    mLoaded = mDisplaySurface != nullptr && !mRegions.empty();
    if (!mLoaded) LogNotLoaded(picturePath);
    return true;
}

void TColorByNumber::LoadResultRows() {
    SDL_Surface* result = OpenConverted(mResultName);
    // Finished pixels are read at the index map's positions, so another width would shift every
    // row and could run past the end. When the image is refused the rows stay empty, and filling a
    // region then marks it without changing its pixels.
    if (result != nullptr && (result->w != mWidth || result->h != mHeight)) {
        LogPrintf(GetLog(), "image %s is %dx%d, index map %s is %dx%d: not used", mResultName.c_str(), result->w,
                  result->h, mIndexName.c_str(), mWidth, mHeight);
        SDL_FreeSurface(result);
        result = nullptr;
    }
    if (result != nullptr) {
        BuildResultRows(result);
        SDL_FreeSurface(result);
    }
}

void TColorByNumber::LoadPicture(const std::string& picturePath, const std::string& playerFolder) {
    if (!LoadCommon(picturePath, playerFolder, false)) return;
    if (FileExists(mProgressFile)) {
        // Progress is read before anything is painted, since it decides both which regions show
        // the finished image and which colour is selected.
        LoadProgress(mProgressFile);
        RestoreFilledRegions();
    }
    // Passing one index twice makes just that colour's open regions see-through. The other open
    // regions are already white from BuildIndexRows.
    SelectColor(mSelectedColor, mSelectedColor);
    UpdateCompletedColors();
}

void TColorByNumber::LoadPreview(const std::string& picturePath, const std::string& playerFolder) {
    if (!LoadCommon(picturePath, playerFolder, true)) return;
    if (FileExists(mProgressFile)) LoadProgress(mProgressFile);
    // Runs after the progress is known, because filled regions are painted from the finished image
    // and open ones in grey. The result stays in the display surface; no texture is made here.
    PaintGreyscale();
    UpdateCompletedColors();
}

// Puts the object back to an empty picture and may be called repeatedly. The progress file name,
// listener, zoom, pan and selected colour are not touched.
void TColorByNumber::Unload() {
    mLoaded = false;
    mComposed.Reset();
    // Forgotten with the picture, or the next one's progress would be compared with this one's
    // record.
    mStoredProgress.reset();
    mRegions.clear();
    mEffectItems.clear();
    mFirstRegionOfKey.clear();
    mNextRegionOfKey.clear();
    // It points into the regions just destroyed.
    mMarkerRegion = nullptr;
    mErrorCount = 0;
    mPictureImage.ReleaseTexture();
    mStrokeImage.ReleaseTexture();
    if (mDisplaySurface != nullptr) SDL_FreeSurface(mDisplaySurface);
    mDisplaySurface = nullptr;
    if (mPreviewStrokeSurface != nullptr) SDL_FreeSurface(mPreviewStrokeSurface);
    mPreviewStrokeSurface = nullptr;
    // Swapping with an empty vector gives the memory back at once, whereas clear would keep the
    // capacity of what may be a very large picture.
    std::vector<uint32_t>().swap(mIndexRows);
    std::vector<uint32_t>().swap(mResultRows);
    std::vector<uint8_t>().swap(mStrokeMask);
    // An empty picture has no colours, so it counts as complete.
    mColors.clear();
    mColorFloats.clear();
    mCompleted.clear();
    mWidth = 0;
    mHeight = 0;
}

void TColorByNumber::ClipRegionsToPicture() {
    // Every pixel walk trusts the rectangles, so one that reaches outside the index map
    // (a damaged or hand-edited description) is cut to it here, once.
    for (auto& region : mRegions) {
        // Worked out in 64 bits, as x plus w from a file can overflow 32. On a map 100 wide, x -5
        // and w 20 become x 0 and w 15; x 120 and w 10 become x 100 and w 0, a region that the
        // walks pass over. A negative width also ends as 0.
        const int64_t x0 = std::clamp<int64_t>(region->x, 0, mWidth);
        const int64_t y0 = std::clamp<int64_t>(region->y, 0, mHeight);
        const int64_t x1 = std::clamp<int64_t>(static_cast<int64_t>(region->x) + region->w, 0, mWidth);
        const int64_t y1 = std::clamp<int64_t>(static_cast<int64_t>(region->y) + region->h, 0, mHeight);
        region->x = static_cast<int32_t>(x0);
        region->y = static_cast<int32_t>(y0);
        region->w = static_cast<int32_t>(std::max<int64_t>(0, x1 - x0));
        region->h = static_cast<int32_t>(std::max<int64_t>(0, y1 - y0));
    }
}

void TColorByNumber::KeepColorIndicesInList(const std::string& picturePath) {
    // The index picks the region's number cell and is compared with the selected colour,
    // which is always one of the list: an index outside it would be a region no colour
    // can fill, with a number from beyond the sheet.
    const int32_t count = GetColorCount();
    for (size_t i = 0; i < mRegions.size(); ++i) {
        TPictureRegion& region = *mRegions[i];
        if (region.colorIndex >= 0 && region.colorIndex < count) continue;
        // Always found, because BuildColorList has put every region's colour in the list. The
        // replacement index is therefore in range.
        const auto own = std::find(mColors.begin(), mColors.end(), region.color);
        const int32_t index = static_cast<int32_t>(own - mColors.begin());
        LogPrintf(GetLog(), "picture %s: region %zu has colour index %d of %d colours; %d used", picturePath.c_str(), i,
                  region.colorIndex, count, index);
        region.colorIndex = index;
    }
}

// Links regions that share a key into chains. For keys A, B, A the first regions are A at 0 and B
// at 1, and the next links are 2, -1, -1. HitRegion follows a chain instead of searching the whole
// list.
void TColorByNumber::BuildKeyMap() {
    mFirstRegionOfKey.clear();
    mNextRegionOfKey.assign(mRegions.size(), -1);
    std::unordered_map<uint32_t, int32_t> lastOfKey;
    for (size_t i = 0; i < mRegions.size(); ++i) {
        const uint32_t key = mRegions[i]->keyColor;
        const int32_t index = static_cast<int32_t>(i);
        // Remembering each chain's tail lets a region be appended in one step and keeps the chain
        // in list order.
        auto last = lastOfKey.find(key);
        if (last == lastOfKey.end()) {
            mFirstRegionOfKey.emplace(key, index);
        } else {
            mNextRegionOfKey[static_cast<size_t>(last->second)] = index;
        }
        lastOfKey[key] = index;
    }
}

void TColorByNumber::ComputeZoom() {
    float fit = 0.0f;
    if (mWidth > 0 && mHeight > 0) {
        // The smaller ratio makes the whole picture fit: a 400x200 picture in an 800x600 view
        // gives 2 and 3, so 2.
        fit = std::min(static_cast<float>(mView.w) / static_cast<float>(mWidth),
                       static_cast<float>(mView.h) / static_cast<float>(mHeight));
    }
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(fit > 0.0f) || !std::isfinite(fit)) {
        // Nothing to fit (no picture, or no view): a zoom every division can take.
        mZoom = 1.0f;
        mFitZoom = 1.0f;
        mMaxZoom = kLargestZoom;
        mMinZoom = kSmallestZoom;
    } else {
        mZoom = fit;
        mFitZoom = fit;
        mMaxZoom = std::max(kLargestZoom, fit);
        // Fit 2 gives a range of 1 to 5, and fit 0.1 a range of 0.1 to 5. Fit 8 gives 2.5 to 8,
        // since the fit counts as at most 5 here; the opening zoom is always within the range.
        mMinZoom = std::max(kSmallestZoom, 0.5f * std::min(kLargestZoom, fit));
    }
    ComputeDrawOrigin();
}

// ---- the model --------------------------------------------------------------------------

uint32_t* TColorByNumber::DisplayRow(int32_t py) const {
    // Checks nothing: the caller makes sure that there is a surface and that the row lies inside
    // it.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mDisplaySurface->pixels) +
                                       static_cast<ptrdiff_t>(py) * mDisplaySurface->pitch);
}

uint32_t TColorByNumber::GetIndexValue(int32_t px, int32_t py) const {
    // The coordinates are tested before the index is formed, as a negative column would otherwise
    // land in the row above.
    if (px < 0 || py < 0 || px >= mWidth || py >= mHeight || mIndexRows.empty()) return 0;
    return mIndexRows[static_cast<size_t>(py) * static_cast<size_t>(mWidth) + static_cast<size_t>(px)];
}

uint32_t TColorByNumber::GetResultValue(int32_t px, int32_t py) const {
    if (px < 0 || py < 0 || px >= mWidth || py >= mHeight || mResultRows.empty()) return 0;
    return mResultRows[static_cast<size_t>(py) * static_cast<size_t>(mWidth) + static_cast<size_t>(px)];
}

bool TColorByNumber::IsColorCompleted(int32_t index) const {
    // An index outside the list counts as not completed.
    return index >= 0 && static_cast<size_t>(index) < mCompleted.size() && mCompleted[static_cast<size_t>(index)];
}

bool TColorByNumber::PicturePoint(const TWindowMouseEvent& event, int32_t& px, int32_t& py) const {
    if (mWidth <= 0 || mHeight <= 0 || mIndexRows.empty()) return false;
    // Takes the pan off first; it is kept in picture pixels, so it is scaled by the zoom. With
    // zoom 2, pan 10 and origin 100, an event at 350 becomes 330, then 230 from the origin, then
    // picture column 115. A pan still being dragged is not counted.
    const int32_t x1 = Trunc(static_cast<float>(event.x) - static_cast<float>(mPanX) * mZoom);
    const int32_t y1 = Trunc(static_cast<float>(event.y) - static_cast<float>(mPanY) * mZoom);
    // Rounded down, not toward zero: a point up to one zoomed pixel left of or above the
    // picture lies outside it, not in its first column or row.
    px = static_cast<int32_t>(std::floor(static_cast<float>(x1 - mOriginX) / mZoom));
    py = static_cast<int32_t>(std::floor(static_cast<float>(y1 - mOriginY) / mZoom));
    return px >= 0 && py >= 0 && px < mWidth && py < mHeight;
}

bool TColorByNumber::InsideView(const TWindowMouseEvent& event) const {
    // The right and bottom edges are excluded: a view at 10 with width 100 covers 10 to 109.
    return event.x >= mView.x && event.x < mView.x + mView.w && event.y >= mView.y && event.y < mView.y + mView.h;
}

TPictureRegion* TColorByNumber::HitRegion(const TWindowMouseEvent& event) const {
    int32_t px = 0;
    int32_t py = 0;
    if (!PicturePoint(event, px, py)) return nullptr;
    // Alpha is forced to full before the lookup, so an index pixel with a lower alpha still finds
    // its region.
    const uint32_t key = GetIndexValue(px, py) | kPictureAlphaMask;
    auto first = mFirstRegionOfKey.find(key);
    if (first == mFirstRegionOfKey.end()) return nullptr;
    // Only the regions of this key can match; they are chained in list order.
    for (int32_t i = first->second; i >= 0; i = mNextRegionOfKey[static_cast<size_t>(i)]) {
        TPictureRegion* region = mRegions[static_cast<size_t>(i)].get();
        // Separate areas may share a key, and the rectangle tells them apart. Where rectangles of
        // one key overlap, the first in the list wins.
        if (px >= region->x && px < region->x + region->w && py >= region->y && py < region->y + region->h) {
            return region;
        }
    }
    return nullptr;
}

void TColorByNumber::RevealRegion(uint32_t key, TPictureRegion* region) {
    // Without finished pixels there is nothing to reveal, and the region keeps its present look.
    if (region == nullptr || mDisplaySurface == nullptr || mResultRows.empty()) return;
    SDL_LockSurface(mDisplaySurface);
    for (int32_t py = region->y; py < region->y + region->h; ++py) {
        uint32_t* row = DisplayRow(py);
        const size_t base = static_cast<size_t>(py) * static_cast<size_t>(mWidth);
        for (int32_t px = region->x; px < region->x + region->w; ++px) {
            const size_t at = base + static_cast<size_t>(px);
            // A rectangle can cover pixels of neighbouring regions, so each pixel is checked
            // against the key and theirs are left alone.
            if ((mIndexRows[at] | kPictureAlphaMask) == key) row[px] = mResultRows[at];
        }
    }
    SDL_UnlockSurface(mDisplaySurface);
}

void TColorByNumber::FillRegion(uint32_t key, TPictureRegion* region) {
    // The surface is changed before the upload, which copies from it.
    RevealRegion(key, region);
    if (region != nullptr) UploadRegion(*region);
}

// Repaints only the open regions of the two colours involved. It does not store the selection:
// mSelectedColor is left as it is.
void TColorByNumber::SelectColor(int32_t previous, int32_t next) {
    if (mDisplaySurface == nullptr) return;
    const bool useMask = !mStrokeMask.empty();
    for (auto& owned : mRegions) {
        TPictureRegion& region = *owned;
        if (region.filled || (region.colorIndex != next && region.colorIndex != previous)) continue;
        // The new colour is tested first, so when both arguments are equal its regions become
        // see-through and not white.
        const bool seeThrough = region.colorIndex == next;
        SDL_LockSurface(mDisplaySurface);
        for (int32_t py = region.y; py < region.y + region.h; ++py) {
            uint32_t* row = DisplayRow(py);
            const size_t base = static_cast<size_t>(py) * static_cast<size_t>(mWidth);
            for (int32_t px = region.x; px < region.x + region.w; ++px) {
                const size_t at = base + static_cast<size_t>(px);
                if ((mIndexRows[at] | kPictureAlphaMask) != region.keyColor) continue;
                if (seeThrough) {
                    // Only the alpha goes, which lets the net layer below show through.
                    row[px] &= kPictureColorMask;
                } else if (!useMask || mStrokeMask[at] == 0) {
                    row[px] = kOpaqueWhite;
                }
            }
        }
        SDL_UnlockSurface(mDisplaySurface);
        UploadRegion(region);
    }
}

void TColorByNumber::PaintGreyscale() {
    if (mDisplaySurface == nullptr) return;
    // Minus one means that there are no regions; every pixel is then cleared and the list is never
    // indexed.
    int32_t current = mRegions.empty() ? -1 : 0;
    SDL_LockSurface(mDisplaySurface);
    for (int32_t py = 0; py < mHeight; ++py) {
        uint32_t* row = DisplayRow(py);
        const size_t base = static_cast<size_t>(py) * static_cast<size_t>(mWidth);
        for (int32_t px = 0; px < mWidth; ++px) {
            const size_t at = base + static_cast<size_t>(px);
            const uint32_t value = mIndexRows[at];
            // Only fully opaque index pixels belong to a region here, so below this test the value
            // can be compared with keys as it is.
            if ((value & kPictureAlphaMask) != kPictureAlphaMask || current < 0) {
                row[px] = 0;
                continue;
            }
            // Neighbouring pixels mostly share a region: look it up only when the key
            // changes; a key no region has keeps the previous region.
            if (mRegions[static_cast<size_t>(current)]->keyColor != value) {
                auto found = mFirstRegionOfKey.find(value);
                if (found != mFirstRegionOfKey.end()) current = found->second;
            }
            const TPictureRegion& region = *mRegions[static_cast<size_t>(current)];
            if (!region.filled) {
                // A filled region without finished pixels takes neither branch and keeps the white
                // that BuildIndexRows gave it.
                row[px] = PictureGreyOf(region.color);
            } else if (!mResultRows.empty()) {
                row[px] = mResultRows[at];
            }
        }
    }
    SDL_UnlockSurface(mDisplaySurface);
}

void TColorByNumber::RestoreFilledRegions() {
    if (mDisplaySurface == nullptr) return;
    const bool anyFilled =
        std::any_of(mRegions.begin(), mRegions.end(), [](const auto& region) { return region->filled; });
    if (!anyFilled) return;
    for (auto& owned : mRegions) {
        const TPictureRegion& region = *owned;
        if (!region.filled) continue;
        if (!mResultRows.empty()) {
            SDL_LockSurface(mDisplaySurface);
            for (int32_t py = region.y; py < region.y + region.h; ++py) {
                uint32_t* row = DisplayRow(py);
                const size_t base = static_cast<size_t>(py) * static_cast<size_t>(mWidth);
                for (int32_t px = region.x; px < region.x + region.w; ++px) {
                    const size_t at = base + static_cast<size_t>(px);
                    if (mIndexRows[at] == region.keyColor) row[px] = mResultRows[at];
                }
            }
            SDL_UnlockSurface(mDisplaySurface);
        }
        UploadRegion(region);
    }
}

void TColorByNumber::UploadRect(const SDL_Rect& rect) {
    if (mDisplaySurface == nullptr) return;
    // Marked before the thread check, so the composed view picks up the change even when the
    // texture cannot be touched from this thread.
    mComposed.MarkChanged(kPictureLayer, rect);
    if (!IsTextureThread()) return;
    TTextureHandle texture = mPictureImage.GetTexture();
    if (IsStreamOf(texture.Get(), mDisplaySurface)) {
        UploadSurfaceRect(*texture, mDisplaySurface, rect);
        return;
    }
    // The new texture is made from the whole surface, which already holds the change, so the
    // rectangle needs no upload of its own. If creation fails, the old texture stays in place.
    TTextureHandle fresh = MakeStreamTexture(mDisplaySurface);
    if (fresh) mPictureImage.SetTexture(fresh);
}

void TColorByNumber::UploadRegion(const TPictureRegion& region) {
    UploadRect(SDL_Rect{region.x, region.y, region.w, region.h});
}

void TColorByNumber::BuildColorList() {
    mColors.clear();
    mColorFloats.clear();
    for (const auto& region : mRegions) {
        // Repeated colours are skipped, so the list runs in order of first appearance. A colour's
        // position in it is the index that regions, selection and number cells use.
        if (std::find(mColors.begin(), mColors.end(), region->color) != mColors.end()) continue;
        mColors.push_back(region->color);
        TColor4f components;
        // Red is the lowest byte: 0xFF0000FF gives red 1, green 0, blue 0 and alpha 1.
        components.r = static_cast<float>(region->color & 0xFF) / 255.0f;
        components.g = static_cast<float>((region->color >> 8) & 0xFF) / 255.0f;
        components.b = static_cast<float>((region->color >> 16) & 0xFF) / 255.0f;
        components.a = static_cast<float>((region->color >> 24) & 0xFF) / 255.0f;
        mColorFloats.push_back(components);
    }
}

void TColorByNumber::UpdateCompletedColors() {
    const size_t count = mColors.size();
    // Every colour starts as done, and one open region is enough to clear it. With three colours
    // and an open region of index 1 the result is true, false, true.
    mCompleted.assign(count, true);
    for (const auto& region : mRegions) {
        if (region->filled || region->colorIndex < 0) continue;
        const size_t index = static_cast<size_t>(region->colorIndex);
        if (index < count) mCompleted[index] = false;
    }
}

bool TColorByNumber::IsComplete() const {
    // The loaded test is needed because all_of is true for an empty list, so an unloaded picture
    // would count as complete.
    return mLoaded && std::all_of(mCompleted.begin(), mCompleted.end(), [](bool done) { return done; });
}

int32_t TColorByNumber::CountCompletedColors() const {
    return static_cast<int32_t>(std::count(mCompleted.begin(), mCompleted.end(), true));
}

// Appends open regions of the selected colour or, if there are none, of every colour. Entries that
// were already in the list stay and are shuffled with the rest. False means that the list is
// empty.
bool TColorByNumber::CollectHintRegions(std::vector<TPictureRegion*>& list) {
    const size_t start = list.size();
    for (const auto& region : mRegions) {
        if (!region->filled && region->colorIndex == mSelectedColor) list.push_back(region.get());
    }
    if (list.size() == start) {
        for (const auto& region : mRegions) {
            if (!region->filled) list.push_back(region.get());
        }
    }
    std::shuffle(list.begin(), list.end(), mShuffle);
    return !list.empty();
}

// ---- progress ---------------------------------------------------------------------------

std::vector<uint8_t> TColorByNumber::ProgressRecord() const {
    // Four bytes of selected colour, lowest first, then one byte per region in list order: colour
    // 258 with a filled and an open region gives 2, 1, 0, 0, 1, 0. LoadProgress reads the same
    // layout, so the order of regions in the description is part of the format.
    std::vector<uint8_t> record;
    record.reserve(4 + mRegions.size());
    const uint32_t selected = static_cast<uint32_t>(mSelectedColor);
    for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>((selected >> shift) & 0xFF));
    for (const auto& region : mRegions) record.push_back(region->filled ? 1 : 0);
    return record;
}

void TColorByNumber::SaveProgress(const std::string& fileName) {
    // An empty picture is not written, as it would replace real progress with a record that has no
    // regions.
    if (fileName.empty() || !mLoaded) return;
    TBufferBin buffer;
    const std::vector<uint8_t> record = ProgressRecord();
    for (uint8_t byte : record) buffer.WriteByte(byte);
    if (!buffer.Save(fileName, false, 0)) {
        LogPrintf(GetLog(), "Cannot save picture progress %s", fileName.c_str());
        return;
    }
    // Updated only after a successful write to the picture's own file. After a failure the old
    // record stays, so the next SaveProgressIfChanged tries again.
    if (fileName == mProgressFile) mStoredProgress = record;
}

void TColorByNumber::SaveProgressIfChanged() {
    const std::vector<uint8_t> record = ProgressRecord();
    // Without a file the picture loads as a file of colour 0 and no filled region holds it.
    const bool unchanged = mStoredProgress ? record == *mStoredProgress
                                           : std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0; });
    if (!unchanged) SaveProgress(mProgressFile);
}

void TColorByNumber::LoadProgress(const std::string& fileName) {
    TBufferBin buffer;
    buffer.Load(fileName, false, 0);
    uint32_t selected = buffer.ReadByte();
    // Widened to unsigned before shifting, so that the highest byte cannot run into the sign bit
    // of an int.
    selected |= static_cast<uint32_t>(buffer.ReadByte()) << 8;
    selected |= static_cast<uint32_t>(buffer.ReadByte()) << 16;
    selected |= static_cast<uint32_t>(buffer.ReadByte()) << 24;
    mSelectedColor = static_cast<int32_t>(selected);
    // The index selects a colour of the list and a number cell: a stored one that names no
    // colour of this picture starts at the first.
    if (mSelectedColor < 0 || mSelectedColor >= GetColorCount()) mSelectedColor = 0;
    for (auto& region : mRegions) region->filled = buffer.ReadByte() != 0;
    // Taken from the state after the colour has been checked, so later comparisons are with what
    // was adopted and not with the raw bytes.
    if (fileName == mProgressFile) mStoredProgress = ProgressRecord();
}

// ---- input ------------------------------------------------------------------------------

bool TColorByNumber::OnMouseDown(const TWindowMouseEvent& event) {
    // Starts a new gesture. Nothing is filled until the button goes up, because the press may turn
    // out to be a pan.
    mPressX = event.x;
    mPressY = event.y;
    mDragActive = false;
    mPanDeltaX = 0;
    mPanDeltaY = 0;
    return false;
}

bool TColorByNumber::OnMouseMove(const TWindowMouseEvent& event) {
    const bool inside = InsideView(event);
    // Only the right button held alone starts a pan. Once started it lasts until the release,
    // whatever buttons are added.
    if (event.buttons == kMouseButtonRight && !mDragActive) mDragActive = true;
    if (mDragActive && event.buttons != 0 && inside) {
        // Measured from the press and not from the last move, so rounding does not add up. At zoom
        // 2 a move of 60 screen pixels is 30 picture pixels. Outside the view the last offset is
        // kept.
        mPanDeltaX = Trunc(static_cast<float>(event.x - mPressX) / mZoom);
        mPanDeltaY = Trunc(static_cast<float>(event.y - mPressY) / mZoom);
    }
    UpdateHoverMarker(event);
    return false;
}

// Panning is done in OnMouseMove, so there is nothing left to do here.
bool TColorByNumber::OnMouseDrag(const TWindowMouseEvent&) { return false; }

bool TColorByNumber::OnMouseUp(const TWindowMouseEvent& event) {
    // A release that ends a pan is not a click: it neither fills nor counts as an error.
    if (!mDragActive) {
        const bool inside = InsideView(event);
        TPictureRegion* region = HitRegion(event);
        if (region != nullptr && inside && !region->filled) {
            if (region->colorIndex == mSelectedColor) {
                region->filled = true;
                // The flag is set first, but the pixels are written whatever it says. From here
                // the number's layer is left out too.
                FillRegion(region->keyColor, region);
                mMarkerShown = false;
                // Otherwise the magnified number would stay over the filled region until the mouse
                // next moved.
                mMarkerRegion = nullptr;
                // Done before the listener is called, so that IsComplete already counts this fill
                // when it asks.
                UpdateCompletedColors();
                if (mListener != nullptr) mListener->OnRegionFilled(region);
            } else {
                PlaySoundByName("wrongcolor");
                // Stops at the largest value, since going past it would overflow a signed integer.
                if (mErrorCount < INT32_MAX) ++mErrorCount;
                if (mListener != nullptr) mListener->OnWrongColor(region);
            }
        }
        UpdateCompletedColors();
        // A miss or a wrong colour leaves the record as the file holds it: writing it again
        // (a temporary file, a flush to disk, a rename) would cost every click for nothing.
        SaveProgressIfChanged();
    }
    // Moves the drag offset into the lasting pan. Draw uses the sum of both, so pan 10 with offset
    // 30 becomes 40 and 0 and the picture does not jump.
    mPanX += mPanDeltaX;
    mPanY += mPanDeltaY;
    mPressX = mPressY = 0;
    mPanDeltaX = mPanDeltaY = 0;
    mDragActive = false;
    return false;
}

bool TColorByNumber::OnDoubleClick(const TWindowMouseEvent& event) {
    if (event.buttons == kMouseButtonLeft && HitRegion(event) != nullptr) SaveProgressIfChanged();
    return false;
}

// ---- the view ---------------------------------------------------------------------------

void TColorByNumber::ComputeDrawOrigin() {
    // Centres the zoomed picture in the view, without the pan: in a view 800 wide at 0, a picture
    // 300 wide at zoom 2 starts at 400 - 300 = 100.
    mOriginX = mView.x + mView.w / 2 - Trunc(static_cast<float>(mWidth) * mZoom * 0.5f);
    mOriginY = mView.y + mView.h / 2 - Trunc(static_cast<float>(mHeight) * mZoom * 0.5f);
}

void TColorByNumber::SetZoom(float zoom) {
    // The negated test also sends NaN to the smallest zoom. Since the minimum is above zero, the
    // divisions by the zoom stay valid.
    if (!(zoom >= mMinZoom)) zoom = mMinZoom;
    if (zoom > mMaxZoom) zoom = mMaxZoom;
    mZoom = zoom;
    ComputeDrawOrigin();
}

void TColorByNumber::SetBackColor(const TColor4f& color) {
    // As the host's fill turns the colour into bytes.
    const auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int>(v * 255.0f) & 0xFF); };
    // Only a fully opaque colour is kept as a background; for anything else the view has none.
    if (byte(color.a) != 0xFF) {
        mBackColor.reset();
        return;
    }
    // Packed with red lowest, as in the surfaces. Bytes are cut and not rounded, so 0.5 gives 127.
    mBackColor = byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | kPictureAlphaMask;
}

namespace {
uint32_t NumberModulation(const float colour[4]) {
    // Drawn at alpha 1: the colour's own alpha does not reach the draw.
    return static_cast<uint32_t>(ModulationByte(colour[0])) | (static_cast<uint32_t>(ModulationByte(colour[1])) << 8) |
           (static_cast<uint32_t>(ModulationByte(colour[2])) << 16) | kPictureAlphaMask;
}
}  // namespace

// Lists what the view shows, bottom layer first, in device pixels relative to the view's corner.
// Layers point into the mask, the display surface and the copied texture pixels instead of owning
// them, so the list has to be used before those change.
std::vector<TComposedLayer> TColorByNumber::ViewLayers(const SDL_Rect& place, float scaleX, float scaleY,
                                                       int32_t offsetX, int32_t offsetY) {
    std::vector<TComposedLayer> layers;
    layers.reserve(mRegions.size() + 3);
    // Where each layer's image would be drawn: at the origin plus the draw offset, its
    // texture's size times the zoom as the image's matrix gives it.
    const float left = static_cast<float>(mOriginX) + static_cast<float>(offsetX);
    const float top = static_cast<float>(mOriginY) + static_cast<float>(offsetY);
    // The root of the square follows the image matrix's own steps, to give the same rounding.
    const float zoom = std::sqrt(mZoom * mZoom);
    const auto placed = [&](uint32_t w, uint32_t h) {
        // Sizes are scaled separately from the corner, and only the corner is made relative:
        // device column 130 in a view starting at 30 becomes 100.
        return SDL_Rect{LogicalToDevice(left, scaleX) - place.x, LogicalToDevice(top, scaleY) - place.y,
                        LogicalToDevice(static_cast<float>(w) * zoom, scaleX),
                        LogicalToDevice(static_cast<float>(h) * zoom, scaleY)};
    };
    const auto fromPixels = [](int32_t id, const TTexturePixels& copy) {
        TComposedLayer layer;
        layer.id = id;
        layer.pixels = copy.pixels.data();
        layer.width = layer.pitch = copy.width;
        layer.height = copy.height;
        layer.source = SDL_Rect{0, 0, copy.width, copy.height};
        layer.linear = copy.linear;
        return layer;
    };

    const TTextureHandle picture = mPictureImage.GetTexture();
    const TTextureHandle net = mNetImage.GetTexture();
    // Without a picture there is no rectangle for the net to show through, so its pixels are not
    // asked for.
    const TTexturePixels* netPixels = picture && net ? mComposed.PixelsOf(net) : nullptr;
    if (netPixels != nullptr) {
        // The net shows through the picture's rectangle only (and, as everything, inside
        // the view).
        SDL_Rect clip = LogicalClipToDevice(SDL_Rect{mOriginX + offsetX, mOriginY + offsetY,
                                                     Trunc(mZoom * static_cast<float>(picture->GetWidth())),
                                                     Trunc(mZoom * static_cast<float>(picture->GetHeight()))},
                                            scaleX, scaleY);
        clip.x -= place.x;
        clip.y -= place.y;
        if (clip.w > 0 && clip.h > 0) {
            TComposedLayer layer = fromPixels(kNetLayer, *netPixels);
            layer.dest = placed(net->GetWidth(), net->GetHeight());
            layer.clip = clip;
            layers.push_back(layer);
        }
    }
    const TTextureHandle stroke = mStrokeImage.GetTexture();
    if (stroke && !mStrokeMask.empty()) {
        TComposedLayer layer;
        layer.id = kStrokeLayer;
        // This layer has coverage but no colours of its own; the modulation supplies the black.
        layer.alpha = mStrokeMask.data();
        layer.width = layer.pitch = mWidth;
        layer.height = mHeight;
        layer.source = SDL_Rect{0, 0, mWidth, mHeight};
        layer.dest = placed(stroke->GetWidth(), stroke->GetHeight());
        layer.linear = SamplesLinear(stroke);
        layer.modulate = kStrokeColour;
        layers.push_back(layer);
    }
    if (picture && mDisplaySurface != nullptr) {
        TComposedLayer layer;
        layer.id = kPictureLayer;
        // Read from the surface and not from the texture, so the composed view shows edits that
        // have not reached the texture.
        layer.pixels = static_cast<const uint32_t*>(mDisplaySurface->pixels);
        layer.width = mDisplaySurface->w;
        layer.height = mDisplaySurface->h;
        // The surface counts its pitch in bytes and the layer in pixels of four bytes.
        layer.pitch = mDisplaySurface->pitch / 4;
        layer.source = SDL_Rect{0, 0, layer.width, layer.height};
        layer.dest = placed(picture->GetWidth(), picture->GetHeight());
        layer.linear = SamplesLinear(picture);
        layers.push_back(layer);
    }

    const TTextureHandle numbers = mNumbersImage.GetTexture();
    const TTexturePixels* sheet = numbers ? mComposed.PixelsOf(numbers) : nullptr;
    for (size_t i = 0; i < mRegions.size(); ++i) {
        TPictureRegion& region = *mRegions[i];
        if (region.filled) continue;
        // Called even when the sheet is missing, because it also records the drawn size that
        // UpdateHoverMarker tests.
        const TNumberPlacement at = region.PlaceNumber(mOriginX, mOriginY, mZoom);
        if (sheet == nullptr) continue;
        TComposedLayer layer = fromPixels(kFirstNumberLayer + static_cast<int32_t>(i), *sheet);
        const int32_t cell = kPictureNumberCellSize;
        // Cells run left to right, then down: with n cells in a row, index n is column 0 of row 1.
        layer.source = SDL_Rect{region.colorIndex % kPictureNumberCellsPerRow * cell,
                                region.colorIndex / kPictureNumberCellsPerRow * cell, cell, cell};
        const float side = static_cast<float>(cell) * std::sqrt(at.scale * at.scale);
        layer.dest = SDL_Rect{LogicalToDevice(at.x, scaleX) - place.x, LogicalToDevice(at.y, scaleY) - place.y,
                              LogicalToDevice(side, scaleX), LogicalToDevice(side, scaleY)};
        float grey[4];
        layer.modulate = NumberModulation(region.NumberColor(region.colorIndex == mSelectedColor, grey));
        layers.push_back(layer);
    }
    return layers;
}

void TColorByNumber::Draw() {
    // Recomputed at each draw, before the early returns, so hit tests use an origin that matches
    // the present view and zoom.
    ComputeDrawOrigin();
    if (mWidth <= 0 || mHeight <= 0) return;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return;
    // Includes the pan still being dragged, so the picture follows the mouse: pan 10 plus offset
    // 30 at zoom 2 moves it by 80.
    const int32_t offsetX = Trunc(static_cast<float>(mPanX + mPanDeltaX) * mZoom);
    const int32_t offsetY = Trunc(static_cast<float>(mPanY + mPanDeltaY) * mZoom);
    // Must be set before ViewLayers runs, because PlaceNumber reads these globals.
    gGlobalContext.drawOffsetX = offsetX;
    gGlobalContext.drawOffsetY = offsetY;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    const SDL_Rect place = LogicalClipToDevice(mView, scaleX, scaleY);
    mComposed.Update(place, mBackColor, ViewLayers(place, scaleX, scaleY, offsetX, offsetY));
    mComposed.Draw();
    // Reset so that whatever is drawn after the picture is not shifted by its pan.
    gGlobalContext.drawOffsetX = 0;
    gGlobalContext.drawOffsetY = 0;
    SDL_RenderSetClipRect(renderer, nullptr);
}

void TColorByNumber::DrawMarker() {
    // The selection may have changed since the last mouse move, so the colour is compared again
    // here.
    if (mMarkerRegion == nullptr || mMarkerRegion->colorIndex != mSelectedColor) return;
    TTextureHandle marker = mMarkerImage.GetTexture();
    if (!marker) return;
    const uint32_t side = std::max(marker->GetWidth(), marker->GetHeight());
    // Guards the division in the scale below.
    if (side == 0) return;
    // The scale brings a number cell to the length of the marker's longer side in the ratio cell
    // to side.
    mMarkerRegion->DrawMarkerNumber(static_cast<float>(mMarkerX), static_cast<float>(mMarkerY),
                                    static_cast<float>(kPictureNumberCellSize) / static_cast<float>(side));
}

void TColorByNumber::UpdateHoverMarker(const TWindowMouseEvent& event) {
    const bool inside = InsideView(event);
    TPictureRegion* region = HitRegion(event);
    // The width comes from the last PlaceNumber call, so it follows the zoom of the last draw.
    // Numbers already wide enough to read get no marker.
    mMarkerShown = region != nullptr && inside && !region->filled && region->drawnW <= kMarkerNumberWidth;
    mMarkerX = event.x;
    // Lifted above the pointer by half the marker's height and ten pixels: with a height of 40 and
    // the pointer at 200 it is placed at 170.
    mMarkerY = event.y - mMarkerImage.GetHeight() / 2 - 10;
    mMarkerRegion = mMarkerShown ? region : nullptr;
}

TNumberPlacement TPictureRegion::PlaceNumber(int32_t originX, int32_t originY, float zoom) {
    const float nx = static_cast<float>(numX) * zoom + static_cast<float>(originX);
    const float ny = static_cast<float>(numY) * zoom + static_cast<float>(originY);
    const float nw = static_cast<float>(numW) * zoom;
    const float nh = static_cast<float>(numH) * zoom;
    // The recorded rectangle is the number's whole box on screen, not the square cell returned
    // below.
    drawnX = static_cast<float>(gGlobalContext.drawOffsetX) + nx;
    drawnY = static_cast<float>(gGlobalContext.drawOffsetY) + ny;
    drawnW = nw;
    drawnH = nh;
    // The steps, in the same float arithmetic, by which an image positioned by its centre
    // finds its corner: the centre plus the draw offset, less half the cell at the scale.
    TNumberPlacement at;
    // The shorter side decides, so the square cell fits its box. A 40x30 box at zoom 2 is 80x60 on
    // screen and the cell 60 wide, which leaves 10 pixels at either side.
    at.scale = static_cast<float>(std::min(numW, numH)) / static_cast<float>(kPictureNumberCellSize) * zoom;
    const float half = static_cast<float>(kPictureNumberCellSize) * 0.5f;
    at.x = nx + nw / 2.0f + static_cast<float>(gGlobalContext.drawOffsetX);
    at.y = ny + nh / 2.0f + static_cast<float>(gGlobalContext.drawOffsetY);
    at.x -= half * at.scale;
    at.y -= half * at.scale;
    return at;
}

const float* TPictureRegion::NumberColor(bool selected, float grey[4]) const {
    // Returns a pointer either to the region's own colour or to the caller's array, so that array
    // must outlive the use of the result.
    if (!selected) return numberColor;
    grey[0] = grey[1] = grey[2] = numberBrightness;
    grey[3] = 1.0f;
    return grey;
}

void TColorByNumber::SetNumberBrightness(float value) {
    // Falls from 1 at value 0 through 0.5 at 0.25 to 0 at 0.5, and stays there for larger values.
    // Only regions that exist now are changed; a later load creates new ones.
    const float brightness = value >= 0.5f ? 0.0f : 1.0f - 2.0f * value;
    for (auto& region : mRegions) region->numberBrightness = brightness;
}

void TColorByNumber::ResetView() {
    // Returns to the zoom that ComputeZoom found at load. The fit is not worked out again for a
    // view whose size has changed since.
    mZoom = mFitZoom;
    mPanX = mPanY = 0;
    mPressX = mPressY = 0;
    mPanDeltaX = mPanDeltaY = 0;
    ComputeDrawOrigin();
}

SDL_Rect TColorByNumber::GetNumberScreenRect(const TPictureRegion* region) const {
    if (region == nullptr) return SDL_Rect{0, 0, 0, 0};
    // Repeats Draw's offset arithmetic, so it can be called between draws and does not depend on
    // the global offset: pan 10, number at 15, zoom 2 and origin 100 give 20 + 30 + 100 = 150.
    const int32_t offsetX = Trunc(static_cast<float>(mPanX + mPanDeltaX) * mZoom);
    const int32_t offsetY = Trunc(static_cast<float>(mPanY + mPanDeltaY) * mZoom);
    return SDL_Rect{offsetX + Trunc(static_cast<float>(region->numX) * mZoom) + mOriginX,
                    offsetY + Trunc(static_cast<float>(region->numY) * mZoom) + mOriginY,
                    Trunc(static_cast<float>(region->numW) * mZoom), Trunc(static_cast<float>(region->numH) * mZoom)};
}

void TColorByNumber::RenderToTexture(StaticImage* target, int32_t width, int32_t height) {
    // A picture without size has no scale to fit it by.
    if (target == nullptr || mWidth <= 0 || mHeight <= 0 || !IsTextureThread()) return;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return;
    // With an alpha channel, so that the margins the fit leaves stay see-through.
    TTextureHandle texture = CreateBlankTexture(width, height, 2, SDL_PIXELFORMAT_ARGB8888);
    // Set before the test, so on failure the target is given the empty handle and does not keep
    // its earlier image.
    target->SetTexture(texture);
    if (!texture) return;
    const float s = std::min(static_cast<float>(width) / static_cast<float>(mWidth),
                             static_cast<float>(height) / static_cast<float>(mHeight));
    // The caller may itself be drawing into a target, so the present one is kept and put back at
    // the end.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (FrameSetTarget(renderer, texture->GetSdlTexture()) != 0) return;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    // Cleared to transparent, with the renderer's draw colour restored straight afterwards.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    FrameClear(renderer);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);

    // Centres the picture, then divides by the scale because the viewport scope multiplies by it
    // again. A 100x50 picture in a 200x200 texture has scale 2; the vertical margin of 50 is
    // stored as 25.
    gGlobalContext.drawOffsetX = Trunc(static_cast<float>(width / 2 - Trunc(static_cast<float>(mWidth) * s * 0.5f)) / s);
    gGlobalContext.drawOffsetY =
        Trunc(static_cast<float>(height / 2 - Trunc(static_cast<float>(mHeight) * s * 0.5f)) / s);
    // The window's display scale must not apply to a texture of fixed size, so it is 1 while
    // drawing and restored afterwards.
    const float savedScaleX = gDisplay.scaleX;
    const float savedScaleY = gDisplay.scaleY;
    gDisplay.scaleX = 1.0f;
    gDisplay.scaleY = 1.0f;
    {
        TViewportScope scope(0.0f, 0.0f, s, s);
        // Position, scale and alpha are set afresh, so that values left from an earlier use of the
        // image do not affect the result.
        mPictureImage.SetPosition(0.0f, 0.0f, false);
        mPictureImage.SetScale(1.0f);
        mPictureImage.SetAlphaValue(1.0f);
        mPictureImage.Draw(1.0f);
    }
    // Presenting here would show a half-drawn frame: the map renders its previews while the
    // frame is being drawn, so only the target goes back.
    FrameSetTarget(renderer, previous);
    gDisplay.scaleX = savedScaleX;
    gDisplay.scaleY = savedScaleY;
    gGlobalContext.drawOffsetX = 0;
    gGlobalContext.drawOffsetY = 0;
}
