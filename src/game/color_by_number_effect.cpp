// The picture loaded as a self-colouring decoration: one fade-in item per region. The
// items are composed into the picture's cached view as the board's layers are: each item a
// layer at its fade, so a frame copies one texture and an item whose fade moved recomposes
// only its own rectangle.

#include <algorithm>
#include <cmath>

#include "core/global_context.h"
#include "core/log.h"
#include "core/renderer.h"
#include "game/color_by_number.h"

void TColorByNumber::LoadEffectPicture(const std::string& path) {
    Unload();
    if (!ReadPictureXml(false, path)) return;
    SDL_Surface* index = OpenConverted(mIndexName);
    if (index == nullptr) return;
    mWidth = index->w;
    mHeight = index->h;
    LoadResultRows();
    if (mResultRows.empty()) {
        LogPrintf(GetLog(), "picture %s: no finished image %s, its regions stay transparent", path.c_str(),
                  mResultName.c_str());
    }
    // The items' pixels are read through the rectangles: one reaching outside the index
    // map is cut to it first.
    ClipRegionsToPicture();
    mEffectItems.reserve(mRegions.size());
    for (const auto& region : mRegions) {
        auto item = std::make_unique<TColorByNumberEffectItem>(region->x, region->y, region->w, region->h,
                                                               region->color, region->keyColor);
        item->SetOffset(static_cast<float>(mOriginX), static_cast<float>(mOriginY));
        BuildEffectItemImage(*item, index);
        mEffectItems.push_back(std::move(item));
    }
    SDL_FreeSurface(index);
}

void TColorByNumber::BuildEffectItemImage(TColorByNumberEffectItem& item, SDL_Surface* indexMap) {
    const int32_t x0 = static_cast<int32_t>(item.GetX());
    const int32_t y0 = static_cast<int32_t>(item.GetY());
    const int32_t w = std::max(0, item.GetWidth());
    const int32_t h = std::max(0, item.GetHeight());
    std::vector<uint32_t>& pixels = item.GetPixels();
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    if (indexMap == nullptr || indexMap->format->BytesPerPixel != 4) return;
    SDL_LockSurface(indexMap);
    for (int32_t i = 0; i < h; ++i) {
        const int32_t py = y0 + i;
        if (py < 0 || py >= indexMap->h) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(indexMap->pixels) +
                                                            static_cast<ptrdiff_t>(py) * indexMap->pitch);
        uint32_t* out = &pixels[static_cast<size_t>(i) * static_cast<size_t>(w)];
        for (int32_t j = 0; j < w; ++j) {
            const int32_t px = x0 + j;
            if (px < 0 || px >= indexMap->w) continue;
            if (row[px] == item.GetKeyColor()) out[j] = GetResultValue(px, py);
        }
    }
    SDL_UnlockSurface(indexMap);
}

void TColorByNumber::SetOrigin(int32_t x, int32_t y) {
    mOriginX = x;
    mOriginY = y;
    for (auto& item : mEffectItems) item->SetOffset(static_cast<float>(x), static_cast<float>(y));
}

bool TColorByNumber::UpdateEffectItems(float seconds) {
    bool all = true;
    for (auto& item : mEffectItems) all = item->Update(seconds) && all;
    return all;
}

void TColorByNumber::DrawEffectItems(float alpha) {
    if (mEffectItems.empty() || mWidth <= 0 || mHeight <= 0) return;
    TRenderer* record = GetRenderer();
    SDL_Renderer* renderer = record != nullptr ? record->GetRenderer() : nullptr;
    if (renderer == nullptr) return;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    const float offsetX = static_cast<float>(gGlobalContext.drawOffsetX);
    const float offsetY = static_cast<float>(gGlobalContext.drawOffsetY);
    // The picture's rectangle in the renderer's pixels; each item's corner and size are
    // truncated on their own, which may reach a pixel past the whole's, hence the margin.
    const SDL_Rect place{LogicalToDevice(static_cast<float>(mOriginX) + offsetX, scaleX),
                         LogicalToDevice(static_cast<float>(mOriginY) + offsetY, scaleY),
                         LogicalToDevice(static_cast<float>(mWidth), scaleX) + 2,
                         LogicalToDevice(static_cast<float>(mHeight), scaleY) + 2};
    const bool linear = NewTexturesSampleLinear();
    std::vector<TComposedLayer> layers;
    layers.reserve(mEffectItems.size());
    for (size_t i = 0; i < mEffectItems.size(); ++i) {
        const TColorByNumberEffectItem& item = *mEffectItems[i];
        // As an image at the fade's alpha under the parent's: not drawn at all at 0.
        const uint32_t shown = ModulationByte(item.GetFade() * alpha);
        if (shown == 0 || item.GetPixels().empty()) continue;
        TComposedLayer layer;
        layer.id = static_cast<int32_t>(i);
        layer.pixels = item.GetPixels().data();
        layer.width = layer.pitch = item.GetWidth();
        layer.height = item.GetHeight();
        layer.source = SDL_Rect{0, 0, layer.width, layer.height};
        layer.dest = SDL_Rect{LogicalToDevice(item.GetX() + item.GetOffsetX() + offsetX, scaleX) - place.x,
                              LogicalToDevice(item.GetY() + item.GetOffsetY() + offsetY, scaleY) - place.y,
                              LogicalToDevice(static_cast<float>(layer.width), scaleX),
                              LogicalToDevice(static_cast<float>(layer.height), scaleY)};
        layer.linear = linear;
        layer.modulate = (shown << 24) | 0x00FFFFFFu;
        layers.push_back(layer);
    }
    mComposed.Update(place, std::nullopt, std::move(layers));
    mComposed.Draw();
}
