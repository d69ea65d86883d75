// "cursors.xml": the cursor set loaded with the shipped pointer images, every cursor
// selected in both families, animated and drawn at the edges of the screen.

#include "fuzz_support.h"
#include "gfx/cursors.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/cursors.xml", data, size);
    TGameCursors cursors;
    cursors.LoadCursors("fuzz/cursors.xml");
    for (bool custom : {true, false}) {
        cursors.SetSystemMode(custom);
        for (size_t i = 0; i < cursors.Count(); ++i) {
            TGameCursor* cursor = cursors.At(i);
            cursors.Select(cursor->name);
            for (int step = 0; step < 6; ++step) {
                cursors.Update(0.1f);
                cursor->FrameRect(cursor->frame);
            }
            for (int32_t x : {0, 683, 1365}) {
                cursors.SetPosition(x, x / 2);
                cursors.Draw();
                cursor->DrawAt(x, 0);
            }
        }
    }
    SDL_ShowCursor(SDL_ENABLE);
    return 0;
}
