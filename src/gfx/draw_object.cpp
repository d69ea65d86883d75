#include "gfx/draw_object.h"

#include <algorithm>

#include "data/saturate.h"

int32_t ClampCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

int32_t CoordinateOf(float value) { return ClampCoordinate(TruncToInt32(value)); }

void DrawObject::Draw(float) {}

bool DrawObject::Update(float) { return false; }

void DrawObject::SetPosition(float x, float y, bool) {
    mX = x;
    mY = y;
    mBaseX = x;
    mBaseY = y;
}
