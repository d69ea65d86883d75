#pragma once
// INI files of the particle emitters and the sprite animations: sections of raw value
// texts, converted only when read. Lines end with CR LF only; a lone LF or CR is an
// ordinary character. "[name]" starts a section, ";" a comment line, and every other line
// inside a section is a key with an optional "=" and value.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class IniSection_t {
public:
    using ValueMap = std::map<std::string, std::string>;
    using Iterator = ValueMap::const_iterator;

    Iterator Find(const std::string& key) const { return mValues.find(key); }
    Iterator End() const { return mValues.end(); }
    bool HasKey(const std::string& key) const { return mValues.count(key) != 0; }
    size_t Size() const { return mValues.size(); }

    // The stored text exactly as written (blanks included), else the default.
    void GetString(const std::string& key, const std::string& def, std::string& out) const;
    // Leading decimal integer of the value (white space and a sign allowed; no digits: 0).
    int32_t GetInt(const std::string& key, int32_t def) const;
    // Leading decimal floating number of the value.
    float GetFloat(const std::string& key, float def) const;
    // The value as one hexadecimal number; a value without hexadecimal digits gives the
    // default.
    int32_t GetHex(const std::string& key, int32_t def) const;
    void SetString(const std::string& key, const std::string& value) { mValues[key] = value; }

private:
    ValueMap mValues;
};

class IniFile_t {
public:
    using SectionMap = std::map<std::string, IniSection_t>;
    using SectionIterator = SectionMap::iterator;

    IniFile_t() = default;
    virtual ~IniFile_t() = default;

    // Reads the file through the file layer and parses it. A file that does not open
    // leaves the sections as they were; answers whether it opened.
    bool Load(const std::string& name, bool clear);
    // Parses n bytes (up to the first zero byte). Zero bytes change nothing, not even with
    // the clear flag.
    void Parse(const char* buffer, size_t length, bool clear);

    // The section, created empty when missing.
    IniSection_t& GetSection(const std::string& name) { return mSections[name]; }
    // The section's position, or SectionsEnd() when missing; creates nothing.
    SectionIterator FindSection(const std::string& name) { return mSections.find(name); }
    SectionIterator SectionsEnd() { return mSections.end(); }
    size_t SectionCount() const { return mSections.size(); }

private:
    SectionMap mSections;
};

bool IniSectionIteratorEquals(const IniFile_t::SectionIterator& a, const IniFile_t::SectionIterator& b);
IniSection_t& IniSectionIteratorValue(const IniFile_t::SectionIterator& it);
