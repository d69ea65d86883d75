#pragma once
// Decoding picture files. The game's pictures are PNG or JPEG, and only those two decoders
// ever run on its files: SDL_image's IMG_Load would hand a file that merely begins with
// "<svg" or "GIF8", or one it recognises by nothing at all (TGA has no signature), to
// decoders the game never meant to run on its data.
//
// The file's structure is checked before a decoder sees it, so that a damaged file fails
// rather than costs: every PNG chunk must lie inside the file up to its end chunk (SDL_image
// does not report a read past the end to libpng, which then reads stale bytes as chunk
// lengths for minutes), and the picture's sides must be at most kMaxImageSide (the decoders
// allocate the whole picture before they find that its data is missing).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

// No picture the game decodes is larger; every renderer it meets makes textures this large.
inline constexpr int32_t kMaxImageSide = 8192;

// Both loaders take a logical file name and open it through the file layer, which refuses
// one that would leave the asset tree.
//
// The file as the PNG or JPEG it holds, whatever its name; null for a missing file and
// for anything else. The caller frees the surface.
SDL_Surface* LoadImageFile(const std::string& path);
// The file as the format its name gives ("*.jpg" and "*.jpeg" JPEG, any other name PNG),
// for files whose format is fixed by their name; null when the file is missing or is not
// a picture of that format. The caller frees the surface.
SDL_Surface* LoadImageFileByName(const std::string& path);
// Whether the name gives JPEG.
bool IsJpegFileName(const std::string& path);

// The structure checks above, on the bytes of a file: the picture's sides, or 0 by 0 when
// the bytes are no well-formed file of that format or the picture is too large.
struct TImageSize {
    int32_t width = 0;
    int32_t height = 0;
};
TImageSize CheckPngStructure(const uint8_t* data, size_t size);
TImageSize CheckJpegStructure(const uint8_t* data, size_t size);
