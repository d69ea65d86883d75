#include "screens/screen_flow.h"

#include "core/log.h"

// Roads whose window is not built yet. Each moves to its window's source file when the
// window is built.

namespace {
void NotBuilt(const char* road) { LogPrintf(GetLog(), "%s: that window is not built", road); }
}  // namespace

void ShowRoomScreen() { NotBuilt("ShowRoomScreen"); }
