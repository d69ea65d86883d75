#pragma once
// The small records a scene object reads from its element, and the parsers of the
// compact list syntaxes of room files. Every split trims blanks round each piece and
// drops empty pieces.
//
//   action list   "a,b.c;d"        groups at ";", items at ",", each item one to three
//                                  "."-parts: [space [space]] object
//   task list     "t1,t2;t3"       groups of names
//   flag list     "f.5,g.txt;h"    groups of flags: name[.number or text][.text]
//   state list    "k.v;k2.v2"      groups of name.value pairs
//   tools         "key;lamp,false;rope,maybe,extra"   tool, mode text, extra text
//   toolsae       "key,true;lamp,false"                exactly tool and a flag

#include <cstdint>
#include <string>
#include <vector>

class TObject;

// One item of an action list: up to two space qualifiers and an object name. An item of
// four or more parts is an empty path that keeps its place in its group.
struct TObjectPath {
    std::string space1;
    std::string space2;
    std::string name;
};
using TObjectGroup = std::vector<TObjectPath>;
using TObjectActionList = std::vector<TObjectGroup>;

using TNameList = std::vector<std::string>;
using TTaskGroups = std::vector<TNameList>;

struct TObjectFlagRef {
    std::string name;
    int32_t number = 0;
    std::string text;
};
using TFlagGroups = std::vector<std::vector<TObjectFlagRef>>;

struct TObjectStateRef {
    std::string name;
    std::string value;
};
using TStateGroups = std::vector<std::vector<TObjectStateRef>>;

// One tool an object hands out (mode 0: taken at once, 1: held back, 2: other), or one
// it hands out after an event.
struct TObjectToolEntry {
    std::string toolName;
    std::string extra;
    int32_t mode = 0;
    bool used = false;
    // The object whose "tools" list holds the entry; null for "toolsae" entries.
    TObject* owner = nullptr;
    // The owner's full name: the engine-wide list of used entries outlives rooms and keeps
    // this instead of the pointer.
    std::string ownerName;
};

struct TWrongToolHint {
    std::string tool;
    TNameList hints;
};

// An integer rectangle (left, top, right, bottom).
struct TIntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Whether the list holds the name exactly.
bool NameListHas(const TNameList& list, const std::string& name);

void ParseObjectActionList(const std::string& text, TObjectActionList& list);
void ParseTaskList(const std::string& text, TTaskGroups& list);
void ParseFlagList(const std::string& text, TFlagGroups& list);
void ParseStateList(const std::string& text, TStateGroups& list);
void ParseToolEntries(const std::string& text, TObject* owner, std::vector<TObjectToolEntry>& list);
void ParseToolEntriesAfterEvent(const std::string& text, std::vector<TObjectToolEntry>& list);
// Frame n of a sheet `sheetWidth` wide cut into frames of the size, left to right, then
// down. A sheet narrower than one frame has one column; a frame width of 0 gives an
// empty rectangle.
TIntRect FrameRect(int32_t n, int32_t frameWidth, int32_t frameHeight, int32_t sheetWidth);

// Copies of every tool entry that an object marked used, in marking order, for the whole
// run. A copy drops the owner pointer and keeps the owner's full name.
const std::vector<TObjectToolEntry>& UsedToolEntries();
void AddUsedToolEntry(const TObjectToolEntry& entry);
void ClearUsedToolEntries();
