/*
 * Implements the matrix and parameter block that draws consume, and the viewport shift and zoom
 * for drawing an area magnified. The zoom functions act on the shared renderer: a start records
 * the origin, moves the viewport and then sets the scale, and an end puts the plain display scale
 * and origin back. TViewportScope pairs the two by its lifetime.
 */
#include "gfx/draw_params.h"

#include <SDL.h>

#include <cmath>

#include "core/display.h"
#include "core/renderer.h"

TMatrix3 TMatrix3::Multiply(const TMatrix3& left, const TMatrix3& right) {
    // Built in a separate matrix so that Scale can assign the result over its own left operand.
    TMatrix3 out;
    for (int k = 0; k < 2; ++k) {
        out.m[k][0] = left.m[k][0] * right.m[0][0] + left.m[k][1] * right.m[1][0];
        out.m[k][1] = left.m[k][0] * right.m[0][1] + left.m[k][1] * right.m[1][1];
        out.m[k][2] = 0.0f;
    }
    out.m[2][0] = left.m[2][0];
    out.m[2][1] = left.m[2][1];
    out.m[2][2] = left.m[2][2];
    return out;
}

void TMatrix3::Scale(float sx, float sy) {
    TMatrix3 scale;
    // As the right operand this multiplies column 0 by sx and column 1 by sy, so a rotated matrix
    // stretches along the output axes, not its own. With m[1][0] = 0.5 and sx = 2 it becomes 1.
    scale.m[0][0] = sx;
    scale.m[1][1] = sy;
    *this = Multiply(*this, scale);
}

void TDrawParams::Init(float x, float y, float alphaValue, float scale, uint32_t flagBits) {
    matrix = TMatrix3::Identity();
    matrix.m[0][0] = scale;
    matrix.m[1][1] = scale;
    matrix.SetTranslation(x, y);
    centerX = 0.0f;
    centerY = 0.0f;
    red = 1.0f;
    green = 1.0f;
    blue = 1.0f;
    colorAlpha = 1.0f;
    alpha = alphaValue;
    srcX = 0.0f;
    srcY = 0.0f;
    srcW = 0.0f;
    srcH = 0.0f;
    // Replaces all flags, so SetSourceRect has to come after Init or its kDrawUseSource is lost.
    flags = flagBits;
    angle = 0.0f;
    blendMode = kBlendAlpha;
}

namespace {
// Moves the viewport's corner to that many device pixels from the logical screen's corner
// (a texture's corner while drawing into one), keeping its size.
void SetViewportOrigin(SDL_Renderer* renderer, int32_t x, int32_t y) {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    // SDL reads and sets the viewport in units of the render scale; at scale 1 they are device
    // pixels. The old scale returns at the end.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    int32_t baseX = 0;
    int32_t baseY = 0;
    GetViewportBase(renderer, baseX, baseY);
    viewport.x = baseX + x;
    viewport.y = baseY + y;
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetScale(renderer, scaleX, scaleY);
}
}  // namespace

void SetZoomedViewport(float x, float y, float zoomX, float zoomY) {
    TRenderer* record = GetRenderer();
    if (record == nullptr) return;
    record->mViewportX = static_cast<int32_t>(x);
    record->mViewportY = static_cast<int32_t>(y);
    SDL_Renderer* renderer = record->GetRenderer();
    if (renderer == nullptr) return;
    // The origin is taken under the render scale in force now and counts from the logical
    // screen's corner (past the bars) in the window; then the scale changes.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    // With x = 10.7 and a scale of 1.5, the recorded origin is 10 and the viewport moves 15 device
    // pixels.
    SetViewportOrigin(renderer, static_cast<int32_t>(std::lround(static_cast<double>(record->mViewportX) * scaleX)),
                      static_cast<int32_t>(std::lround(static_cast<double>(record->mViewportY) * scaleY)));
    // The zoom multiplies the display scale, not the scale in force, so nested zooms replace each
    // other instead of combining.
    SDL_RenderSetScale(renderer, gDisplay.scaleX * zoomX, gDisplay.scaleY * zoomY);
}

void EndZoomedViewport() {
    TRenderer* record = GetRenderer();
    if (record == nullptr) return;
    SDL_Renderer* renderer = record->GetRenderer();
    if (renderer != nullptr) SDL_RenderSetScale(renderer, gDisplay.scaleX, gDisplay.scaleY);
    // Cleared even without an SDL renderer, matching the start, which records the origin before it
    // checks for one.
    record->mViewportX = 0;
    record->mViewportY = 0;
    if (renderer == nullptr) return;
    SetViewportOrigin(renderer, 0, 0);
}

TViewportScope::TViewportScope(float x, float y, float zoomX, float zoomY) { SetZoomedViewport(x, y, zoomX, zoomY); }

TViewportScope::~TViewportScope() { EndZoomedViewport(); }
