#include "scene/scene_paths.h"

#include "core/log.h"

bool IsSafeAssetName(const std::string& name) {
    if (name.empty()) return true;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    if (name.compare(0, 5, "user:") == 0) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string SafeAssetName(const std::string& name, const char* what) {
    if (IsSafeAssetName(name)) return name;
    LogPrintf(GetLog(), "unsafe file name in %s: %s", what, name.c_str());
    return std::string();
}
