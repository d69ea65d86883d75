#pragma once
// The picture the player paints. A picture is a small XML description of its regions and
// three images: the index map (every region in its own opaque key colour), the finished
// image (the painted result, stored scrambled) and the stroke image (the outlines). The
// picture keeps them as rows of ABGR8888 values plus a display surface whose texture is
// what the player sees: unfilled regions opaque white, the selected colour's unfilled
// regions see-through, filled regions in their finished pixels.
//
// Loading for play (the board) and for a preview (a map tile, on a worker thread) differ in
// the images they read and in what they make of them: a preview makes no texture and calls
// no renderer at all; the map makes the textures from the prepared surfaces on the main
// thread afterwards (RenderToTexture). Everything else runs on the main thread.

#include <SDL.h>
#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/xml.h"
#include "game/color_by_number_effect_item.h"
#include "gfx/composed_view.h"
#include "gfx/static_image.h"
#include "ui/window_mouse_event.h"

// Where a region's number cell lands on screen: the top-left corner of its 64 x 64 cell and
// the scale it is drawn at, the global draw offset included.
struct TNumberPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 0.0f;
};

// One region of a picture, one per "rect" element, in file order.
class TPictureRegion {
public:
    // "prevrect" (preview) or "rect" (play), "numrect", "color", "coloridx", "infocolor".
    // The number rectangle is kept within the largest picture's sides.
    void ReadXml(const TiXmlElement* element, bool preview);

    // The region's number cell at the number rectangle, zoomed and shifted by the origin.
    void DrawNumber(int32_t originX, int32_t originY, float zoom, bool selected);
    // Where DrawNumber would draw the cell; records it as the drawn number rectangle.
    TNumberPlacement PlaceNumber(int32_t originX, int32_t originY, float zoom);
    // The colour DrawNumber gives the cell.
    const float* NumberColor(bool selected, float grey[4]) const;
    // The marker sheet's cell centred at (x, y).
    void DrawMarkerNumber(float x, float y, float scale);

    // Bounding rectangle in picture pixels (clipped to the index map at load).
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool filled = false;
    // The region's number: its colour's position in the picture's colour list.
    int32_t colorIndex = 0;
    // ABGR8888, opaque: the colour that marks the region's pixels in the index map.
    uint32_t keyColor = 0;
    // ABGR8888: the display colour (colour list, preview grey).
    uint32_t color = 0;
    // The picture's two number sheets (owned by the picture).
    StaticImage* numbersImage = nullptr;
    StaticImage* markerNumbersImage = nullptr;
    float numberColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float markerColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Grey level of the numbers while the region's colour is selected.
    float numberBrightness = 0.0f;
    // Where the number sits, in picture pixels.
    int32_t numX = 0;
    int32_t numY = 0;
    int32_t numW = 0;
    int32_t numH = 0;
    // Where the number was drawn on screen last.
    float drawnX = 0.0f;
    float drawnY = 0.0f;
    float drawnW = 0.0f;
    float drawnH = 0.0f;
};

class TColorByNumberListener {
public:
    virtual ~TColorByNumberListener() = default;
    // After a click filled the region.
    virtual void OnRegionFilled(TPictureRegion*) {}
    // After a click with another colour on the region; the picture has counted it.
    virtual void OnWrongColor(TPictureRegion*) {}
};

// Points the image at the number cell of a colour index in a number sheet (64 by 64 cells,
// 10 to a row).
void SetPictureNumberCell(StaticImage& image, int32_t colorIndex);

// ABGR8888 packing of a colour of four floats: each component times 255, truncated, red
// in the low byte.
uint32_t PackPictureColor(const TColor4f& color);
// The preview grey of a packed colour: g = trunc(R * 0.3 + G * 0.59 + B * 0.11) taken to
// 8 bits, with the colour's alpha.
uint32_t PictureGreyOf(uint32_t color);

// Not meant as a base class: nothing deletes a picture through a base pointer.
class TColorByNumber final {
public:
    // Loads the number sheets, the net and the marker image by name.
    TColorByNumber();
    ~TColorByNumber();
    TColorByNumber(const TColorByNumber&) = delete;
    TColorByNumber& operator=(const TColorByNumber&) = delete;

