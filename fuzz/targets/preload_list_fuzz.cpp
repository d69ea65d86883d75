// "resources.xml": the preload list read and its images loaded, as start-up does.

#include "fuzz_support.h"
#include "gfx/preload_list.h"

namespace {

struct TProgress : TPreloadListener {
    void OnPreloadProgress(int32_t index, int32_t count) override { last = index < count ? index : -1; }
    int32_t last = 0;
};

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/resources.xml", data, size);
    TProgress progress;
    TPreloadList* list = TPreloadList::Load("fuzz/resources.xml");
    list->SetListener(&progress);
    list->LoadImages();
    TPreloadList::Destroy();
    return 0;
}
