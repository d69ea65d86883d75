// A picture's progress file: the bytes as the player's progress of the shipped cactus
// picture (at a twentieth of its size, fuzz::kNeedsSmallPictures), which is loaded for
// play (restoring the filled regions and the selected colour) and for a preview, then
// shown: a region filled, which saves the progress, and the view drawn.

#include "fuzz_support.h"
#include "picture_play.h"

namespace {

constexpr const char* kPicture = "pictures/cactus.xml";
constexpr const char* kProgress = "user:1/cactus.dat";

void WriteSeeds() {
    fuzz::WriteInput("user:1/.keep", nullptr, 0);
    for (int32_t filled : {0, 5, 1000}) {
        TColorByNumber picture;
        picture.SetViewRect(fuzz::kViewX, fuzz::kViewY, fuzz::kViewW, fuzz::kViewH);
        picture.LoadPicture(kPicture, "1");
        int32_t count = 0;
        for (const auto& region : picture.GetRegions()) region->filled = count++ < filled;
        picture.SetSelectedColor(picture.GetColorCount() > 1 ? 1 : 0);
        picture.SaveProgress(kProgress);
        fuzz::WriteSeed("cactus_" + std::to_string(filled), fuzz::ReadFile(kProgress));
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsSmallPictures, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(kProgress, data, size);
    fuzz::LoadAndShow(kPicture);
    return 0;
}
