#pragma once
// The offset table: a small back image with a point that stands for the picture's pan. It
// reports the point's place as fractions of its own size; the board turns them into the
// picture's pan. Its size is the back image's.

#include <cstdint>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"

class TPaintByNumberOffsetTable;

class TPaintByNumberOffsetTableListener {
public:
    virtual ~TPaintByNumberOffsetTableListener() = default;
    // The point's offset x / width and offset y / height.
    virtual void OnOffsetChanged(TPaintByNumberOffsetTable*, const float*) {}
};

class TPaintByNumberOffsetTable : public DrawObject {
public:
    // Loads the point and back images; no listener, not placed.
    TPaintByNumberOffsetTable();
    ~TPaintByNumberOffsetTable() override;
    TPaintByNumberOffsetTable(const TPaintByNumberOffsetTable&) = delete;
    TPaintByNumberOffsetTable& operator=(const TPaintByNumberOffsetTable&) = delete;

    // Places the table (its corner at x, y; the centre flag is not used), takes its size
    // from the back image (0 by 0 without one), then Refresh.
    void SetPosition(float x, float y, bool positionIsCentre) override;
    // The point back in the middle, reported to the listener when the table has a size.
    void Refresh() override;
    // The back image at the corner, the point centred on its place.
    void Draw(float parentAlpha) override;

    void SetListener(TPaintByNumberOffsetTableListener* listener) { mListener = listener; }
    // The point relative to the table's top-left corner.
    int32_t GetPointOffsetX() const { return mPointX; }
    int32_t GetPointOffsetY() const { return mPointY; }

private:
    TPaintByNumberOffsetTableListener* mListener = nullptr;
    StaticImage mPoint;
    StaticImage mBack;
    int32_t mPointX = 0;
    int32_t mPointY = 0;
};
