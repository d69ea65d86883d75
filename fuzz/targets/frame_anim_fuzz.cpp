// The animations read from description elements: the document's root element read as a
// frame strip, a timed frame strip, a frame list and a plain image, each loaded with its
// textures, played, run and drawn, and the strips' state saved and restored.

#include "data/buffer.h"
#include "data/xml.h"
#include "fuzz_support.h"
#include "gfx/cadr_image.h"
#include "gfx/cadr_image2.h"
#include "gfx/static_image.h"
#include "gfx/static_image_xml.h"

namespace {

template <typename Animation>
void Run(Animation& animation) {
    for (int step = 0; step < 10; ++step) {
        animation.Update(0.07f);
        animation.Draw(1.0f);
    }
}

template <typename Strip>
void RunStrip(Strip& strip, const TiXmlElement* element) {
    strip.LoadFromXml(element, true, "");
    strip.SetStayOnLast(XmlAttrBool(element, "stay", false));
    strip.Play(XmlAttrInt(element, "loops", 2));
    strip.SetAngle(0.5f);
    Run(strip);
    TBufferBin state;
    strip.SaveState(state);
    strip.LoadState(state);
    strip.SetFrame(XmlAttrInt(element, "frame", 1));
    strip.Draw(1.0f);
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/animation.xml", data, size);
    TiXmlDocument* document = nullptr;
    const TiXmlElement* root = LoadXmlRoot("fuzz/animation.xml", document);
    if (root == nullptr) {
        delete document;
        return 0;
    }

    TCadrImage strip;
    RunStrip(strip, root);
    TTimeCadrImage timed;
    timed.LoadTimes(root);
    RunStrip(timed, root);

    TCadrImage2 frames;
    frames.LoadFromXml(root, true);
    frames.SetStayOnLast(XmlAttrBool(root, "stay", false));
    frames.Reset();
    Run(frames);
    frames.SetPosition(XmlAttrFloat(root, "px", 0.0f), XmlAttrFloat(root, "py", 0.0f), true);
    frames.Draw(1.0f);

    StaticImage image;
    ReadStaticImageXml("", root, image);
    image.Load(image.GetTextureName());
    image.Draw(1.0f);
    image.HitTest(XmlAttrInt(root, "hx", 0), XmlAttrInt(root, "hy", 0));
    delete document;
    return 0;
}
