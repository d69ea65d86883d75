#pragma once
// The difficulty of painting as one small record: whether the level timer runs, the
// fill-colour recharge, the error limit and the seconds allowed per cell. Every player
// profile holds one and stores it in its file; "settings.xml" gives the presets.
//
// Binary form, 16 bytes, each value lowest byte first, no tag and no length:
//   0  fillcolorrecharge   int32
//   4  usetimer            int32
//   8  maxerrorscount      int32
//  12  secsperonecell      int32 of value * 1000, toward zero

#include <cstdint>

class TBaseBuffer;
class TiXmlElement;

class TBasePaintByNumberSettings {
public:
    // A value kept in lists and profiles, and copied freely.
    TBasePaintByNumberSettings() = default;
    TBasePaintByNumberSettings(const TBasePaintByNumberSettings&) = default;
    TBasePaintByNumberSettings& operator=(const TBasePaintByNumberSettings&) = default;
    virtual ~TBasePaintByNumberSettings() = default;

    // Bytes past the end of the buffer read as 0.
    virtual void ReadBinary(TBaseBuffer& buffer);
    // Each attribute of its own name, with the current value as the default.
    virtual void ReadXml(const TiXmlElement* element);
    virtual void WriteBinary(TBaseBuffer& buffer) const;

    int32_t useTimer = 0;            // 0 or 1
    int32_t fillColorRecharge = 30;
    int32_t maxErrorsCount = 0;
    float secsPerOneCell = 2.0f;
};
