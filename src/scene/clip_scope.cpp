/*
 * Swaps the renderer's clip for the object's lifetime; mRenderer stays null when nothing was set,
 * which tells the destructor to leave the clip alone.
 */
#include "scene/clip_scope.h"

#include "core/global_context.h"
#include "core/renderer.h"

TClipScope::TClipScope(const int32_t (&rect)[4]) {
    if (rect[2] <= 0 || gGlobalContext.renderer == nullptr) return;
    mRenderer = gGlobalContext.renderer->GetRenderer();
    if (mRenderer == nullptr) return;
    mHadClip = SDL_RenderIsClipEnabled(mRenderer) == SDL_TRUE;
    if (mHadClip) SDL_RenderGetClipRect(mRenderer, &mPrevious);
    const SDL_Rect clip{rect[0], rect[1], rect[2], rect[3]};
    // Replaces the outer clip without intersecting the two, so a rectangle reaching past the
    // enclosing one draws there too.
    SDL_RenderSetClipRect(mRenderer, &clip);
}

TClipScope::~TClipScope() {
    if (mRenderer != nullptr) SDL_RenderSetClipRect(mRenderer, mHadClip ? &mPrevious : nullptr);
}
