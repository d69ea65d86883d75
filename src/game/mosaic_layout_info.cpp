/*
 * Keeps one process-wide list of board layout styles and fills it from XML through a single table
 * of attribute names, member pointers and default texture names. A load collects the matching
 * children of the root, sizes the list to fit them and lets each record read its own element. The
 * accessor returns a reference to that same list, so a later load or free changes what its holder
 * sees.
 */
#include "game/mosaic_layout_info.h"

#include <tinyxml.h>

#include "game/xml_fields.h"

namespace {
std::vector<TMosaicLayoutInfo>& Layouts() {
    static std::vector<TMosaicLayoutInfo> layouts;
    return layouts;
}

using L = TMosaicLayoutInfo;
const TXmlField<L> kLayoutFields[] = {
    {"id", &L::id, ""},
    {"crossvert", &L::crossVertical, "textures/tilesets/numbercrossvert"},
    {"crosshorz", &L::crossHorizontal, "textures/tilesets/numbercrosshorz"},
    {"over", &L::over, "textures/tilesets/over"},
    {"highlight", &L::highlight, "textures/tilesets/highlight"},
    {"overnumbers", &L::overNumbers, "textures/tilesets/overnumbers"},
    {"chain", &L::chain, "textures/tilesets/chain"},
    {"rowback", &L::rowBack, "textures/gui/gamescreen/rowback"},
    {"colback", &L::columnBack, "textures/gui/gamescreen/colback"},
    {"rowbackline", &L::rowBackLine, "textures/gui/gamescreen/rowbackline"},
    {"colbackline", &L::columnBackLine, "textures/gui/gamescreen/colbackline"},
    {"basenumbers", &L::baseNumbers, "textures/tilesets/basenumbers"},
    {"basenumberslines", &L::baseNumbersLines, "textures/tilesets/basenumberslines"},
    {"hintfont", &L::hintFont},
    {"collnumbersheight", &L::columnNumbersHeight},
    {"rownumberswidth", &L::rowNumbersWidth},
    {"drawnumberhints", &L::drawNumberHints},
    {"hintx", &L::hintX},
    {"hinty", &L::hintY},
};
}  // namespace

void TMosaicLayoutInfo::Load(const TiXmlElement* element) {
    ReadXmlFields<TMosaicLayoutInfo>(element, *this, kLayoutFields);
}

void LoadMosaicLayouts(const TiXmlElement* root) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(root, "mosaicinfo", children);
    std::vector<TMosaicLayoutInfo>& layouts = Layouts();
    // Records already in the list survive the resize, so after a second load with no free between,
    // a missing "hintx" keeps the number loaded earlier at that index, not the constructor's 10.
    layouts.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) layouts[i].Load(children[i]);
}

const std::vector<TMosaicLayoutInfo>& GetMosaicLayouts() { return Layouts(); }

void FreeMosaicLayouts() { Layouts().clear(); }
