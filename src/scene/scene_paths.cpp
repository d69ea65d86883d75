/*
 * Returns an accepted name unchanged; a refused one is logged and becomes an empty string.
 */
#include "scene/scene_paths.h"

#include "core/file_layer.h"
#include "core/log.h"

std::string SafeAssetName(const std::string& name, const char* what) {
    if (IsAssetFileName(name)) return name;
    LogPrintf(GetLog(), "unsafe file name in %s: %s", what, name.c_str());
    return std::string();
}
