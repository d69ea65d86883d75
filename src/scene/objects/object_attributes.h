#pragma once
// The attributes a scene object class reads after the base ones come from a table: one
// row per attribute with its name, its short alias (empty for none), its default written
// as a room file would write it, and the field it fills. The rules are the base loader's:
// a text is taken when its attribute is present, even empty (else the alias's, else the
// default); a flag or a number takes the name when present and not empty, else the alias,
// else the default. Flags are "1" or "true"; numbers may be the one-operator expressions
// of the room files.

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "data/xml.h"

template <class Record>
struct TObjectAttr {
    using Field = std::variant<std::string Record::*, bool Record::*, int32_t Record::*, float Record::*>;
    const char* name;
    const char* alias;
    const char* def;
    Field field;
};

namespace object_attributes {
inline void Read(const TiXmlElement* e, const char* name, const char* alias, const char* def, std::string& out) {
    if (e != nullptr && e->Attribute(name) != nullptr) {
        out = e->Attribute(name);
    } else if (e != nullptr && *alias != '\0' && e->Attribute(alias) != nullptr) {
        out = e->Attribute(alias);
    } else {
        out = def;
    }
}
inline void Read(const TiXmlElement* e, const char* name, const char* alias, const char* def, bool& out) {
    const std::string text = def;
    out = XmlAttrBool(e, name, text == "1" || text == "true", alias);
}
inline void Read(const TiXmlElement* e, const char* name, const char* alias, const char* def, int32_t& out) {
    out = XmlAttrInt(e, name, EvalIntExpr(def), alias);
}
inline void Read(const TiXmlElement* e, const char* name, const char* alias, const char* def, float& out) {
    out = XmlAttrFloat(e, name, EvalFloatExpr(def), alias);
}
}  // namespace object_attributes

template <class Record, size_t N>
void ReadObjectAttributes(const TiXmlElement* element, Record& record, const TObjectAttr<Record> (&table)[N]) {
    for (const TObjectAttr<Record>& attr : table) {
        std::visit([&](auto member) { object_attributes::Read(element, attr.name, attr.alias, attr.def, record.*member); },
                   attr.field);
    }
}

// Numbers joined by the delimiter, each read as a room-file number; the list is emptied
// first and stays empty without the attribute.
inline void ReadObjectIntList(const TiXmlElement* element, const char* name, char delimiter,
                              std::vector<int32_t>& list) {
    list.clear();
    std::vector<std::string> items;
    XmlAttrSplit(element, name, delimiter, items);
    for (const std::string& item : items) list.push_back(EvalIntExpr(item));
}
