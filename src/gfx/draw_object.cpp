/*
 * Supplies the base defaults: nothing drawn, never finished, both positions set.
 */
#include "gfx/draw_object.h"

void DrawObject::Draw(float) {}

bool DrawObject::Update(float) { return false; }

void DrawObject::SetPosition(float x, float y, bool) {
    mX = x;
    mY = y;
    mBaseX = x;
    mBaseY = y;
}
