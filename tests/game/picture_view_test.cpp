// The picture view drawn from its composed texture against the same view drawn layer by
// layer (net clipped to the picture, stroke in black and the picture clipped to the view,
// then each unfilled region's number), on the software renderer, pixel by pixel.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/global_context.h"
#include "game/color_by_number.h"
#include "game/picture_format.h"
#include "picture_fixture.h"

using namespace picturetest;

namespace {

// A 40 x 30 picture of twelve 10 x 10 regions (colours 0, 1, 2 in turn), a diagonal of
// black index pixels that belong to no region, hard and half-transparent stroke lines on
// the region borders, a see-through hatched net of the picture's size and a number sheet
// with soft-edged ink: every layer shows somewhere, in full and in part.
constexpr int kPicW = 40;
constexpr int kPicH = 30;
constexpr int kBlock = 10;

uint32_t BlockKey(int block) {
    return Abgr(20 + static_cast<uint32_t>(block) * 15, 200 - static_cast<uint32_t>(block) * 10,
                40 + static_cast<uint32_t>(block) * 7);
}
int BlockAt(int x, int y) { return (y / kBlock) * (kPicW / kBlock) + x / kBlock; }

uint32_t ViewIndex(int x, int y) { return x == y ? kBlack : BlockKey(BlockAt(x, y)); }
uint32_t ViewResult(int x, int y) {
    return ScramblePictureResultPixel(Abgr(static_cast<uint32_t>(x) * 6, 90 + static_cast<uint32_t>(y) * 5, 160));
}
uint32_t ViewStroke(int x, int y) {
    if (x % kBlock == 0 || y % kBlock == 0) return Abgr(0, 0, 0, 255);
    return x % kBlock == 1 ? Abgr(0, 0, 0, 96) : 0u;
}
uint32_t ViewNet(int x, int y) { return (x + y) % 4 == 0 ? Abgr(138, 155, 180, 107) : Abgr(255, 255, 255, 26); }
uint32_t NumberInk(int x, int y) {
    const int cx = x % 64;
    const int cy = y % 64;
    if (cx < 16 || cx >= 48 || cy < 12 || cy >= 52) return 0u;
    return ((cx / 4 + cy / 4) % 2) != 0 ? Abgr(255, 255, 255) : Abgr(255, 255, 255, 120);
}

struct TDiff {
    int largest = 0;
    int where = -1;
};

TDiff Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    TDiff d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int delta = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            if (delta > d.largest) {
                d.largest = delta;
                d.where = static_cast<int>(i);
            }
        }
    }
    return d;
}

// Rounding apart (the composition blends in straight alpha with its own rounding, SDL's
// filter keeps fewer bits), the two must agree.
constexpr int kTolerance = 4;
constexpr uint32_t kFrameColour = 0xFF506070u;

// While it lives, SDL's allocations go through counters that keep the largest request.
class TLargestSdlAllocation {
public:
    TLargestSdlAllocation() {
        SDL_GetMemoryFunctions(&sMalloc, &sCalloc, &sRealloc, &sFree);
        sLargest = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    }
    ~TLargestSdlAllocation() { SDL_SetMemoryFunctions(sMalloc, sCalloc, sRealloc, sFree); }
    size_t Largest() const { return sLargest; }

private:
    static void Note(size_t bytes) {
        size_t seen = sLargest.load();
        while (bytes > seen && !sLargest.compare_exchange_weak(seen, bytes)) {
        }
    }
    static void* Malloc(size_t bytes) {
        Note(bytes);
        return sMalloc(bytes);
    }
    static void* Calloc(size_t count, size_t size) {
        Note(count * size);
        return sCalloc(count, size);
    }
    static void* Realloc(void* old, size_t bytes) {
        Note(bytes);
        return sRealloc(old, bytes);
    }
    static void Free(void* memory) { sFree(memory); }

