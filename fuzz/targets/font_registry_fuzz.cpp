// "fonts.xml": the registry filled from the list (each font reading its shipped
// descriptor), then every id looked up and measured with.

#include "data/xml.h"
#include "fuzz_support.h"
#include "gfx/fonts/font_registry.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/fonts.xml", data, size);
    const TiXmlElement* root = LoadXmlFile("fuzz/fonts.xml");
    TFontRegistry registry;
    registry.Load(root);
    std::vector<const TiXmlElement*> fonts;
    XmlChildElements(root, "font", fonts);
    for (const TiXmlElement* element : fonts) {
        ImageFont* font = registry.GetFont(XmlAttrString(element, "id", ""));
        if (font != nullptr) font->MeasureString(u"Lumovex");
    }
    return 0;
}
