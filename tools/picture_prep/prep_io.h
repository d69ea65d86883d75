#pragma once
// Image files for the picture tool, through SDL2_image: PNG and JPEG in, PNG out.

#include <string>

#include "prep_core.h"

// Reads a PNG or JPEG into ABGR8888 values. On failure answers false with the reason.
bool LoadPrepImage(const std::string& path, TPrepImage& image, std::string& error);
// Writes a PNG holding every value exactly (alpha included). On failure answers false
// with the reason.
bool SavePrepImage(const std::string& path, const TPrepImage& image, std::string& error);
