#pragma once
// An invisible polygon hit area: its rectangle is the bounding box of its points and a
// point hits it when it lies inside that box and, with more than two points, inside the
// polygon (an outline whose ends differ is closed). It is never drawn and adds nothing to
// the base state record.

#include <vector>

#include "data/xml.h"
#include "scene/objects/object.h"

class TShapeObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindShape; }
    // "points": corners "x.y;x.y;...".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Shifted by the owning space's draw offset; false while locked or hidden.
    bool HitTestSelf(int32_t x, int32_t y) override;

    const std::vector<TPoint>& GetPoints() const { return mPoints; }

private:
    std::vector<TPoint> mPoints;
};
