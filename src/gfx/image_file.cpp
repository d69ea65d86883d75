/*
 * Reads a whole file into memory, checks its structure as PNG or JPEG and only then gives the
 * bytes to the matching SDL_image decoder. Both loaders share one decode step and differ in how
 * the format is chosen: by trying the checks on the content, or by the file name, confirmed by one
 * check. The checks walk chunks or segments without decoding pixels and report failure as 0 by 0,
 * which the decode step turns into a null surface.
 */
#include "gfx/image_file.h"

#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "core/file_layer.h"
#include "data/string_utils.h"

namespace {

enum class TImageFormat { kPng, kJpeg, kOther };

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint32_t BigEndian16(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }

// The limits are compared unsigned, so a side of 0x80000000 or more is refused here and cannot
// turn negative in the cast.
TImageSize Sized(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(kMaxImageSide) ||
        height > static_cast<uint32_t>(kMaxImageSide)) {
        return TImageSize{};
    }
    return TImageSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
    TFileHandle file;
    if (!file.Open(name, false)) return false;
    const int32_t size = file.GetSize();
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return bytes.empty() || file.Read(bytes.data(), bytes.size()) == 1;
}

SDL_Surface* Decode(const std::string& path, TImageFormat format, bool byContent) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    if (byContent) {
        format = CheckPngStructure(bytes.data(), bytes.size()).width > 0    ? TImageFormat::kPng
                 : CheckJpegStructure(bytes.data(), bytes.size()).width > 0 ? TImageFormat::kJpeg
                                                                           : TImageFormat::kOther;
    } else if (format == TImageFormat::kPng && CheckPngStructure(bytes.data(), bytes.size()).width == 0) {
        format = TImageFormat::kOther;
    } else if (format == TImageFormat::kJpeg && CheckJpegStructure(bytes.data(), bytes.size()).width == 0) {
        format = TImageFormat::kOther;
    }
    if (format == TImageFormat::kOther) {
        SDL_SetError("%s is no PNG or JPEG picture the game can use", path.c_str());
        return nullptr;
    }
    // The stream reads the vector in place, so the bytes must stay alive and unchanged until
    // decoding is done. The decoders leave the stream open, so it is closed here whether or not
    // they succeed.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (memory == nullptr) return nullptr;
    SDL_Surface* surface = format == TImageFormat::kPng ? IMG_LoadPNG_RW(memory) : IMG_LoadJPG_RW(memory);
    SDL_RWclose(memory);
    return surface;
}

}  // namespace

TImageSize CheckPngStructure(const uint8_t* data, size_t size) {
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) return {};
    TImageSize sides;
    size_t at = sizeof kPngSignature;
    bool first = true;
    // Length, type, data and CRC: 12 bytes besides the data.
    while (size - at >= 12) {
        const uint32_t length = BigEndian32(data + at);
        const uint8_t* type = data + at + 4;
        // The loop condition leaves at least 12 bytes, so the subtraction cannot wrap. With 20
        // bytes left, a length of 8 passes and 9 fails.
        if (length > size - at - 12) return {};
        if (first) {
            // Width and height are the first eight data bytes, so a shorter first chunk cannot
            // give them.
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return {};
            sides = Sized(BigEndian32(data + at + 8), BigEndian32(data + at + 12));
            if (sides.width == 0) return {};
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return sides;
        at += 12 + static_cast<size_t>(length);
    }
    return {};
}

TImageSize CheckJpegStructure(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return {};
    size_t at = 2;
    // Marker segments up to the first frame header, which gives the sides.
    while (size - at >= 4) {
        if (data[at] != 0xFF) return {};
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a segment
            continue;
        }
        const uint32_t length = BigEndian16(data + at + 2);
        // The length counts its own two bytes but not the two of the marker, so 2 is its smallest
        // value and the next segment starts 2 plus the length further on.
        if (length < 2 || length > size - at - 2) return {};
        // 0xC4, 0xC8 and 0xCC lie among the frame headers but are none: Huffman tables, a reserved
        // marker and arithmetic coding conditions.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7) return {};
            // After the marker, the length and one precision byte come the height at 5 and the
            // width at 7; a length of 7 reaches exactly to the last width byte.
            return Sized(BigEndian16(data + at + 7), BigEndian16(data + at + 5));
        }
        if (marker == 0xDA || marker == 0xD9) return {};  // scan data or the end before any frame
        at += 2 + length;
    }
    return {};
}

bool IsJpegFileName(const std::string& path) {
    const std::string name = PathFileName(path, false);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = ToLowerCopy(name.substr(dot + 1));
    return extension == "jpg" || extension == "jpeg";
}

SDL_Surface* LoadImageFile(const std::string& path) { return Decode(path, TImageFormat::kOther, true); }

SDL_Surface* LoadImageFileByName(const std::string& path) {
    return Decode(path, IsJpegFileName(path) ? TImageFormat::kJpeg : TImageFormat::kPng, false);
}
