/*
 * Gives an object a clickable area bounded by an outline of points. LoadFromXml builds the outline
 * and its bounding rectangle, and HitTestSelf tests the rectangle first and the outline after it.
 * Both depend on the outline being closed, since the test walks only from each point to the next.
 */
#include "scene/objects/shape_object.h"

#include <algorithm>
#include <cstdlib>

#include "data/string_utils.h"

void TShapeObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    dummy = true;
    mPoints.clear();
    std::vector<std::string> items;
    XmlAttrSplit(element, "points", ';', items);
    for (const std::string& item : items) {
        std::vector<std::string> parts;
        SplitString(item, '.', parts);
        if (parts.size() != 2) continue;
        // Corners stay near the screen, so the crossing test's products stay in range.
        mPoints.push_back(TPoint{ClampCoordinate(std::strtoll(parts[0].c_str(), nullptr, 10)),
                                 ClampCoordinate(std::strtoll(parts[1].c_str(), nullptr, 10))});
    }
    // With fewer than two points the rectangle from the base loader stays and is the whole click
    // area.
    if (mPoints.size() < 2) return;
    const auto [left, right] = std::minmax_element(mPoints.begin(), mPoints.end(),
                                                   [](const TPoint& a, const TPoint& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(mPoints.begin(), mPoints.end(),
                                                   [](const TPoint& a, const TPoint& b) { return a.y < b.y; });
    // left, right, top and bottom are iterators into mPoints, so they must be used before
    // push_back below can invalidate them.
    mBaseX = static_cast<float>(left->x);
    mBaseY = static_cast<float>(top->y);
    mWidth = static_cast<float>(static_cast<int64_t>(right->x) - left->x + 1);
    mHeight = static_cast<float>(static_cast<int64_t>(bottom->y) - top->y + 1);
    // An outline whose last corner is not its first is closed, whichever coordinate differs.
    const TPoint first = mPoints.front();
    const TPoint last = mPoints.back();
    // Two points are left open and act as opposite corners of a plain rectangle in HitTestSelf.
    if (mPoints.size() > 2 && (last.x != first.x || last.y != first.y)) mPoints.push_back(first);
}

bool TShapeObject::HitTestSelf(int32_t x, int32_t y) {
    if (mLocked || !mVisible) return false;
    const int64_t ox = CoordinateOf(GetOwnerOffsetX());
    const int64_t oy = CoordinateOf(GetOwnerOffsetY());
    const double left = static_cast<double>(ox) + mBaseX;
    const double top = static_cast<double>(oy) + mBaseY;
    // The right and bottom bounds are exclusive: left 10 with width 101 takes x from 10 to 110.
    if (!(left <= x && x < left + mWidth && top <= y && y < top + mHeight)) return false;
    if (mPoints.size() <= 2) return true;
    bool inside = false;
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        const int64_t ax = mPoints[i].x + ox;
        const int64_t ay = mPoints[i].y + oy;
        const int64_t bx = mPoints[i + 1].x + ox;
        const int64_t by = mPoints[i + 1].y + oy;
        // Each edge crossing the point's row to its right flips inside. The first test skips level
        // edges, so by - ay is never zero. In the triangle (0, 0), (100, 0), (100, 50), the point
        // (60, 20) crosses one edge and is inside; (30, 20) crosses two and is outside.
        if ((by < y) != (ay < y) && x - ax < (bx - ax) * (y - ay) / (by - ay)) inside = !inside;
    }
    return inside;
}
