/*
 * Shows a back image with a point in its middle and tells a listener where that point lies as
 * fractions of the size. Placing the table sets the size first, because Refresh computes the point
 * from it.
 */
#include "game/paint_by_number_offset_table.h"

TPaintByNumberOffsetTable::TPaintByNumberOffsetTable() {
    mPoint.Load("textures/gui/gamescreen/tablepoint");
    mBack.Load("textures/gui/gamescreen/tableback");
}

TPaintByNumberOffsetTable::~TPaintByNumberOffsetTable() = default;

void TPaintByNumberOffsetTable::SetPosition(float x, float y, bool positionIsCentre) {
    DrawObject::SetPosition(x, y, positionIsCentre);
    SetWidth(mBack.GetWidth());
    SetHeight(mBack.GetHeight());
    Refresh();
}

void TPaintByNumberOffsetTable::Refresh() {
    // Both casts truncate: a corner at 10.5 and a width of 100 give 60 - 10.5 = 49.5, stored as
    // 49.
    mPointX = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(mX + mWidth * 0.5f)) - mX);
    mPointY = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(mY + mHeight * 0.5f)) - mY);
    if (mListener == nullptr || mWidth <= 0.0f || mHeight <= 0.0f) return;
    const float offset[2] = {static_cast<float>(mPointX) / mWidth, static_cast<float>(mPointY) / mHeight};
    mListener->OnOffsetChanged(this, offset);
}

void TPaintByNumberOffsetTable::Draw(float parentAlpha) {
    mBack.SetPosition(mX, mY, false);
    mBack.Draw(parentAlpha);
    mPoint.SetPosition(mX + static_cast<float>(mPointX), mY + static_cast<float>(mPointY), true);
    mPoint.Draw(parentAlpha);
}
