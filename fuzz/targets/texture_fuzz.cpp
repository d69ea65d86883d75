// Textures: the bytes loaded as a picture by name (as the texture cache does, PNG and JPEG
// alike), as the mask of a colour-and-mask pair and as a pair's colour, with the CPU copies
// for hit tests and colour queries made and asked about, then drawn.

#include "core/global_context.h"
#include "fuzz_support.h"
#include "gfx/draw_params.h"
#include "gfx/texture.h"

namespace {

void Use(TTexture& texture) {
    const int32_t w = static_cast<int32_t>(texture.GetWidth());
    const int32_t h = static_cast<int32_t>(texture.GetHeight());
    uint8_t rgb[3];
    for (int32_t y : {-1, 0, h / 2, h - 1, h}) {
        for (int32_t x : {-1, 0, w / 2, w - 1, w}) {
            texture.AlphaAt(x, y);
            texture.RgbAt(x, y, rgb);
        }
    }
    TDrawParams params;
    params.Init(0, 0, 1.0f, 1.0f, 0);
    texture.Draw(params);
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/picture.png", data, size);
    fuzz::WriteInput("assets/fuzz/picture.jpg", data, size);
    gGlobalContext.textureOption = true;
    for (const char* name : {"fuzz/picture.png", "fuzz/picture.jpg"}) {
        TTexture texture;
        if (texture.Load(name)) Use(texture);
    }
    gGlobalContext.textureOption = false;
    // The pair: the input as the mask beside a shipped colour image, and as the colour.
    for (bool asMask : {true, false}) {
        TTexture texture;
        const char* colour = asMask ? "cursors/default.png" : "fuzz/picture.jpg";
        const char* mask = asMask ? "fuzz/picture.png" : "cursors/default.png";
        if (texture.LoadWithMask(colour, mask, true)) Use(texture);
    }
    return 0;
}
