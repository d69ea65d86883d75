#pragma once
// The attributes a scene object class reads after the base ones come from one table: a row
// per attribute with its name, its alias (empty for none), its default and the field it
// fills. The table is declared inside the class's LoadFromXml, so that it may name the
// class's protected fields, and read in row order:
//
//   static const TObjectAttr<TSliderObject> kAttributes[] = {
//       {"length", "", 0, &TSliderObject::mLength},
//       {"slide_sound", "", "", &TSliderObject::mSlideSound},
//       {"horiz", "", true, &TSliderObject::mHorizontal},
//       {"count", "", kKeepValue, &TSliderObject::mCount},
//   };
//   ReadObjectAttributes(element, *this, kAttributes);
//
// The rules are the base loader's: a text is taken when its attribute is present, even
// empty (else the alias's, else the default); a flag or a number takes the name when
// present and not empty, else the alias, else the default. Flags are "1" or "true"; numbers
// may be the one-operator expressions of the room files. A default is of its field's type
// (a row whose default does not fit its field does not compile); kKeepValue keeps the
// value the field holds before the read. A number stays within the range of coordinates,
// or within the range a row names after its field (a count, a factor).

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "data/xml.h"

struct TKeepValue {};
inline constexpr TKeepValue kKeepValue{};

template <class Record>
class TObjectAttr {
public:
    constexpr TObjectAttr(const char* name, const char* alias, const char* def, std::string Record::*field)
        : mName(name), mAlias(alias), mText(def), mField(field) {}
    constexpr TObjectAttr(const char* name, const char* alias, bool def, bool Record::*field)
        : mName(name), mAlias(alias), mNumber(def ? 1.0 : 0.0), mField(field) {}
    constexpr TObjectAttr(const char* name, const char* alias, int32_t def, int32_t Record::*field,
                          TXmlRange range = kXmlCoordinates)
        : mName(name), mAlias(alias), mNumber(def), mRange(range), mField(field) {}
    constexpr TObjectAttr(const char* name, const char* alias, float def, float Record::*field,
                          TXmlRange range = kXmlCoordinates)
        : mName(name), mAlias(alias), mNumber(def), mRange(range), mField(field) {}
    template <class Field>
    constexpr TObjectAttr(const char* name, const char* alias, TKeepValue, Field Record::*field,
                          TXmlRange range = kXmlCoordinates)
        : mName(name), mAlias(alias), mKeep(true), mRange(range), mField(field) {}

    void Read(const TiXmlElement* e, Record& record) const {
        std::visit([&](auto member) { ReadField(e, record.*member); }, mField);
    }

private:
    void ReadField(const TiXmlElement* e, std::string& out) const {
        if (e != nullptr && e->Attribute(mName) != nullptr) {
            out = e->Attribute(mName);
        } else if (e != nullptr && *mAlias != '\0' && e->Attribute(mAlias) != nullptr) {
            out = e->Attribute(mAlias);
        } else if (!mKeep) {
            out = mText != nullptr ? mText : "";
        }
    }
    void ReadField(const TiXmlElement* e, bool& out) const {
        out = XmlAttrBool(e, mName, mKeep ? out : mNumber != 0.0, mAlias);
    }
    // Both kinds of number sit in the double exactly.
    void ReadField(const TiXmlElement* e, int32_t& out) const {
        out = XmlAttrInt(e, mName, mKeep ? out : static_cast<int32_t>(mNumber), mRange, mAlias);
    }
    void ReadField(const TiXmlElement* e, float& out) const {
        out = XmlAttrFloat(e, mName, mKeep ? out : static_cast<float>(mNumber), mRange, mAlias);
    }

    const char* mName;
    const char* mAlias;
    const char* mText = nullptr;
    double mNumber = 0.0;
    bool mKeep = false;
    TXmlRange mRange = kXmlCoordinates;
    std::variant<std::string Record::*, bool Record::*, int32_t Record::*, float Record::*> mField;
};

template <class Record, size_t N>
void ReadObjectAttributes(const TiXmlElement* element, Record& record, const TObjectAttr<Record> (&table)[N]) {
    for (const TObjectAttr<Record>& attr : table) attr.Read(element, record);
}

// Numbers joined by the delimiter, each read as a room-file number within the range of
// coordinates; the list is emptied first and stays empty without the attribute.
inline void ReadObjectIntList(const TiXmlElement* element, const char* name, char delimiter,
                              std::vector<int32_t>& list) {
    list.clear();
    std::vector<std::string> items;
    XmlAttrSplit(element, name, delimiter, items);
    for (const std::string& item : items) list.push_back(BoundXmlInt(EvalIntExpr(item)));
}
