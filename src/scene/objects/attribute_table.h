#pragma once
// Tables of a class's own room-file attributes: each row names the attribute, an
// alternative name (empty for none), the default and the member it fills, and one call
// reads a whole table in row order. The getters are the XML helpers', so a missing or empty
// attribute falls back to the alternative name, then to the default.
//
//   static const TFloatAttr<TMyObject> kFloats[] = {{"speed", "time", 1.0f, &TMyObject::mSpeed}};
//   ReadAttributes(*this, element, kFloats);

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/xml.h"

template <typename C>
struct TBoolAttr {
    const char* name;
    const char* alias;
    bool def;
    bool C::*field;
};

template <typename C>
struct TIntAttr {
    const char* name;
    const char* alias;
    int32_t def;
    int32_t C::*field;
};

template <typename C>
struct TFloatAttr {
    const char* name;
    const char* alias;
    float def;
    float C::*field;
};

// Texts are taken when present, even empty.
template <typename C>
struct TTextAttr {
    const char* name;
    const char* def;
    std::string C::*field;
};

template <typename C, size_t N>
void ReadAttributes(C& object, const TiXmlElement* element, const TBoolAttr<C> (&table)[N]) {
    for (const TBoolAttr<C>& a : table) object.*a.field = XmlAttrBool(element, a.name, a.def, a.alias);
}

template <typename C, size_t N>
void ReadAttributes(C& object, const TiXmlElement* element, const TIntAttr<C> (&table)[N]) {
    for (const TIntAttr<C>& a : table) object.*a.field = XmlAttrInt(element, a.name, a.def, a.alias);
}

template <typename C, size_t N>
void ReadAttributes(C& object, const TiXmlElement* element, const TFloatAttr<C> (&table)[N]) {
    for (const TFloatAttr<C>& a : table) object.*a.field = XmlAttrFloat(element, a.name, a.def, a.alias);
}

template <typename C, size_t N>
void ReadAttributes(C& object, const TiXmlElement* element, const TTextAttr<C> (&table)[N]) {
    for (const TTextAttr<C>& a : table) object.*a.field = XmlAttrString(element, a.name, a.def);
}
