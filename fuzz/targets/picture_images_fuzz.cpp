// A picture's images: the bytes as its index map, its stroke image and its finished image
// at once (for play and for the preview), under the shipped cactus picture's regions (at a
// twentieth of its size, fuzz::kNeedsSmallPictures), loaded and shown. The seeds are the
// small cactus's images.

#include <tinyxml.h>

#include <cstdlib>

#include "fuzz_support.h"
#include "picture_play.h"

namespace {

constexpr const char* kName = "assets/fuzz/img/pic";
constexpr const char* kStroke = "assets/fuzz/img/picstroke";

// The cactus's description with the image names turned to the input's.
bool WriteDescription() {
    TiXmlDocument document;
    const std::string xml = fuzz::ReadFile("assets/pictures/cactus.xml");
    document.Parse(xml.c_str());
    TiXmlElement* root = document.RootElement();
    if (root == nullptr) std::abort();
    root->SetAttribute("name", kName);
    root->SetAttribute("strokename", kStroke);
    TiXmlPrinter printer;
    document.Accept(&printer);
    fuzz::WriteInput("assets/fuzz/images.xml", printer.CStr());
    fuzz::WriteInput("user:1/.keep", nullptr, 0);
    return true;
}

void WriteSeeds() {
    for (const char* image : {"cactusfz", "cactusfzresult2", "cactusstrokefz", "cactusfzprev", "cactusfzprevresult2",
                              "cactusstrokefzprev"}) {
        const std::string file = std::string(image) + ".png";
        fuzz::WriteSeed(file, fuzz::ReadFile("assets/pictures/cactus/" + file));
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsSmallPictures, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool described = WriteDescription();
    (void)described;
    const std::string name = kName;
    const std::string stroke = kStroke;
    for (const std::string& file : {name + ".png", name + "result2.png", stroke + ".png", name + "prev.png",
                                    name + "prevresult2.png", stroke + "prev.png"}) {
        fuzz::WriteInput(file, data, size);
    }
    fuzz::LoadAndShow("fuzz/images.xml");
    return 0;
}