    static inline SDL_malloc_func sMalloc = nullptr;
    static inline SDL_calloc_func sCalloc = nullptr;
    static inline SDL_realloc_func sRealloc = nullptr;
    static inline SDL_free_func sFree = nullptr;
    static inline std::atomic<size_t> sLargest{0};
};

class PictureViewTest : public PictureTest {
protected:
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        PictureTest::TearDown();
    }

    // The picture loaded in a view of the given size at (0, 0), its textures made with the
    // scale quality ("0" nearest, "2" linear); region 4 (colour 1) filled, colour 0 selected.
    TColorByNumber& LoadView(int viewW, int viewH, const char* quality) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
        SaveAbgrPng(std::string(kName) + ".png", kPicW, kPicH, ViewIndex);
        SaveAbgrPng(std::string(kName) + "result2.png", kPicW, kPicH, ViewResult);
        SaveAbgrPng(std::string(kStroke) + ".png", kPicW, kPicH, ViewStroke);
        SaveAbgrPng("assets/textures/gui/gamescreen/net.png", kPicW, kPicH, ViewNet);
        SaveAbgrPng("assets/textures/gui/gamescreen/numbers.png", 640, 640, NumberInk);
        std::vector<TRegionSpec> regions;
        for (int i = 0; i < 12; ++i) {
            const int x = (i % 4) * kBlock;
            const int y = (i / 4) * kBlock;
            const uint32_t key = BlockKey(i);
            const auto rect = [](int rx, int ry, int w, int h) {
                return std::to_string(rx) + "." + std::to_string(ry) + "." + std::to_string(w) + "." + std::to_string(h);
            };
            regions.push_back({rect(x, y, kBlock, kBlock), std::to_string(60 * (i % 3)) + ".100.150.255", i % 3,
                               std::to_string(key & 0xFF) + "." + std::to_string((key >> 8) & 0xFF) + "." +
                                   std::to_string((key >> 16) & 0xFF) + ".255",
                               rect(x + 2, y + 2, 6, 6)});
        }
        WriteXml(regions);
        mPicture = std::make_unique<TColorByNumber>();
        mPicture->SetViewRect(0, 0, viewW, viewH);
        mPicture->LoadPicture(kXml, "1");
        mPicture->SetNumberBrightness(0.3f);
        Choose(1);
        ClickScreen(15, 5);  // region 1, colour 1
        Choose(0);
        return *mPicture;
    }

    float mScale = 1.0f;

    void ClickScreen(int x, int y) {
        TWindowMouseEvent e;
        e.x = e.screenX = x;
        e.y = e.screenY = y;
        e.buttons = kMouseButtonLeft;
        mPicture->OnMouseDown(e);
        mPicture->OnMouseUp(e);
    }

    // A right-button drag by (dx, dy) screen pixels: the pan it commits.
    void Drag(int dx, int dy) {
        TWindowMouseEvent e;
        e.x = e.screenX = 20;
        e.y = e.screenY = 20;
        e.buttons = kMouseButtonRight;
        mPicture->OnMouseDown(e);
        e.x += dx;
        e.y += dy;
        mPicture->OnMouseMove(e);
        mPicture->OnMouseUp(e);
    }

    // A fresh frame of the view's size at the render scale (as SDL clips to it: rounded
    // down).
    void BeginFrame() {
        const SDL_Rect& view = mPicture->GetViewRect();
        BeginTarget(static_cast<int>(std::floor(view.w * mScale)), static_cast<int>(std::floor(view.h * mScale)),
                    kFrameColour);
        SDL_RenderSetScale(Sdl(), mScale, mScale);
    }

    // The view drawn layer by layer into a fresh frame.
    std::vector<uint32_t> DrawLayers() {
        TColorByNumber& p = *mPicture;
        BeginFrame();
        const float zoom = p.GetZoom();
        const int32_t ox = p.GetDrawOriginX();
        const int32_t oy = p.GetDrawOriginY();
        gGlobalContext.drawOffsetX = static_cast<int32_t>(static_cast<float>(p.GetPanX() + p.GetPanDeltaX()) * zoom);
        gGlobalContext.drawOffsetY = static_cast<int32_t>(static_cast<float>(p.GetPanY() + p.GetPanDeltaY()) * zoom);
        StaticImage net;
        net.Load("textures/gui/gamescreen/net");
        StaticImage& stroke = p.GetStrokeImage();
        StaticImage& picture = p.GetPictureImage();
        const SDL_Rect pictureRect{ox + gGlobalContext.drawOffsetX, oy + gGlobalContext.drawOffsetY,
                                   static_cast<int>(zoom * static_cast<float>(picture.GetWidth())),
                                   static_cast<int>(zoom * static_cast<float>(picture.GetHeight()))};
        SDL_RenderSetClipRect(Sdl(), &pictureRect);
        for (StaticImage* image : {&net, &stroke, &picture}) {
            if (image == &stroke) SDL_RenderSetClipRect(Sdl(), &p.GetViewRect());
            image->SetPosition(static_cast<float>(ox), static_cast<float>(oy), false);
            image->SetScale(zoom);
            image->SetAlphaValue(1.0f);
            if (image == &stroke) {
                TDrawParams& params = stroke.GetParams();
                params.red = params.green = params.blue = 0.0f;
            }
            image->Draw(1.0f);
        }
        for (const auto& region : p.GetRegions()) {
            if (!region->filled) region->DrawNumber(ox, oy, zoom, region->colorIndex == p.GetSelectedColor());
        }
        gGlobalContext.drawOffsetX = 0;
        gGlobalContext.drawOffsetY = 0;
        SDL_RenderSetClipRect(Sdl(), nullptr);
        return ReadTarget();
    }

    std::vector<uint32_t> DrawComposed() {
        BeginFrame();
        mPicture->Draw();
        return ReadTarget();
    }

    void ExpectLikeTheLayers(const std::string& what) {
        const std::vector<uint32_t> layers = DrawLayers();
        const std::vector<uint32_t> composed = DrawComposed();
        const TDiff d = Compare(layers, composed);
        EXPECT_LE(d.largest, kTolerance) << what << " at scale " << mScale << ": at " << d.where % TargetW() << "," << d.where / TargetW()
                                         << std::hex << " layers " << layers[static_cast<size_t>(std::max(0, d.where))]
                                         << " composed " << composed[static_cast<size_t>(std::max(0, d.where))];
    }
};

}  // namespace

