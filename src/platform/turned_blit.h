#pragma once
// Turned pictures drawn in memory, for SDL's software renderer, whose own blended textured
// triangles go pixel by pixel through its slowest path: the texture's pixels are kept in
// memory, and each triangle's rows are sampled from them and blended straight onto the
// window's surface. The pixels are those SDL's own triangles give: the rows are placed,
// covered and sampled as SDL's triangle code does (vertices in whole pixels, the top-left
// rule, the nearest texel by its integer sums), and blended by the sums of its blended
// triangles, several pixels at a time. They are pure functions of memory; the frame
// (window_frame.cpp) reads the texture back and finds the window's surface.

#include <SDL.h>

#include <cstdint>

// A texture's pixels (ARGB, `w` to a row).
struct TTexels {
    const uint32_t* pixels = nullptr;
    int w = 0;
    int h = 0;
};

// A vertex as SDL's software renderer places it: its output pixel (the place scaled and
// truncated toward zero, then moved by the view) and its texel (the texture coordinate
// times the texture's size, truncated).
struct TTexelVertex {
    int x = 0;
    int y = 0;
    int u = 0;
    int v = 0;
};

// Whether SDL's software renderer draws the triangle by the integer sums FillTexelTriangle
// repeats: its places near enough the target that SDL's int sums do not overflow.
bool TexelTriangleFits(const TTexelVertex triangle[3]);

// Fills the triangle's pixels inside `clip` (output pixels) with their texels, unblended,
// into `out`, which holds the output's pixels of `area` (area.w to a row, `clip` inside
// `area`); pixels the triangle does not cover stay as they are.
void FillTexelTriangle(const TTexels& texels, const TTexelVertex triangle[3], const SDL_Rect& clip,
                       const SDL_Rect& area, uint32_t* out);

// Blends the triangle's texels onto a surface's pixels (ARGB8888 when `alpha`, else RGB888;
// `pitch` bytes to a row) inside `clip`, which lies inside the surface, as SDL's software
// renderer blends a textured triangle of one colour, `modulation`, straight onto its target:
// the pixels FillTexelTriangle fills, blended by BlendRow.
void BlendTexelTriangle(const TTexels& texels, const TTexelVertex triangle[3], const SDL_Rect& clip,
                        void* pixels, int pitch, SDL_Color modulation, bool alpha);

// Blends `count` ARGB pixels onto a row of a surface's pixels (ARGB8888 when `alpha`, else
// RGB888), as SDL's software renderer blends a modulated copy or textured triangle: each
// channel times the modulation's, the colour premultiplied by its alpha, then added to what
// lies under it times the alpha left, each divided by 255 and truncated. A pixel of no
// alpha changes nothing.
void BlendRow(uint32_t* out, const uint32_t* in, int count, SDL_Color modulation, bool alpha);
