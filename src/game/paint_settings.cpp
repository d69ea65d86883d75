/*
 * Moves the difficulty record between its fields, a binary buffer and XML attributes. The binary
 * reader and writer must keep the same order, which differs from the order of the member
 * declarations.
 */
#include "game/paint_settings.h"

#include "data/buffer.h"
#include "data/xml.h"

void TBasePaintByNumberSettings::ReadBinary(TBaseBuffer& buffer) {
    fillColorRecharge = static_cast<int32_t>(buffer.ReadU32());
    useTimer = static_cast<int32_t>(buffer.ReadU32());
    maxErrorsCount = static_cast<int32_t>(buffer.ReadU32());
    secsPerOneCell = buffer.ReadFloat();
}

void TBasePaintByNumberSettings::ReadXml(const TiXmlElement* element) {
    fillColorRecharge = XmlAttrInt(element, "fillcolorrecharge", fillColorRecharge);
    useTimer = XmlAttrInt(element, "usetimer", useTimer);
    maxErrorsCount = XmlAttrInt(element, "maxerrorscount", maxErrorsCount);
    secsPerOneCell = XmlAttrFloat(element, "secsperonecell", secsPerOneCell);
}

void TBasePaintByNumberSettings::WriteBinary(TBaseBuffer& buffer) const {
    buffer.WriteU32(static_cast<uint32_t>(fillColorRecharge));
    buffer.WriteU32(static_cast<uint32_t>(useTimer));
    buffer.WriteU32(static_cast<uint32_t>(maxErrorsCount));
    // Digits beyond thousandths are lost: 1.2345 is stored as 1234.
    buffer.WriteFloat(secsPerOneCell);
}
