#pragma once
// Attribute readers driven by a table: one row per attribute, naming the record field it
// fills. The game's description records (levels, layouts, rewards, tiles, frames) have
// many plain attributes each; a table keeps the attribute names and their defaults in one
// place per record instead of a copied getter per attribute.
//
// A row's default is the field's value before the read (records start from their
// defaults), except for a string row that gives a text default of its own.

#include <tinyxml.h>

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "data/xml.h"

template <class T>
struct TXmlField {
    const char* attribute;
    std::variant<std::string T::*, int32_t T::*, float T::*, bool T::*> field;
    // Strings only: the default when the attribute is missing; null keeps the field's value.
    const char* textDefault = nullptr;
};

template <class T>
void ReadXmlFields(const TiXmlElement* element, T& record, std::span<const TXmlField<T>> fields) {
    for (const TXmlField<T>& row : fields) {
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using V = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    value = XmlAttrString(element, row.attribute, row.textDefault != nullptr ? row.textDefault : value);
                } else if constexpr (std::is_same_v<V, int32_t>) {
                    value = XmlAttrInt(element, row.attribute, value);
                } else if constexpr (std::is_same_v<V, float>) {
                    value = XmlAttrFloat(element, row.attribute, value);
                } else {
                    value = XmlAttrBool(element, row.attribute, value);
                }
            },
            row.field);
    }
}