    // Mouse input from the host, in the coordinates of the view rectangle. Each answers
    // false.
    virtual bool OnMouseDown(const TWindowMouseEvent& event);
    virtual bool OnMouseMove(const TWindowMouseEvent& event);
    virtual bool OnMouseDrag(const TWindowMouseEvent& event);
    // A release that ends no drag fills the region under it when its colour is the
    // selected one (else "wrongcolor", counted as one error), then saves the progress if
    // that changed it.
    virtual bool OnMouseUp(const TWindowMouseEvent& event);
    virtual bool OnDoubleClick(const TWindowMouseEvent& event);

    // ---- loading ----------------------------------------------------------------------
    // For play: textures, restored progress, the selection applied. The progress file is
    // "user:" + playerFolder + "/" + the description's file name without extension + ".dat".
    void LoadPicture(const std::string& picturePath, const std::string& playerFolder);
    // For a preview, on any thread: the preview images, no texture and no renderer call;
    // the display surface painted grey with the filled regions in colour.
    void LoadPreview(const std::string& picturePath, const std::string& playerFolder);
    void Unload();
    bool ReadPictureXml(bool preview, const std::string& path);
    // Opens and converts the image to ABGR8888 (with the "format %s" and "CONVERT TO format
    // %s" lines); indexMode builds the index rows from it and turns its pixels into display
    // pixels; makeTexture gives the target a texture of it; freeAfter frees it and answers
    // null, otherwise the caller owns the surface.
    SDL_Surface* LoadSurface(StaticImage* target, bool freeAfter, bool indexMode, bool makeTexture,
                             const std::string& path);

    // ---- the self-colouring picture -----------------------------------------------------
    // As one fade-in item per region, each holding its region's finished pixels: no display
    // surface, no index rows (the picture takes no clicks) and no texture of the picture.
    void LoadEffectPicture(const std::string& path);
    // Where the items draw: each at this origin plus its region's position.
    void SetOrigin(int32_t x, int32_t y);
    // Advances every item; true when every one has finished (so also when there is none).
    bool UpdateEffectItems(float seconds);
    // The items composed into one cached view at the origin (a fading item recomposes only
    // its rectangle), each at its fade times the alpha.
    void DrawEffectItems(float alpha);
    // The item's pixels: the finished value where the index map holds the item's key
    // exactly, transparent elsewhere (and everywhere without a finished image).
    void BuildEffectItemImage(TColorByNumberEffectItem& item, SDL_Surface* indexMap);
    const std::vector<std::unique_ptr<TColorByNumberEffectItem>>& GetEffectItems() const { return mEffectItems; }

    // ---- the model ----------------------------------------------------------------------
    // The first region in list order whose rectangle holds the event's picture point and
    // whose key matches the index pixel there; null outside the picture.
    TPictureRegion* HitRegion(const TWindowMouseEvent& event) const;
    // RevealRegion, then the texture's changed rectangle.
    void FillRegion(uint32_t key, TPictureRegion* region);
    // Copies the finished pixels of the key's pixels inside the region's rectangle.
    void RevealRegion(uint32_t key, TPictureRegion* region);
    // Unfilled regions of `next` turn see-through, those of `previous` opaque white again
    // (stroke pixels stay as they are).
    void SelectColor(int32_t previous, int32_t next);
    void PaintGreyscale();
    void RestoreFilledRegions();
    void BuildColorList();
    void UpdateCompletedColors();
    // Whether the last play or preview load gave a picture to paint: its description read,
    // its index map loaded and at least one region. One that did not is never complete,
    // and no progress is saved for it.
    bool IsLoaded() const { return mLoaded; }
    // Loaded, and every colour complete.
    bool IsComplete() const;
    int32_t CountCompletedColors() const;
    // The unfilled regions of the selected colour (else every unfilled region), shuffled.
    bool CollectHintRegions(std::vector<TPictureRegion*>& list);

    // ---- progress -----------------------------------------------------------------------
    // Four bytes of the selected colour index, lowest first, then one byte per region.
    // Nothing for a picture that did not load.
    void SaveProgress(const std::string& fileName);
    // A stored colour index outside the colour list becomes 0.
    void LoadProgress(const std::string& fileName);
    // SaveProgress to the picture's file when the record differs from what it holds.
    void SaveProgressIfChanged();

