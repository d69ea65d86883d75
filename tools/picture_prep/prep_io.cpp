/*
 * Moves pixels between image files and TPrepImage arrays through SDL surfaces, with every surface
 * brought to the packed ABGR8888 layout the rest of the tool computes in. Both directions free
 * their surface on success and on failure alike, and leave a reason in error when they answer
 * false.
 */
#include "prep_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool LoadPrepImage(const std::string& path, TPrepImage& image, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* surface = loaded;
    // Other layouts, such as palette or 24-bit images, are converted so that the row copy below
    // can count on four bytes a pixel. The loaded surface is freed before the result is checked,
    // so a failed conversion leaks nothing.
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888) {
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!surface) {
            error = SDL_GetError();
            return false;
        }
    }
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        error = "the image is empty";
        return false;
    }
    image = TPrepImage(surface->w, surface->h);
    if (SDL_LockSurface(surface) != 0) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4, while the
        // array has no padding between rows.
        std::memcpy(&image.pixels[static_cast<size_t>(y) * image.width], bytes + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

bool SavePrepImage(const std::string& path, const TPrepImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "nothing to write";
        return false;
    }
    // The surface only borrows the pixels; IMG_SavePNG does not write through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Blending would never apply to a save, but a surface with alpha must not be treated as
    // premultiplied or colour-keyed on the way out.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}
