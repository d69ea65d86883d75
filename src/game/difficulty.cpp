/*
 * Fills two tables, each created on first request and kept until its Destroy function runs, from
 * one XML file. LoadDifficultyTables parses that file once per table, and each Load copies what it
 * needs out of the tree, because the document is deleted straight afterwards. If the file cannot
 * be loaded, the tables keep their built-in contents: the default ranges, no presets and no
 * colours.
 */
#include "game/difficulty.h"

#include <tinyxml.h>

#include "core/global_context.h"

namespace {
TDifficultyRanges* gDifficultyRanges = nullptr;
TOverColorTable* gOverColorTable = nullptr;

void DropCurrentDocument() {
    delete gGlobalContext.currentDocument;
    gGlobalContext.currentDocument = nullptr;
}
}  // namespace

void TDifficultyRanges::Load(const TiXmlElement* root) {
    fillRechargeMin = XmlAttrInt(root, "fillcolorrechargemin", kFillRechargeMin);
    fillRechargeMax = XmlAttrInt(root, "fillcolorrechargemax", kFillRechargeMax);
    errorsMin = XmlAttrInt(root, "errorsmin", kErrorsMin);
    errorsMax = XmlAttrInt(root, "errorsmax", kErrorsMax);
    secsPerCellMin = XmlAttrInt(root, "secsperonecellmin", kSecsPerCellMin);
    secsPerCellMax = XmlAttrInt(root, "secsperonecellmax", kSecsPerCellMax);

    presets.clear();
    std::vector<const TiXmlElement*> children;
    XmlChildElements(root, "settings", children);
    for (const TiXmlElement* child : children) {
        // A fresh record for each child, so values read from one preset cannot carry over into the
        // next.
        TBasePaintByNumberSettings preset;
        preset.ReadXml(child);
        presets.push_back(preset);
    }
}

void TOverColorTable::Load(const TiXmlElement* root) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(root, "baseovercolor", children);
    for (const TiXmlElement* child : children) baseColors.push_back(XmlAttrColor(child, "color", TColor4f()));

    children.clear();
    XmlChildElements(root, "overcolor", children);
    for (const TiXmlElement* child : children) {
        colors[XmlAttrString(child, "id", std::string())] = XmlAttrColor(child, "color", TColor4f());
    }
}

TDifficultyRanges* GetDifficultyRanges() {
    // Never returns null. A pointer obtained here dies with DestroyDifficultyRanges, and a later
    // call builds a new object with the default ranges.
    if (gDifficultyRanges == nullptr) gDifficultyRanges = new TDifficultyRanges();
    return gDifficultyRanges;
}

void DestroyDifficultyRanges() {
    delete gDifficultyRanges;
    gDifficultyRanges = nullptr;
}

TOverColorTable* GetOverColorTable() {
    if (gOverColorTable == nullptr) gOverColorTable = new TOverColorTable();
    return gOverColorTable;
}

void DestroyOverColorTable() {
    delete gOverColorTable;
    gOverColorTable = nullptr;
}

void LoadDifficultyTables(const std::string& name) {
    if (const TiXmlElement* root = LoadXmlFile(name)) GetDifficultyRanges()->Load(root);
    // Stands outside the if so that a document left by a failed load goes too; deleting a null
    // pointer does nothing. The root belongs to the document and must not be used past this point.
    DropCurrentDocument();
    if (const TiXmlElement* root = LoadXmlFile(name)) GetOverColorTable()->Load(root);
    DropCurrentDocument();
}

void DestroyDifficultyTables() {
    DestroyDifficultyRanges();
    DestroyOverColorTable();
}
