/*
 * Fills level descriptions from XML attributes. The mosaic Load runs the base Load for the file
 * name, reads the plain fields through the table, then derives the key and splits the lists. Star
 * groups are completed while parsing, so GetStarGroup can look one up by preset without handling
 * gaps.
 */
#include "game/level_info.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/log.h"
#include "data/string_utils.h"
#include "game/xml_fields.h"

namespace {
using M = TLevelInfoMosaic;
// In reading order; "filename", the lists and "stars" are read beside the table.
const TXmlField<M> kMosaicFields[] = {
    {"laytype", &M::layType},
    {"name", &M::name},
    {"time", &M::time},
    {"tileset", &M::tileset},
    {"maxerrors", &M::maxErrors},
    {"sound", &M::sound},
    {"frame", &M::frame},
    {"framepocket", &M::framePocket},
    {"startx", &M::startX},
    {"starty", &M::startY},
    {"previewtype", &M::previewType},
    {"hiddencells", &M::hiddenCells},
    {"backidx", &M::backIndex},
    {"secretidx", &M::secretIndex},
    {"info", &M::info},
};
}  // namespace

void TLevelInfo::Load(const TiXmlElement* element, const std::string& folder) {
    const std::string text = XmlAttrString(element, "filename", std::string());
    // Only spaces are skipped, not tabs. With folder "levels/", the name " balloon.xml" gives
    // "levels/balloon.xml"; a missing or blank name leaves the folder text alone.
    const size_t start = text.find_first_not_of(' ');
    fileName = folder + (start == std::string::npos ? std::string() : text.substr(start));
}

TLevelInfoMosaic::TLevelInfoMosaic() : TLevelInfo(kLevelKindMosaic), starGroups(kMinStarGroups) {}

void TLevelInfoMosaic::Load(const TiXmlElement* element, const std::string& folder) {
    // Must come first, since the key below is cut from the file name it sets.
    TLevelInfo::Load(element, folder);
    ReadXmlFields<TLevelInfoMosaic>(element, *this, kMosaicFields);
    key = PathFileName(fileName, true);
    XmlAttrSplit(element, "secrettileset", ',', secretTilesets);
    XmlAttrSplit(element, "secrets", ',', secrets);
    XmlPointList(element, "secretpoints", secretPoints);
    starGroups = ParseStarGroups(XmlAttrString(element, "stars", std::string()));
}

const std::vector<std::string>& TLevelInfoMosaic::GetStarGroup(int32_t preset) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (preset >= 0 && static_cast<size_t>(preset) < starGroups.size()) return starGroups[static_cast<size_t>(preset)];
    LogPrintf(GetLog(), "level %s has no star group %d, using group 0", key.c_str(), preset);
    // There is a group 0 to return because the constructor and ParseStarGroups both make at least
    // four groups.
    return starGroups.front();
}

std::vector<std::vector<std::string>> ParseStarGroups(const std::string& text) {
    std::vector<std::string> parts;
    SplitString(text, ';', parts);
    // Groups beyond the fourth are kept; missing ones start out empty.
    std::vector<std::vector<std::string>> groups(std::max(parts.size(), kMinStarGroups));
    for (size_t i = 0; i < parts.size(); ++i) SplitString(parts[i], ',', groups[i]);
    for (size_t i = 1; i < groups.size(); ++i) {
        // "complete,1hint;complete" gives group 0 both names and group 1 one name, while groups 2
        // and 3 copy group 0. If group 0 is itself empty, the empty groups stay empty.
        if (groups[i].empty()) groups[i] = groups[0];
    }
    return groups;
}
