#pragma once
// Room files name images, trajectory files, emitter files, animation files and videos
// that become file paths. Such a name must stay inside the asset tree: an absolute name,
// a drive letter, a ".." part or the "user:" prefix (the save folder) is refused.

#include <string>

bool IsSafeAssetName(const std::string& name);
// The name when it is safe; otherwise logs "unsafe file name in <what>: <name>" and
// answers the empty name, which loads nothing.
std::string SafeAssetName(const std::string& name, const char* what);
