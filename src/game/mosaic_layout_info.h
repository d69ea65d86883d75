#pragma once
// Layout styles of a picture board, one per "mosaicinfo" element of "stages.xml": the
// texture names of crosses, highlights, chains, row and column backgrounds and number
// sheets, the hint font and the sizes of the number areas. The list is kept from start-up
// to the end of the program; nothing in this game reads it after loading.

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

class TMosaicLayoutInfo {
public:
    TMosaicLayoutInfo() = default;
    TMosaicLayoutInfo(const TMosaicLayoutInfo&) = default;
    TMosaicLayoutInfo& operator=(const TMosaicLayoutInfo&) = default;
    virtual ~TMosaicLayoutInfo() = default;

    // Every texture name from its attribute or its standard texture; "id" empty and
    // "hintfont" and the numbers the record's current values when missing.
    virtual void Load(const TiXmlElement* element);

    std::string id;
    std::string crossVertical;
    std::string crossHorizontal;
    std::string over;
    std::string highlight;
    std::string overNumbers;
    std::string chain;
    std::string rowBack;
    std::string columnBack;
    std::string rowBackLine;
    std::string columnBackLine;
    std::string baseNumbers;
    std::string baseNumbersLines;
    std::string hintFont = "defaultnumbers";
    int32_t columnNumbersHeight = 0;
    int32_t rowNumbersWidth = 0;
    bool drawNumberHints = false;
    int32_t hintX = 10;
    int32_t hintY = 22;
};

// Rebuilds the list from the root's "mosaicinfo" children, in order: extra records go,
// new ones start from the constructor's values, record i loads child i.
void LoadMosaicLayouts(const TiXmlElement* root);
const std::vector<TMosaicLayoutInfo>& GetMosaicLayouts();
void FreeMosaicLayouts();