TEST_F(PictureViewTest, TheComposedViewLooksLikeTheLayersDrawnOneByOne) {
    for (const char* quality : {"0", "2"}) {
        for (bool backColour : {false, true}) {
            const std::string what = std::string("quality ") + quality + (backColour ? ", back colour" : "");
            // Zoom 1: the view is the picture's size.
            TColorByNumber& p = LoadView(kPicW, kPicH, quality);
            // The frame's own colour is what lies under the view, as the board's fill is.
            if (backColour) p.SetBackColor(TColor4f{0x50 / 255.0f, 0x60 / 255.0f, 0x70 / 255.0f, 1.0f});
            ASSERT_FLOAT_EQ(p.GetZoom(), 1.0f);
            ExpectLikeTheLayers(what + ", zoom 1");

            // A fractional zoom that fits the picture into a view of another shape, then a
            // larger one with the picture dragged partly out of the view.
            TColorByNumber& q = LoadView(57, 43, quality);
            if (backColour) q.SetBackColor(TColor4f{0x50 / 255.0f, 0x60 / 255.0f, 0x70 / 255.0f, 1.0f});
            ASSERT_FLOAT_EQ(q.GetZoom(), 1.425f);
            ExpectLikeTheLayers(what + ", zoom 1.425");
            q.SetZoom(2.3f);
            Drag(7, -5);
            ASSERT_EQ(q.GetPanX(), 3);
            ASSERT_EQ(q.GetPanY(), -2);
            ExpectLikeTheLayers(what + ", zoom 2.3 after a pan");
            // A window of 1920 pixels across shows the base width at a scale of 1.405.
            mScale = 1920.0f / 1366.0f;
            ExpectLikeTheLayers(what + ", zoom 2.3 after a pan");
            mScale = 1.0f;
        }
    }
}

