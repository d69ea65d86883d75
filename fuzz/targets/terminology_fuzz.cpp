// The terminology: "termins.xml" read into the dictionary, then the texts start-up and the
// screens ask for, narrowed and checked the way start-up checks the save folder's name.

#include "core/environment.h"
#include "data/terminology.h"
#include "fuzz_support.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/termins.xml", data, size);
    TTerminology terminology;
    terminology.Load("fuzz/termins.xml");
    for (const char* key : {"GameName", "gamenamepath", "Yes", "No", "PlayerName", ""}) {
        const std::u16string text = terminology.GetTextW(key);
        terminology.NarrowText(text);
        IsSafeFolderName(terminology.GetText(key));
        terminology.WidenWithLocale(terminology.GetText(key));
    }
    return 0;
}
