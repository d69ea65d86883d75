#pragma once
// Decoding picture files. The game's pictures are PNG or JPEG, and only those two decoders
// ever run on its files: SDL_image's IMG_Load would hand a file that merely begins with
// "<svg" or "GIF8", or one it recognises by nothing at all (TGA has no signature), to
// decoders the game never meant to run on its data.

#include <SDL.h>

#include <string>

// The file as the PNG or JPEG it holds, whatever its name; null for a missing file and
// for anything else. The caller frees the surface.
SDL_Surface* LoadImageFile(const std::string& path);
// The file as the format its name gives ("*.jpg" and "*.jpeg" JPEG, any other name PNG),
// for files whose format is fixed by their name; null when the file is missing or is not
// a picture of that format. The caller frees the surface.
SDL_Surface* LoadImageFileByName(const std::string& path);
// Whether the name gives JPEG.
bool IsJpegFileName(const std::string& path);
