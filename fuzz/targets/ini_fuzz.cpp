// The INI reader: a file loaded through the file layer and the same bytes parsed from
// memory into a file that already holds sections, then every value of every section read
// as each of the types the emitters and sprites take.

#include "data/ini.h"
#include "fuzz_support.h"

namespace {

void ReadAll(IniFile_t& ini) {
    static const char* const kKeys[] = {"nEmission", "fLifetime", "ImageFile", "Sprite", "Frames", ""};
    for (const char* section : {"Default", "Main", "Sprite", ""}) {
        IniFile_t::SectionIterator it = ini.FindSection(section);
        if (IniSectionIteratorEquals(it, ini.SectionsEnd())) continue;
        const IniSection_t& values = IniSectionIteratorValue(it);
        for (const char* key : kKeys) {
            std::string text;
            values.GetString(key, "", text);
            values.GetInt(key, 0);
            values.GetFloat(key, 0.0f);
            values.GetHex(key, 0);
            values.HasKey(key);
        }
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/input.ini", data, size);
    IniFile_t ini;
    ini.Load("fuzz/input.ini", true);
    ReadAll(ini);
    ini.Parse(reinterpret_cast<const char*>(data), size, false);
    ReadAll(ini);
    return 0;
}
