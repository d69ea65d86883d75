#include "gfx/image_file.h"

#include <SDL_image.h>

#include "data/string_utils.h"

namespace {

enum class TImageFormat { kPng, kJpeg, kOther };

SDL_Surface* Decode(SDL_RWops* file, TImageFormat format) {
    switch (format) {
        case TImageFormat::kPng:
            return IMG_LoadPNG_RW(file);
        case TImageFormat::kJpeg:
            return IMG_LoadJPG_RW(file);
        case TImageFormat::kOther:
            break;
    }
    SDL_SetError("not a PNG or JPEG picture");
    return nullptr;
}

template <typename Choose>
SDL_Surface* LoadAs(const std::string& path, Choose choose) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    SDL_Surface* surface = Decode(file, choose(file));
    SDL_RWclose(file);
    return surface;
}

}  // namespace

bool IsJpegFileName(const std::string& path) {
    const std::string name = PathFileName(path, false);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = ToLowerCopy(name.substr(dot + 1));
    return extension == "jpg" || extension == "jpeg";
}

SDL_Surface* LoadImageFile(const std::string& path) {
    return LoadAs(path, [](SDL_RWops* file) {
        // The two checks read the signature and put the stream back where it was.
        if (IMG_isPNG(file)) return TImageFormat::kPng;
        if (IMG_isJPG(file)) return TImageFormat::kJpeg;
        return TImageFormat::kOther;
    });
}

SDL_Surface* LoadImageFileByName(const std::string& path) {
    const TImageFormat format = IsJpegFileName(path) ? TImageFormat::kJpeg : TImageFormat::kPng;
    return LoadAs(path, [format](SDL_RWops*) { return format; });
}
