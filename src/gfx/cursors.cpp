#include "gfx/cursors.h"

namespace {
TGameCursors* gCursors = nullptr;
}

void TGameCursors::Update(float) {}
void TGameCursors::Draw() {}

TGameCursors* GetGameCursors() {
    if (gCursors == nullptr) gCursors = new TGameCursors();
    return gCursors;
}

bool GameCursorsExist() { return gCursors != nullptr; }

void DestroyGameCursors() {
    delete gCursors;
    gCursors = nullptr;
}
