#pragma once
// A picture played the way the board plays it, for the picture targets: the view of the
// board, every colour chosen in turn and its regions clicked, the view drawn (composed into
// its texture and patched where fills changed it) with its numbers and marker, a drag of
// the picture, the zoom moved through its range, and the preview made.

#include <algorithm>

#include "game/color_by_number.h"
#include "gfx/static_image.h"
#include "gfx/texture_cache.h"

namespace fuzz {

// The board's view rectangle on the 1366 x 768 screen.
inline constexpr int32_t kViewX = 260;
inline constexpr int32_t kViewY = 90;
inline constexpr int32_t kViewW = 840;
inline constexpr int32_t kViewH = 600;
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
    picture.RenderToTexture(&preview, 200, 200);
}

// The view's shared sheets stay in the texture cache from one input to the next, as they
// do in the game, instead of being decoded again for every picture.
inline void KeepViewSheets() {
    static const TTextureHandle sheets[] = {
        GetTexture("textures/gui/gamescreen/numbers"), GetTexture("textures/gui/gamescreen/numbersprev"),
        GetTexture("textures/gui/gamescreen/net"), GetTexture("textures/gui/gamescreen/numunder")};
    (void)sheets;
}

// A picture for play and for a preview, played.
inline void LoadAndPlay(const std::string& picturePath) {
    KeepViewSheets();
    auto play = std::make_unique<TColorByNumber>();
    play->SetViewRect(kViewX, kViewY, kViewW, kViewH);
    play->LoadPicture(picturePath, "1");
    PlayPicture(*play);
    auto preview = std::make_unique<TColorByNumber>();
    preview->SetViewRect(0, 0, 200, 200);
    preview->LoadPreview(picturePath, "1");
    preview->IsComplete();
}

}  // namespace fuzz
