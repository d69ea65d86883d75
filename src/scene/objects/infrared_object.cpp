/*
 * Shows an image through a tool's lens by mixing pixels in memory. While underLens is set and the
 * object isn't caught, Update rebuilds a view texture from viewWindow, the lens offsets and the
 * lens texture, and Draw shows that texture in place of the image. The window and lens therefore
 * have to be set before Update runs. mSomethingVisible joins the two halves: clearing resets it,
 * composing sets it and Draw obeys it. Pointer moves with the tool start a wander, and a handled
 * click ends the composing.
 */
#include "scene/objects/infrared_object.h"

#include <SDL.h>

#include <algorithm>

#include "data/buffer.h"
#include "data/xml.h"
#include "gfx/draw_params.h"
#include "scene/objects/ghost_object.h"
#include "scene/scene_mouse_event.h"

TInfraredObject::TInfraredObject() { keepColorCopy = true; }

TInfraredObject::~TInfraredObject() = default;

void TInfraredObject::LoadFromXml(const TiXmlElement* e, const std::string& textureFolder) {
    TObject::LoadFromXml(e, textureFolder);
    canBeCaught = XmlAttrBool(e, "canbecatched", true);
    mFlags[kAfterTool].push_back({TObjectFlagRef{"findinfrared", 0, ""}});
    speed = XmlAttrFloat(e, "speed", 0.0f);
    holdToolAfterUse = 1;
    mToolSound.clear();
    // Home is the position the base has just read. Wander targets are derived from it and not from
    // the current place, so it has to be taken after the base load.
    mHomeX = static_cast<int32_t>(GetScreenX());
    mHomeY = static_cast<int32_t>(GetScreenY());
}

void TInfraredObject::SetLens(int32_t offsetX, int32_t offsetY, const TTextureHandle& lens) {
    mLensX = offsetX;
    mLensY = offsetY;
    mLensTexture = lens;
}

void TInfraredObject::ClearLens() {
    mLensX = 0;
    mLensY = 0;
    mLensTexture.Reset();
}

void TInfraredObject::ClearLensView() {
    mSomethingVisible = false;
    if (!mViewTexture) return;
    void* pixels = nullptr;
    int32_t pitch = 0;
    if (!mViewTexture->Lock(&pixels, &pitch)) return;
    auto* out = static_cast<uint32_t*>(pixels);
    // The pitch counts 32-bit pixels here, not bytes, as it does in ComposeLensView; a byte count
    // would run past the buffer.
    std::fill(out, out + static_cast<size_t>(pitch) * mViewTexture->GetHeight(), 0u);
    mViewTexture->Unlock();
}

void TInfraredObject::ComposeLensView() {
    ClearLensView();
    if (!mViewTexture || !mImage || !mImage->GetTexture()) return;
    const TTextureHandle& image = mImage->GetTexture();
    void* pixels = nullptr;
    int32_t pitch = 0;
    if (!mViewTexture->Lock(&pixels, &pitch)) return;
    auto* out = static_cast<uint32_t*>(pixels);
    const int32_t imageW = static_cast<int32_t>(image->GetWidth());
    const int32_t imageH = static_cast<int32_t>(image->GetHeight());
    const int32_t viewW = static_cast<int32_t>(mViewTexture->GetWidth());
    const int32_t viewH = static_cast<int32_t>(mViewTexture->GetHeight());
    // Turns the window into image columns: with the object at x 100 and a window at x 130, 50
    // wide, a large enough image gets columns 30 to 79. A window starting 10 left of the object
    // gives -10, and the loop then covers 0 to 39.
    const int32_t firstColumn = static_cast<int32_t>(viewWindow.x - GetScreenX());
    const int32_t firstRow = static_cast<int32_t>(viewWindow.y - GetScreenY());
    const int32_t columns = std::min(imageW, static_cast<int32_t>(viewWindow.w));
    const int32_t rows = std::min(imageH, static_cast<int32_t>(viewWindow.h));
    const int32_t lensW = mLensTexture ? static_cast<int32_t>(mLensTexture->GetWidth()) : 0;
    const int32_t lensH = mLensTexture ? static_cast<int32_t>(mLensTexture->GetHeight()) : 0;
    for (int32_t row = std::max(0, firstRow); row < std::min(firstRow + rows, std::min(imageH, viewH)); ++row) {
        for (int32_t column = std::max(0, firstColumn); column < std::min(firstColumn + columns, std::min(imageW, viewW));
             ++column) {
            uint8_t rgb[3] = {0, 0, 0};
            image->RgbAt(column, row, rgb);
            // The offsets shift image coordinates into lens coordinates; a pixel that lands
            // outside the lens keeps alpha 0.
            const int32_t lx = column + mLensX;
            const int32_t ly = row + mLensY;
            int32_t alpha = 0;
            if (mLensTexture && lx >= 0 && ly >= 0 && lx < lensW && ly < lensH) {
                // Integer product of two alphas from 0 to 255: 128 and 128 give 64, while 1 and
                // 254 round down to 0 and don't count as visible.
                alpha = image->AlphaAt(column, row) * mLensTexture->AlphaAt(lx, ly) / 255;
                if (alpha != 0) mSomethingVisible = true;
            }
            out[static_cast<size_t>(row) * static_cast<size_t>(pitch) + static_cast<size_t>(column)] =
                (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(rgb[0]) << 16) |
                (static_cast<uint32_t>(rgb[1]) << 8) | rgb[2];
        }
    }
    mViewTexture->Unlock();
}

