#pragma once
// Room files name images, trajectory files, emitter files, animation files and videos
// that become file paths. Such a name must stay inside the asset tree: every one goes
// through SafeAssetName of the file layer, which refuses an absolute name, a drive letter,
// a ".." part, a backslash, a NUL byte, "assets/" past its start and the "user:" prefix
// (the save folder), with the log line "unsafe file name in <what>: <name>".

#include "core/file_layer.h"
