#pragma once
// The window's frame, kept as a list of draws until the frame ends. Every draw of the engine
// reaches SDL through the Frame* calls below (nothing else in the tree calls SDL's draws,
// target switches or texture updates: a test reads the sources for it); between
// BeginWindowFrame and EndWindowFrame the draws aimed at the window are kept instead of
// drawn, and the end sends SDL only what shows:
//
// - Draws under an opaque draw that covers the whole window are dropped, the frame's clear
//   with them (a screen's backdrop under a room's sky, the clear under any backdrop), and so
//   are blended or added draws of no alpha (a picture faded out), which change no pixel.
// - A frame whose kept draws equal the last frame's, texture for texture with none of their
//   pixels changed since, window and renderer the same, is not drawn at all: the end answers
//   false and the caller does not present. Every kind of change reaches this comparison,
//   since every change on screen is a change in what is drawn (a place, an alpha, a frame of
//   a sheet, a caret shown or not, the cursor's place) or in a texture's pixels (a movie's
//   frame, a picture painted: each marks its texture changed).
// - On SDL's software renderer, whose window surface keeps its pixels from frame to frame, a
//   frame is drawn only in the areas where its draws differ from the last frame's (the
//   draws of either frame that the other lacks, in order; of a texture whose pixels changed
//   by rectangles, where those rectangles show), each area drawn whole from the frame's
//   bottom under a clip, and presented in those areas alone. Two draws there compare by the
//   whole pixels that renderer puts an upright copy on, so a sprite drifting by fractions
//   of a pixel changes nothing until it lands elsewhere. An area grows over any stretched
//   copy it would cut (that renderer stretches a cut copy differently). Most of the window
//   changing, the frame is drawn whole. GPU renderers draw every frame whole.
// - On SDL's software renderer a blended turned picture of one colour (plain, faded or
//   tinted) is drawn in memory straight onto the window's surface, from a copy of its
//   texture's pixels kept while they stay the same, by the places, texels and sums SDL's
//   triangles use (turned_blit.h); an added one, or one whose pixels are not at hand, is
//   drawn unblended into a scratch target and blended from there. The pixels are the same:
//   that renderer's own blended triangles go pixel by pixel through its slowest path.
// - On SDL's software renderer a blended upright copy whose colour or alpha is modulated (a
//   faded haze, a tinted text), at its texture's own size, is blended onto the window's
//   surface by the sums of that renderer's modulated copy, from the texture's pixels read
//   back once while they stay the same: the renderer's own modulated copy goes pixel by
//   pixel through its generic blitter.
// - The longest run of draws at the bottom of the frame that stayed the same for a few
//   frames is drawn once into a kept texture of the window's size and from then on copied
//   whole in their place (the sky, the hills, a map's cards: the layers under what moves).
//   The window's pixels come out the same: the run starts with an opaque draw that covers
//   the window, the kept texture has the window's pixel format, and blending never reads
//   the colour underneath's alpha.
//
// Draws into a texture target go to SDL at once. A texture about to change (updated,
// unlocked, made a target, destroyed) that a kept draw uses sends the kept draws first, in
// order, and the rest of that frame goes to SDL as it comes; so does reading the window's
// pixels. Without a frame begun, every call goes to SDL at once.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Starts a frame: the window's draws are kept from here on. The clear is the draw colour's,
// as SDL_RenderClear would make it now.
void BeginWindowFrame(SDL_Renderer* renderer);
// Ends the frame: sends what shows. False when nothing was sent because the frame equals
// the last one drawn (the window still shows it; do not present).
bool EndWindowFrame();
// Presents the frame just ended: SDL_RenderPresent, or on SDL's software renderer, of a
// frame drawn only where it changed, those areas of the window's surface.
void PresentWindowFrame(SDL_Renderer* renderer);
// The window's pixels were lost or may have been (exposed, resized, a new renderer): the
// next frame is drawn whole.
void InvalidateWindowFrame();
// Before the renderer is destroyed (SDL destroys its textures with it): the kept texture
// goes, and the next frame is drawn whole.
void ReleaseWindowFrame();
// Turns the keeping off (every frame drawn, nothing cached: the plain path) or back on.
void SetWindowFrameKeeping(bool on);
// Frames not drawn, kept-layer copies and draws sent to SDL for the window since start, for
// tests and benchmarks.
uint64_t GetSkippedWindowFrames();
uint64_t GetKeptLayerCopies();
// Kept textures made (each draws its run of draws once).
uint64_t GetKeptLayersMade();
uint64_t GetSentWindowDraws();
// Frames drawn only where they changed, and the output pixels drawn in all frames.
uint64_t GetPartialWindowFrames();
uint64_t GetDrawnWindowPixels();
// Modulated copies blended onto the window's surface by the frame itself.
uint64_t GetFadedWindowCopies();
// Whether the renderer is SDL's software renderer.
bool IsSoftwareRenderer(SDL_Renderer* renderer);
// The textures the frame keeps a record of (those changed since they were made), for tests.
size_t GetWindowFrameTextureRecords();
// The textures whose pixels the software renderer's turned pictures keep in memory, for tests.
size_t GetTurnedTexelCopies();

int FrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
int FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                double degrees, const SDL_FPoint* centre, SDL_RendererFlip flip);
int FrameGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                  const int* indices, int indexCount);
int FrameFillRect(SDL_Renderer* renderer, const SDL_Rect* rect);
// A clear of the current target: a texture target's at once; the window's is the frame's.
int FrameClear(SDL_Renderer* renderer);
int FrameSetTarget(SDL_Renderer* renderer, SDL_Texture* texture);
int FrameReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch);
int FrameUpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
int FrameLockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch);
void FrameUnlockTexture(SDL_Texture* texture);
void FrameDestroyTexture(SDL_Texture* texture);
// The texture's pixels change now by another way than the calls above.
void FrameTextureChanged(SDL_Texture* texture);