bool TInfraredObject::Update(float seconds) {
    // Composing comes before the wander step, so the window is converted with the position from
    // before this move.
    if (underLens && !mCaught) ComposeLensView();
    AdvanceWander(*this, mWanderMove, seconds);
    return TObject::Update(seconds);
}

void TInfraredObject::Draw(float) {
    if (!underLens || !mSomethingVisible || !mVisible || !mViewTexture) return;
    TDrawParams params;
    params.Init(mBaseX, mBaseY, mAlpha, 1.0f, 0);
    mViewTexture->Draw(params);
}

bool TInfraredObject::OnClick(TSceneMouseEvent& event) {
    if (!HoldsObjectTool(*this, event) || !canBeCaught) return false;
    const bool handled = TObject::OnClick(event);
    // Only a click that the base handled catches the object; Update composes nothing from then on.
    if (handled) mCaught = true;
    return handled;
}

void TInfraredObject::PickWanderTarget(int32_t& x, int32_t& y) const {
    y = WanderCoordinate(mHomeY, kWanderScreenHeight - 2 * GetHeight());
    x = WanderCoordinate(mHomeX, kWanderScreenWidth - GetWidth());
}

bool TInfraredObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    if (!HoldsObjectTool(*this, event)) return false;
    if (!TObject::OnMouseMove(event, firstReported)) return false;
    // A running wander is left to finish, so further pointer moves don't restart it.
    if (mWanderMove.active || speed == 0.0f) return true;
    int32_t x = 0;
    int32_t y = 0;
    PickWanderTarget(x, y);
    StartWander(*this, mWanderMove, x, y, speed);
    return true;
}

void TInfraredObject::LoadTextures() {
    boundsOnly = false;
    // A caught object loads neither its image nor a view texture.
    if (!mCaught) {
        TObject::LoadTextures();
        const TTextureHandle image = mImage ? mImage->GetTexture() : TTextureHandle();
        if (image) {
            mViewTexture = CreateBlankTexture(static_cast<int32_t>(image->GetWidth()),
                                              static_cast<int32_t>(image->GetHeight()), SDL_TEXTUREACCESS_STREAMING,
                                              SDL_PIXELFORMAT_ARGB8888);
        }
        if (!mViewTexture) return;
        ClearLensView();
    }
    boundsOnly = true;
}

void TInfraredObject::UnloadTextures() {
    TObject::UnloadTextures();
    mViewTexture.Reset();
}

void TInfraredObject::BroadcastB(int32_t value) {
    TObject::BroadcastB(value);
    ClearLensView();
}

void TInfraredObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mCaught ? 1 : 0);
}

void TInfraredObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // Read in the order SaveState writes, after the base record.
    mCaught = buffer.ReadByte() != 0;
}
