#pragma once
// Puzzles own pictures besides their object image (tiles, spinner faces, wheel strips):
// they read them from image elements of the room file and test clicks against them. A
// picture's own hit test takes a point relative to its top-left corner (or, with a custom
// centre, a screen point); the one here takes the screen point a click carries, wherever
// the picture is drawn and however it is anchored.

#include <cstdint>
#include <string>

class StaticImage;
class TiXmlElement;

// The image element read with the room's folder in front of its file name; a name that
// leaves the asset tree names no texture (logged as `what`).
void ReadPuzzlePicture(const std::string& folder, const TiXmlElement* element, StaticImage& picture,
                       const char* what);

// Visible, and the pixel under the screen point is opaque enough (alpha 63 of 255).
bool PictureHitsPoint(const StaticImage& picture, int32_t x, int32_t y);
