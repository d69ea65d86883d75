// Places and sizes of objects read from a room file stay within the coordinate bound.

#include "gfx/draw_object.h"
#include "scene/objects/object.h"
#include "scene_fixture.h"

namespace {
class ObjectBoundsTest : public SceneTest {};
}  // namespace

TEST_F(ObjectBoundsTest, HugeOrUnreadableNumbersGiveBoundedPlacesAndSizes) {
    TObject object;
    object.LoadFromXml(Xml(R"(<object x="1e39" y="-1e39" w="1e30" h="nan" drawtype="1"/>)"), "");
    const float bound = static_cast<float>(kMaxCoordinate);
    EXPECT_EQ(object.GetBaseX(), bound);
    EXPECT_EQ(object.GetBaseY(), -bound);
    EXPECT_EQ(object.GetWidth(), kMaxCoordinate);
    EXPECT_EQ(object.GetHeight(), 0);
    EXPECT_EQ(object.startScreenX, CoordinateOf(object.GetScreenX()));
    TObject plain;
    plain.LoadFromXml(Xml(R"(<object x="10.5" w="20.25"/>)"), "");
    EXPECT_EQ(plain.GetBaseX(), 10.5f);
    EXPECT_EQ(plain.GetRect().w, 20.25f);
}
