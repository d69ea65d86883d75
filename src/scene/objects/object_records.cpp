/*
 * Turns the compact texts of room files into records and keeps the run-wide list of used tool
 * entries. The action, task, flag and state parsers share ParseGroups, which empties the target
 * and hands each item to a small reader; a reader returns a record even for an item it cannot
 * split, so places in a group hold. The two tool parsers append instead and skip entries they
 * cannot use, so the caller clears the list first.
 */
#include "scene/objects/object_records.h"

#include <algorithm>

#include "data/string_utils.h"
#include "gfx/frame_sheet.h"
#include "scene/objects/object.h"

namespace {
// Built on first use and kept until the program ends, so no room owns it.
std::vector<TObjectToolEntry>& UsedEntries() {
    static std::vector<TObjectToolEntry> entries;
    return entries;
}

// Groups at ";", items at ",", each item handed to the reader.
template <typename Item, typename Reader>
void ParseGroups(const std::string& text, std::vector<std::vector<Item>>& list, Reader read) {
    list.clear();
    std::vector<std::string> groups;
    SplitString(text, ';', groups);
    std::vector<std::string> items;
    for (const std::string& group : groups) {
        SplitString(group, ',', items);
        std::vector<Item> parsed;
        parsed.reserve(items.size());
        for (const std::string& item : items) parsed.push_back(read(item));
        list.push_back(std::move(parsed));
    }
}
}  // namespace

bool NameListHas(const TNameList& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void ParseObjectActionList(const std::string& text, TObjectActionList& list) {
    ParseGroups(text, list, [](const std::string& item) {
        std::vector<std::string> parts;
        SplitString(item, '.', parts);
        TObjectPath path;
        if (parts.size() == 1) {
            path.name = parts[0];
        } else if (parts.size() == 2) {
            path.space1 = parts[0];
            path.name = parts[1];
        } else if (parts.size() == 3) {
            path.space1 = parts[0];
            path.space2 = parts[1];
            path.name = parts[2];
        }
        return path;
    });
}

void ParseTaskList(const std::string& text, TTaskGroups& list) {
    ParseGroups(text, list, [](const std::string& item) { return item; });
}

void ParseFlagList(const std::string& text, TFlagGroups& list) {
    ParseGroups(text, list, [](const std::string& item) {
        std::vector<std::string> parts;
        SplitString(item, '.', parts);
        TObjectFlagRef flag;
        if (parts.size() == 1) {
            flag.name = parts[0];
        } else if (parts.size() == 2) {
            flag.name = parts[0];
            flag.number = ParseLeadingInt(parts[1].c_str());
            // A second part that reads as 0 is kept as text too: "f.5" gives number 5 and no text,
            // "g.txt" gives 0 and "txt", "f.0" gives 0 and "0".
            if (flag.number == 0) flag.text = parts[1];
        } else if (parts.size() == 3) {
            flag.name = parts[0];
            flag.number = ParseLeadingInt(parts[1].c_str());
            flag.text = parts[2];
        }
        return flag;
    });
}

void ParseStateList(const std::string& text, TStateGroups& list) {
    ParseGroups(text, list, [](const std::string& item) {
        std::vector<std::string> parts;
        SplitString(item, '.', parts);
        TObjectStateRef state;
        // Anything but a name and a value leaves an empty record in the item's place.
        if (parts.size() == 2) {
            state.name = parts[0];
            state.value = parts[1];
        }
        return state;
    });
}

void ParseToolEntries(const std::string& text, TObject* owner, std::vector<TObjectToolEntry>& list) {
    std::vector<std::string> entries;
    SplitString(text, ';', entries);
    std::vector<std::string> parts;
    for (const std::string& entry : entries) {
        SplitString(entry, ',', parts);
        // An entry of commas alone splits into nothing, and parts[0] below needs at least one
        // piece.
        if (parts.empty()) continue;
        TObjectToolEntry tool;
        tool.toolName = parts[0];
        const std::string mode = parts.size() > 1 ? parts[1] : std::string();
        // Blank pieces are dropped by the split, so "rope,,extra" arrives as two parts: "extra" is
        // then the mode text, giving 2, and the extra field stays empty.
        tool.mode = mode.empty() || mode == "true" ? 0 : mode == "false" ? 1 : 2;
        if (parts.size() > 2) tool.extra = parts[2];
        tool.owner = owner;
        list.push_back(std::move(tool));
    }
}

void ParseToolEntriesAfterEvent(const std::string& text, std::vector<TObjectToolEntry>& list) {
    std::vector<std::string> entries;
    SplitString(text, ';', entries);
    std::vector<std::string> parts;
    for (const std::string& entry : entries) {
        SplitString(entry, ',', parts);
        if (parts.size() != 2) continue;
        TObjectToolEntry tool;
        tool.toolName = parts[0];
        // The reverse of ParseToolEntries: here "true" gives 1 and any other text 0.
        tool.mode = parts[1] == "true" ? 1 : 0;
        list.push_back(std::move(tool));
    }
}

TIntRect FrameRect(int32_t n, int32_t frameWidth, int32_t frameHeight, int32_t sheetWidth) {
    // Returns before the sheet arithmetic, which needs a real frame width to count columns.
    if (frameWidth <= 0 || n < 0) return TIntRect{};
    const TFrameRect r = FrameSheetRect(n, frameWidth, frameHeight, sheetWidth);
    // Turns position and size into edges: frame 2 of 64 by 32 frames on a sheet 128 wide starts
    // the second row, giving 0, 32, 64, 64.
    return TIntRect{r.x, r.y, r.x + r.w, r.y + r.h};
}

const std::vector<TObjectToolEntry>& UsedToolEntries() { return UsedEntries(); }

void AddUsedToolEntry(const TObjectToolEntry& entry) {
    TObjectToolEntry copy = entry;
    // The name has to be taken before the pointer is dropped, as it is the only trace of the owner
    // left in the copy.
    if (copy.owner != nullptr) copy.ownerName = copy.owner->GetFullName();
    copy.owner = nullptr;
    UsedEntries().push_back(std::move(copy));
}

// Swapping with an empty vector also gives back the memory, which clear() would keep.
void ClearUsedToolEntries() { std::vector<TObjectToolEntry>().swap(UsedEntries()); }
