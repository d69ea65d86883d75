// A picture played whole: the XML of a picture loaded for play and for a preview (as the
// picture target loads it), every colour chosen and its regions filled, dragged, zoomed
// through its range and drawn at every step. The seeds are the shipped descriptions at a
// twentieth of their size, as the sandbox holds them (fuzz::kNeedsSmallPictures).

#include "fuzz_support.h"
#include "picture_play.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsSmallPictures, fuzz::WriteSmallPictureSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadAndPlay(fuzz::WritePictureInput(data, size));
    return 0;
}
