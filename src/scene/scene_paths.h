#pragma once
// Room files name images, trajectory files, emitter files, animation files and videos
// that become file paths. Such a name must stay inside the asset tree (IsAssetFileName of
// the file layer): an absolute name, a drive letter, a ".." part, "assets/" past its start
// or the "user:" prefix (the save folder) is refused.

#include <string>

// The name when it stays inside; otherwise logs "unsafe file name in <what>: <name>" and
// answers the empty name, which loads nothing.
std::string SafeAssetName(const std::string& name, const char* what);
