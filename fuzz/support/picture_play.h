#pragma once
// A picture used the way the board uses it, for the picture targets. The readers' targets
// (a description, a progress file, the images) load the picture for play and for a
// preview and show it: a region of the selected colour filled, the view drawn with its
// numbers. The play target plays it whole: every colour chosen in turn and its regions
// clicked, the view drawn (composed into its texture and patched where fills changed it)
// with its numbers and marker, a drag of the picture, the zoom moved through its range,
// and the preview made. The targets load the shipped pictures at a twentieth of their
// sides (fuzz::kNeedsSmallPictures) into a view a twentieth of the board's, placed where
// the board's view lies on the 1366 x 768 screen: every load, fill and composition goes
// over a four-hundredth of the board's pixels.

#include <algorithm>

#include "data/string_utils.h"
#include "fuzz_support.h"
#include "game/color_by_number.h"
#include "gfx/static_image.h"

namespace fuzz {

// The view rectangle: the top-left corner of the board's view, a twentieth of its sides.
inline constexpr int32_t kViewX = 260;
inline constexpr int32_t kViewY = 90;
inline constexpr int32_t kViewW = 42;
inline constexpr int32_t kViewH = 30;
// Regions clicked per colour: enough for every shipped picture, few enough to stay quick.
inline constexpr size_t kClicksPerColor = 24;

inline TWindowMouseEvent ViewEvent(int32_t x, int32_t y, int32_t buttons) {
    TWindowMouseEvent event;
    event.x = x;
    event.y = y;
    event.screenX = x;
    event.screenY = y;
    event.buttons = buttons;
    return event;
}

// The screen point of a picture pixel at the current zoom (no pan).
inline TWindowMouseEvent PixelEvent(const TColorByNumber& picture, int32_t px, int32_t py, int32_t buttons) {
    const float zoom = picture.GetZoom();
    return ViewEvent(picture.GetDrawOriginX() + static_cast<int32_t>((static_cast<float>(px) + 0.5f) * zoom),
                     picture.GetDrawOriginY() + static_cast<int32_t>((static_cast<float>(py) + 0.5f) * zoom), buttons);
}

inline void Click(TColorByNumber& picture, const TWindowMouseEvent& event) {
    picture.OnMouseMove(event);
    picture.OnMouseDown(event);
    picture.OnMouseUp(event);
}

inline void DrawNumbers(TColorByNumber& picture) {
    for (const auto& region : picture.GetRegions()) {
        if (region->filled) continue;
        region->DrawNumber(picture.GetDrawOriginX(), picture.GetDrawOriginY(), picture.GetZoom(),
                           region->colorIndex == picture.GetSelectedColor());
        picture.GetNumberScreenRect(region.get());
    }
    picture.DrawMarker();
}

inline void PlayPicture(TColorByNumber& picture) {
    picture.SetNumberBrightness(0.3f);
    for (int32_t color = 0; color < picture.GetColorCount(); ++color) {
        picture.SelectColor(picture.GetSelectedColor(), color);
        picture.SetSelectedColor(color);
        size_t clicks = 0;
        for (const auto& region : picture.GetRegions()) {
            if (region->colorIndex != color || region->filled || clicks++ >= kClicksPerColor) continue;
            Click(picture, PixelEvent(picture, region->x + region->w / 2, region->y + region->h / 2, kMouseButtonLeft));
        }
        picture.UpdateCompletedColors();
        DrawNumbers(picture);
        // The whole view (net, stroke, picture and numbers composed) after the first colour,
        // patched where the fills changed it after the last.
        if (color == 0 || color + 1 == picture.GetColorCount()) picture.Draw();
    }
    // A wrong colour, a miss outside the picture, a double click and a drag.
    Click(picture, PixelEvent(picture, 1, 1, kMouseButtonLeft));
    Click(picture, ViewEvent(kViewX + 1, kViewY + 1, kMouseButtonLeft));
    picture.OnDoubleClick(PixelEvent(picture, 2, 2, kMouseButtonLeft));
    picture.OnMouseDown(ViewEvent(kViewX + 100, kViewY + 100, kMouseButtonRight));
    picture.OnMouseMove(ViewEvent(kViewX + 160, kViewY + 130, kMouseButtonRight));
    picture.OnMouseUp(ViewEvent(kViewX + 160, kViewY + 130, kMouseButtonRight));
    picture.Draw();
    for (float zoom : {picture.GetMaxZoom(), picture.GetMinZoom(), picture.GetFitZoom()}) {
        picture.SetZoom(zoom);
        picture.UpdateHoverMarker(PixelEvent(picture, 3, 3, 0));
        picture.Draw();
        DrawNumbers(picture);
        picture.HitRegion(PixelEvent(picture, picture.GetWidth() - 1, picture.GetHeight() - 1, 0));
    }
    picture.ResetView();
    std::vector<TPictureRegion*> hints;
    picture.CollectHintRegions(hints);
    picture.IsComplete();
    picture.CountCompletedColors();
    StaticImage preview;
    picture.RenderToTexture(&preview, 10, 10);
}

// The board's picture, kept from one input to the next as the board keeps its own from one
// level to the next: its view keeps the copies of the shipped sheets (the net, the numbers)
// that it composes from, instead of reading them back from their textures for every input.
inline TColorByNumber& Board() {
    static TColorByNumber* const board = [] {
        auto* picture = new TColorByNumber();
        picture->SetViewRect(kViewX, kViewY, kViewW, kViewH);
        return picture;
    }();
    return *board;
}

// A region of the selected colour filled (or a miss, when none is left), and the picture
// drawn with its numbers.
inline void ShowPicture(TColorByNumber& picture) {
    picture.SetNumberBrightness(0.3f);
    const int32_t selected = picture.GetSelectedColor();
    TWindowMouseEvent click = ViewEvent(kViewX + 1, kViewY + 1, kMouseButtonLeft);
    for (const auto& region : picture.GetRegions()) {
        if (region->colorIndex != selected || region->filled) continue;
        click = PixelEvent(picture, region->x + region->w / 2, region->y + region->h / 2, kMouseButtonLeft);
        break;
    }
    Click(picture, click);
    picture.UpdateCompletedColors();
    picture.Draw();
    DrawNumbers(picture);
    picture.IsComplete();
}

// The picture loaded for play and for a preview; the board's picture unloaded again, so that
// an input gives back what it took.
template <typename Use>
void LoadAndUse(const std::string& picturePath, Use use) {
    TColorByNumber& play = Board();
    play.LoadPicture(picturePath, "1");
    use(play);
    play.Unload();
    auto preview = std::make_unique<TColorByNumber>();
    preview->SetViewRect(0, 0, 10, 10);
    preview->LoadPreview(picturePath, "1");
    preview->IsComplete();
}

inline void LoadAndShow(const std::string& picturePath) { LoadAndUse(picturePath, ShowPicture); }
inline void LoadAndPlay(const std::string& picturePath) { LoadAndUse(picturePath, PlayPicture); }

// The input as a picture description, beside the player's folder; answers its name.
inline std::string WritePictureInput(const uint8_t* data, size_t size) {
    WriteInput("user:1/.keep", nullptr, 0);
    WriteInput("assets/fuzz/picture.xml", data, size);
    return "fuzz/picture.xml";
}

// In a seed writer: the shipped descriptions as the sandbox holds them, at a twentieth of their
// size, so that the seeds name the small images.
inline void WriteSmallPictureSeeds() {
    for (const std::string& picture : ShippedPictures()) {
        WriteSeed("small_" + PathFileName(picture, false), ReadFile("assets/" + picture));
    }
}

}  // namespace fuzz
