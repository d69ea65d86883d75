// Picture descriptions: the XML of a picture (the seeds name the shipped pictures' images)
// loaded for play and for a preview, and played to the end.

#include "fuzz_support.h"
#include "picture_play.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("user:1/.keep", nullptr, 0);
    fuzz::WriteInput("assets/fuzz/picture.xml", data, size);
    fuzz::LoadAndPlay("fuzz/picture.xml");
    return 0;
}
