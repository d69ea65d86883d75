// Page files ("help.xml"): the pages read as the help window reads them, every page drawn
// at the window's origin with its animations running, paged forwards to the end and back.

#include "fuzz_support.h"
#include "ui/page_set.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsTexts, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/pages.xml", data, size);
    TPageSet set;
    set.SetOrigin(303, 154);
    set.Load("fuzz/pages.xml");
    const size_t pages = set.GetPageCount();
    for (size_t turn = 0; turn < 2 * pages + 2; ++turn) {
        for (TPageSetAnimation& item : set.GetCurrentAnimations()) {
            for (int step = 0; step < 4; ++step) item.animation->Update(0.1f);
        }
        set.DrawPage(1.0f, set.GetCurrentPage());
        if (turn <= pages) {
            set.NextPage();
        } else {
            set.PrevPage();
        }
    }
    set.DrawPage(0.5f, -1);
    set.DrawPage(0.5f, static_cast<int32_t>(pages));
    return 0;
}
