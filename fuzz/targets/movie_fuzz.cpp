// Theora movies: the file opened and played for two passes at its own frame rate, each
// frame uploaded into a streaming texture as a plain and as an alpha movie (through a
// lens), and the mask table asked about.

#include <cmath>

#include "fuzz_support.h"
#include "gfx/texture_cache.h"
#include "video/video_window.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/movie.ogv", data, size);
    static const TTextureHandle target = CreateBlankTexture(320, 240, 1, SDL_PIXELFORMAT_ARGB8888);
    for (bool alpha : {false, true}) {
        TVideoWindow player;
        player.SetLoopLimit(2);
        player.SetAlphaLayout(alpha);
        if (alpha) player.SetLens(GetTexture("cursors/glass"), -4, 3);
        const float rate = player.Open("fuzz/movie.ogv");
        if (!(rate > 0.0f) || !std::isfinite(rate)) continue;
        // At most a few seconds of frames, whatever rate the stream claims.
        const float step = std::max(1.0f / rate, 0.05f);
        float clock = 0.0f;
        for (int frame = 0; frame < 120 && player.DecodeUntil(clock); ++frame) {
            if (alpha) {
                player.UploadFrameWithAlpha(target, true);
            } else {
                player.UploadFrame(target, true);
            }
            player.GetMaskValue(frame, frame / 2);
            clock += step;
        }
    }
    return 0;
}
