// The XML reading functions: a document loaded through the file layer, then every getter
// and list reader applied to every attribute of every element, under the attribute's own
// name and as the alternative of a missing one.

#include "data/xml.h"
#include "fuzz_support.h"

namespace {

void ReadElement(const TiXmlElement* element, int32_t depth) {
    // TinyXML keeps the tree; the walk itself stays shallow enough for any stack.
    if (depth > 256) return;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->NameTStr();
        XmlAttrString(element, name, "");
        XmlAttrBool(element, "missing", false, name);
        XmlAttrInt(element, name, 0);
        XmlAttrUnsigned(element, "missing", 7, name);
        XmlAttrFloat(element, name, 0.0f);
        XmlAttrIntOrFraction(element, name, 1366, 0);
        XmlAttrColor(element, name, TColor4f{});
        int32_t four[4] = {0, 0, 0, 0};
        XmlAttrInt4(four, ",", element, name);
        XmlAttrInt4(four, ". ", element, name);
        std::vector<std::string> parts;
        XmlAttrSplit(element, name, ',', parts);
        std::vector<TPoint> points;
        XmlPointList(element, name, points);
        std::vector<TFloatPair> pairs;
        XmlFloatPairList(element, name, pairs);
        std::vector<float> floats;
        XmlFloatList(element, name, floats);
    }
    XmlElementText(element);
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "item", children);
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        ReadElement(child, depth + 1);
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/input.xml", data, size);
    const TiXmlElement* root = LoadXmlFile("fuzz/input.xml");
    if (root != nullptr) ReadElement(root, 0);
    return 0;
}