    // ---- the view -----------------------------------------------------------------------
    // Net, stroke, picture and numbers come from one texture the size of the view, composed
    // when the zoom, the pan, the view or a texture changed and patched where a fill or a
    // selection changed pixels; a frame copies it unscaled.
    void Draw();
    void DrawMarker();
    void UpdateHoverMarker(const TWindowMouseEvent& event);
    // The board's background brightness 0..1.
    void SetNumberBrightness(float value);
    void ResetView();
    SDL_Rect GetNumberScreenRect(const TPictureRegion* region) const;
    // Main thread only: the picture image, centred and letterboxed, into a new render
    // target texture of the target image. Nothing for a picture without size.
    void RenderToTexture(StaticImage* target, int32_t width, int32_t height);

    // ---- host access --------------------------------------------------------------------
    void SetViewRect(int32_t x, int32_t y, int32_t w, int32_t h) { mView = SDL_Rect{x, y, w, h}; }
    // The opaque colour the host fills the view with before the picture draws (the board's
    // background colour): the view is then composed over it and copied without blending,
    // several times cheaper on a software renderer. A colour that is not opaque, or none,
    // leaves the view see-through where nothing covers it.
    void SetBackColor(const TColor4f& color);
    void ClearBackColor() { mBackColor.reset(); }
    const TComposedView& GetComposedView() const { return mComposed; }
    const SDL_Rect& GetViewRect() const { return mView; }
    void SetListener(TColorByNumberListener* listener) { mListener = listener; }
    float GetZoom() const { return mZoom; }
    // Kept between the smallest and the largest zoom.
    void SetZoom(float zoom);
    float GetFitZoom() const { return mFitZoom; }
    float GetMinZoom() const { return mMinZoom; }
    float GetMaxZoom() const { return mMaxZoom; }
    // The picture moved by that many picture pixels from the middle of the view.
    void SetPan(int32_t x, int32_t y) {
        mPanX = x;
        mPanY = y;
    }
    int32_t GetPanX() const { return mPanX; }
    int32_t GetPanY() const { return mPanY; }
    int32_t GetPanDeltaX() const { return mPanDeltaX; }
    int32_t GetPanDeltaY() const { return mPanDeltaY; }
    bool IsDragActive() const { return mDragActive; }
    int32_t GetDrawOriginX() const { return mOriginX; }
    int32_t GetDrawOriginY() const { return mOriginY; }
    bool IsMarkerShown() const { return mMarkerShown; }
    int32_t GetMarkerX() const { return mMarkerX; }
    int32_t GetMarkerY() const { return mMarkerY; }
    TPictureRegion* GetMarkerRegion() const { return mMarkerRegion; }

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    const std::vector<std::unique_ptr<TPictureRegion>>& GetRegions() const { return mRegions; }
    int32_t GetSelectedColor() const { return mSelectedColor; }
    void SetSelectedColor(int32_t index) { mSelectedColor = index; }
    // The wrong colours clicked since the picture was loaded (the progress file does not
    // keep them).
    int32_t GetErrorCount() const { return mErrorCount; }
    const std::vector<uint32_t>& GetColors() const { return mColors; }
    const std::vector<TColor4f>& GetColorFloats() const { return mColorFloats; }
    int32_t GetColorCount() const { return static_cast<int32_t>(mColors.size()); }
    bool IsColorCompleted(int32_t index) const;
    // One bit per colour index: every region of that colour is filled.
    const std::vector<bool>& GetCompletedColors() const { return mCompleted; }
    const std::string& GetProgressFileName() const { return mProgressFile; }
    const std::string& GetIndexMapName() const { return mIndexName; }
    const std::string& GetResultName() const { return mResultName; }
    const std::string& GetStrokeName() const { return mStrokeName; }
    // The index map's value at a picture pixel; 0 outside the picture.
    uint32_t GetIndexValue(int32_t px, int32_t py) const;
    // The finished image's unscrambled value; 0 outside it or without one.
    uint32_t GetResultValue(int32_t px, int32_t py) const;
    bool HasResultRows() const { return !mResultRows.empty(); }
    bool HasStrokeMask() const { return !mStrokeMask.empty(); }
    SDL_Surface* GetDisplaySurface() const { return mDisplaySurface; }
    SDL_Surface* GetPreviewStrokeSurface() const { return mPreviewStrokeSurface; }
    StaticImage& GetPictureImage() { return mPictureImage; }
    StaticImage& GetStrokeImage() { return mStrokeImage; }

private:
    // Opens an image and converts it to ABGR8888; null when it does not decode.
    SDL_Surface* OpenConverted(const std::string& path) const;
    // The loads' shared steps: view reset, progress name, images, zoom, colour list. Answers
    // false when the description could not be read.
    bool LoadCommon(const std::string& picturePath, const std::string& playerFolder, bool preview);
    void BuildIndexRows(SDL_Surface* surface);
    void BuildStrokeMask(SDL_Surface* surface);
    void BuildResultRows(SDL_Surface* surface);
    // The finished image's rows, from the image of the result name when it has the index
    // map's size (one of another size is logged and not used).
    void LoadResultRows();
    void ClipRegionsToPicture();
    // A colour index that names no colour of the list becomes the position of the region's
    // own colour, the index a well-formed description gives it.
    void KeepColorIndicesInList(const std::string& picturePath);
    void BuildKeyMap();
    void ComputeZoom();
    void ComputeDrawOrigin();
    // Picture coordinates of an event point; false outside the picture.
    bool PicturePoint(const TWindowMouseEvent& event, int32_t& px, int32_t& py) const;
    bool InsideView(const TWindowMouseEvent& event) const;
    // Brings the picture texture up to date in the rectangle (a streaming texture made
    // from the whole display surface when the picture image has none it can update).
    void UploadRect(const SDL_Rect& rect);
    void UploadRegion(const TPictureRegion& region);
    uint32_t* DisplayRow(int32_t py) const;
    // The view's layers, bottom first, in the renderer's pixels at the render scale, for
    // the draw offset of this frame.
    std::vector<TComposedLayer> ViewLayers(const SDL_Rect& place, float scaleX, float scaleY, int32_t offsetX,
                                           int32_t offsetY);
    // The progress record as SaveProgress writes it.
    std::vector<uint8_t> ProgressRecord() const;

