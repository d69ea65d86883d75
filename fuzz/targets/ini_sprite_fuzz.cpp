// Sprite animation settings: an INI file's "Main" section (and the section it names) read
// into a sprite, which is then reset, moved and copied as its owners do; every list is
// read at each frame the settings give.

#include "fuzz_support.h"
#include "gfx/ini_sprite.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/sprite.ini", data, size);
    AnimObject2 sprite;
    if (!sprite.LoadFromIni("fuzz/sprite.ini")) return 0;
    sprite.Reset();
    sprite.SetSpritePosition(sprite.GetStartFrame(), sprite.GetDeltaAngleStep());
    for (int32_t frame = 0; frame < sprite.GetFrameCount() && frame < 256; ++frame) {
        sprite.SetCurrentFrame(frame);
        const size_t at = static_cast<size_t>(frame);
        volatile float sum = 0.0f;
        if (at < sprite.GetFrames().size()) sum = sum + static_cast<float>(sprite.GetFrames()[at]);
        if (at < sprite.GetFrameDelays().size()) sum = sum + static_cast<float>(sprite.GetFrameDelays()[at]);
        if (at < sprite.GetScales().size()) sum = sum + sprite.GetScales()[at];
        if (at < sprite.GetAngles().size()) sum = sum + sprite.GetAngles()[at];
        if (at < sprite.GetColors().size()) sum = sum + static_cast<float>(sprite.GetColors()[at]);
    }
    AnimObject2 copy;
    copy.CopyFrom(sprite);
    copy.Finish();
    return 0;
}
