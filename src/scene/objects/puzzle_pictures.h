#pragma once
// Puzzles own pictures besides their object image (tiles, spinner faces) and test clicks
// against them. A picture's own hit test takes a point relative to its top-left corner
// (or, with a custom centre, a screen point); this one takes the screen point a click
// carries, wherever the picture is drawn and however it is anchored.

#include <cstdint>

class StaticImage;

// Visible, and the pixel under the screen point is opaque enough (alpha 63 of 255).
bool PictureHitsPoint(const StaticImage& picture, int32_t x, int32_t y);
