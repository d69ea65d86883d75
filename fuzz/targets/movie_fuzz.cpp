// Theora movies: the file opened and its first frames played at its own frame rate (a
// stream that ends before them starts its second pass), each frame uploaded into a small
// streaming texture (a frame is written up to the texture's size) as a plain and as an
// alpha movie (through a lens), and the mask table asked about after each.

#include <algorithm>
#include <cmath>

#include "fuzz_support.h"
#include "gfx/texture_cache.h"
#include "video/video_window.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/movie.ogv", data, size);
    static const TTextureHandle target = CreateBlankTexture(64, 48, 1, SDL_PIXELFORMAT_ARGB8888);
    TVideoWindow player;
    player.SetLoopLimit(2);
    player.SetLens(GetTexture("cursors/glass"), -4, 3);
    const float rate = player.Open("fuzz/movie.ogv");
    if (!(rate > 0.0f) || !std::isfinite(rate)) return 0;
    // A few frames, whatever rate the stream claims.
    const float step = std::max(1.0f / rate, 0.05f);
    float clock = 0.0f;
    for (int frame = 0; frame < 6 && player.DecodeUntil(clock); ++frame) {
        player.UploadFrame(target, true);
        player.GetMaskValue(frame, frame / 2);
        player.UploadFrameWithAlpha(target, true);
        player.GetMaskValue(frame / 2, frame);
        clock += step;
    }
    return 0;
}
