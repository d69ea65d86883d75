// "mainleft.xml" / "mainright.xml": the picture that paints itself on the main menu, read
// as the menu reads it (its picture description loaded as fade-in items), run through
// every fill order and its pause, and drawn as the menu draws it.

#include "data/xml.h"
#include "fuzz_support.h"
#include "game/effect_color_by_number2.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsSmallPictures, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/mainleft.xml", data, size);
    TiXmlDocument* document = nullptr;
    const TiXmlElement* root = LoadXmlRoot("fuzz/mainleft.xml", document);
    EffectColorByNumber2 effect;
    effect.Load(root);
    delete document;
    for (int32_t order = -1; order <= kFillOrderCount; ++order) {
        effect.StartOrder(order);
        effect.Draw(1.0f);
        for (int step = 0; step < 12; ++step) effect.Update(0.25f);
    }
    effect.Update(EffectColorByNumber2::kPause + 1.0f);
    effect.Draw(0.5f);
    return 0;
}
