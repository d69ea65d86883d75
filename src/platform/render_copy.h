#pragma once
// The one textured draw of the engine. Older engine code calls it SDL_RenderCopyExFloat;
// the SDL_ prefix belongs to SDL, so ours is RenderCopyExFloat.
//
// The source rectangle (texture pixels, floats) is copied with its top-left corner at the
// destination point, scaleX times as wide and scaleY times as high, rotated clockwise by
// `angle` RADIANS about destination + (centreX * scaleX, centreY * scaleY), and mirrored
// by the flip bits (1 horizontal, 2 vertical) inside its own rectangle. The angle is turned
// into degrees here and nowhere else.
//
// A source rectangle of whole numbers goes through SDL_RenderCopyExF; a fractional one
// through SDL_RenderGeometry, whose vertex colours then carry the texture's colour and
// alpha modulation (geometry ignores them otherwise). A destination more than 4096 wide or
// high never reaches SDL whole: SDL's software renderer scales a copy that reaches past the
// target into a surface of the whole destination (a 32-pixel image drawn at scale 1000
// asks for 4 GB). Unturned, only its part on the target is drawn; turned, it goes through
// geometry, which SDL draws only where it lands, cut near the target when a corner lies far
// off it. A draw wholly off the target (the viewport, cut by the clip) never reaches SDL,
// and an angle beyond half a turn either way is brought back by whole turns: SDL turns
// places into integers and fixed point, which far-off places and huge angles overflow. A
// place, size or angle that is not a finite number draws nothing. Answers SDL's result (0
// on success, and for a draw that had nothing to draw).
//
// On SDL's software renderer a turn other than whole quarter turns goes through geometry
// too: SDL would make a turned, smoothed surface of the copy on every draw. Geometry
// samples the nearest source pixel there, so the edges and fine detail of a turned picture
// differ slightly from SDL's smoothed turn.
//
// SDL's software renderer turns an axis-aligned two-triangle quad back into an integer
// copy: there the fraction of the source is dropped and quarter turns of such a quad come
// out wrong. GPU renderers sample the fraction.

#include <SDL.h>

int RenderCopyExFloat(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY, float srcW,
                      float srcH, float dstX, float dstY, float scaleX, float scaleY, double angle,
                      float centreX, float centreY, int flip);

// The geometry path on its own, for any source rectangle (the fractional case above).
int RenderCopyExFloatGeometry(SDL_Renderer* renderer, SDL_Texture* texture, float srcX, float srcY,
                              float srcW, float srcH, float dstX, float dstY, float scaleX, float scaleY,
                              double angle, float centreX, float centreY, int flip);