    // Model.
    std::vector<std::unique_ptr<TPictureRegion>> mRegions;
    // Key colour -> the first region with that key, and each region's next one with the
    // same key, so that a hit looks at the matching regions only, in list order.
    std::unordered_map<uint32_t, int32_t> mFirstRegionOfKey;
    std::vector<int32_t> mNextRegionOfKey;
    std::string mIndexName;
    std::string mStrokeName;
    std::string mResultName;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<uint32_t> mIndexRows;
    std::vector<uint32_t> mResultRows;
    std::vector<uint8_t> mStrokeMask;
    SDL_Surface* mDisplaySurface = nullptr;
    SDL_Surface* mPreviewStrokeSurface = nullptr;
    std::vector<uint32_t> mColors;
    std::vector<TColor4f> mColorFloats;
    std::vector<bool> mCompleted;
    int32_t mSelectedColor = 0;
    int32_t mErrorCount = 0;
    std::string mProgressFile;
    bool mLoaded = false;
    // The record the progress file holds, as read or last written (none: no file was read
    // since the load). A release that leaves the record as the file holds it writes nothing.
    std::optional<std::vector<uint8_t>> mStoredProgress;
    TColorByNumberListener* mListener = nullptr;
    std::minstd_rand mShuffle;
    std::vector<std::unique_ptr<TColorByNumberEffectItem>> mEffectItems;

    // View.
    SDL_Rect mView{0, 0, 0, 0};
    float mZoom = 1.0f;
    float mMaxZoom = 5.0f;
    float mMinZoom = 0.1f;
    float mFitZoom = 1.0f;
    int32_t mPanX = 0;
    int32_t mPanY = 0;
    int32_t mPanDeltaX = 0;
    int32_t mPanDeltaY = 0;
    int32_t mPressX = 0;
    int32_t mPressY = 0;
    bool mDragActive = false;
    int32_t mOriginX = 0;
    int32_t mOriginY = 0;
    bool mMarkerShown = false;
    int32_t mMarkerX = 0;
    int32_t mMarkerY = 0;
    TPictureRegion* mMarkerRegion = nullptr;

    TComposedView mComposed;
    std::optional<uint32_t> mBackColor;

    StaticImage mPictureImage;
    StaticImage mStrokeImage;
    StaticImage mNumbersImage;
    StaticImage mMarkerNumbersImage;
    StaticImage mNetImage;
    StaticImage mMarkerImage;
};