TEST_F(PictureViewTest, AFillRecomposesWhatItChangedAndLooksAsAWholeComposition) {
    TColorByNumber& p = LoadView(114, 86, "2");
    p.SetZoom(2.3f);
    const TComposedView& view = p.GetComposedView();
    DrawComposed();
    const int32_t wholes = view.WholeCompositions();
    const int64_t composed = view.ComposedPixels();
    DrawComposed();
    EXPECT_EQ(view.ComposedPixels(), composed);  // nothing changed, nothing composed

    // Region 6 (colour 0, under the view's middle): its rectangle, its number and a filter's
    // reach around them, a small part of the view.
    const int64_t beforeFill = view.ComposedPixels();
    ClickScreen(57, 43);
    ASSERT_TRUE(p.GetRegions()[6]->filled);
    const std::vector<uint32_t> patched = DrawComposed();
    EXPECT_EQ(view.WholeCompositions(), wholes);
    const int64_t patchPixels = view.ComposedPixels() - beforeFill;
    EXPECT_GT(patchPixels, 0);
    EXPECT_LT(patchPixels, 114 * 86 / 6);
    // Patched or whole, the view is the same.
    p.SetZoom(2.0f);
    DrawComposed();
    p.SetZoom(2.3f);
    EXPECT_EQ(DrawComposed(), patched);
    ExpectLikeTheLayers("after the fill");

    // A new selection reaches the regions and numbers of two colours.
    Choose(1);
    const std::vector<uint32_t> selected = DrawComposed();
    p.SetZoom(2.0f);
    DrawComposed();
    p.SetZoom(2.3f);
    EXPECT_EQ(DrawComposed(), selected);
    ExpectLikeTheLayers("after a new selection");
}

// A picture of 8 by 6 pixels fits a 300 x 200 view at a zoom of 33: drawn as a scaled
// texture, the 1024 pixel net alone would make the software renderer ask for gigabytes.
TEST_F(PictureViewTest, ATinyPictureAtAHugeZoomAllocatesNothingLargerThanTheView) {
    WritePicture();
    SaveAbgrPng("assets/textures/gui/gamescreen/net.png", 1024, 1024, ViewNet);
    mPicture = std::make_unique<TColorByNumber>();
    mPicture->SetViewRect(0, 0, 300, 200);
    mPicture->LoadPicture(kXml, "1");
    BeginTarget(300, 200, kFrameColour);
    mPicture->Draw();  // the net's pixels read back once, at the fit zoom
    ASSERT_GT(mPicture->GetMaxZoom(), 33.0f);
    mPicture->SetZoom(mPicture->GetMaxZoom());
    Drag(-40, 25);
    size_t largest = 0;
    {
        TLargestSdlAllocation counter;
        mPicture->Draw();
        largest = counter.Largest();
    }
    EXPECT_LE(largest, size_t{300} * 200 * 4);
    // The middle of the view shows the picture's pixel there: opaque white (region B).
    const std::vector<uint32_t> shown = ReadTarget();
    EXPECT_EQ(mPicture->GetComposedView().GetPlace().w, 300);
    EXPECT_EQ(mPicture->HitRegion(At(0, 0)), nullptr);
    TWindowMouseEvent middle;
    middle.x = 150;
    middle.y = 100;
    ASSERT_NE(mPicture->HitRegion(middle), nullptr);
    EXPECT_EQ(shown[100 * 300 + 150] | 0xFF000000u, 0xFFFFFFFFu);
}
