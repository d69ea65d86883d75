// Places and sizes of objects read from a room file stay within the coordinate bound.

#include <cmath>

#include "data/xml.h"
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

// Every number of the base attributes as a hostile room file writes it: what the object
// keeps can be computed with (UBSan checks the sums and products here).
TEST_F(ObjectBoundsTest, HostileNumbersInTheBaseAttributesStayComputable) {
    TObject object;
    object.LoadFromXml(Xml(R"(<object x="2147483648" w="1e15" tcx="-2147483649" drawtype="4" scale="1e15"
        scaley="-2147483649" angle="nan" testalpha="2147483648" maxclicks="-2147483649" a="inf"
        texrects="0.0.2147483648.2147483648" texw="1" frames="2147483648" startframe="-2147483649"/>)"),
                      "");
    EXPECT_EQ(object.hitThreshold, kMaxCoordinate * 255 / 100);
    EXPECT_EQ(object.GetScaleX(), static_cast<float>(kMaxXmlFactor));
    EXPECT_EQ(object.GetScaleY(), -static_cast<float>(kMaxXmlFactor));
    EXPECT_EQ(object.GetAngle(), 0.0f);
    EXPECT_EQ(object.clickLimit, -kMaxCoordinate);
    EXPECT_FALSE(object.HasClicksLeft());
    EXPECT_TRUE(object.IsLastAllowedClick());
    EXPECT_EQ(object.GetCenterX(), kMaxCoordinate + kMaxCoordinate / 2);
    EXPECT_LE(std::abs(object.GetScreenX()), static_cast<float>(kMaxCoordinate) * (2 + kMaxXmlFactor));
    // Frames far down the sheet stay where a position plus a size still fits.
    ASSERT_FALSE(object.GetFrames().empty());
    for (const TIntRect& frame : object.GetFrames()) {
        EXPECT_LE(frame.bottom, 2 * kMaxCoordinate);
        EXPECT_GE(frame.top, 0);
    }
}
