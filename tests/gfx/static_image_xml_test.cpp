/*
 * Checks how an XML element is turned into the settings of a still image. Each case parses a short
 * string, passes its root element and a path prefix to ReadStaticImageXml, and inspects the image
 * that comes back. The texture is only named here, not loaded, so the cases need neither picture
 * files nor a renderer.
 */
#include "gfx/static_image_xml.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "gfx/static_image.h"

namespace {

// The document dies when this returns, so the image must hold its own copies of the text. If the
// text yields no root element, the reader gets null and the image keeps its defaults.
StaticImage Read(const char* xml, const std::string& prefix = "textures/room/") {
    TiXmlDocument doc;
    doc.Parse(xml);
    StaticImage image;
    ReadStaticImageXml(prefix, doc.RootElement(), image);
    return image;
}

}  // namespace

TEST(StaticImageXml, ReadsEveryAttribute) {
    const StaticImage image = Read(
        "<img filename=\"lamp\" image=\"other\" x=\"10+5\" y=\"20\" pos_is_center=\"1\" angle=\"90\" alpha=\"0.5\""
        " v=\"0\" trancex=\"3\" trancey=\"-4\" scx=\"2\" scy=\"0.5\" tcx=\"7\" tcy=\"8\" additive=\"true\"/>");
    // When both are given, filename wins over image, and the prefix is put in front of it.
    EXPECT_EQ(image.GetTextureName(), "textures/room/lamp");
    EXPECT_FALSE(image.GetTexture());  // named, not loaded
    // Coordinates may be sums: "10+5" is evaluated to 15.
    EXPECT_EQ(image.GetX(), 15.0f);
    EXPECT_EQ(image.GetBaseY(), 20.0f);
    EXPECT_TRUE(image.IsPositionCentre());
    // The attribute is in degrees and the image stores radians, so 90 becomes about 1.5708.
    EXPECT_FLOAT_EQ(image.GetAngle(), 90 * 0.017453292f);
    EXPECT_EQ(image.GetAlpha(), 0.5f);
    EXPECT_FALSE(image.IsVisible());
    EXPECT_EQ(image.GetOffsetX(), 3.0f);
    EXPECT_EQ(image.GetOffsetY(), -4.0f);
    EXPECT_EQ(image.GetScaleX(), 2.0f);
    EXPECT_EQ(image.GetScaleY(), 0.5f);
    EXPECT_TRUE(image.HasCustomCenter());
    EXPECT_EQ(image.GetParams().centerX, 7.0f);
    EXPECT_EQ(image.GetParams().centerY, 8.0f);
    EXPECT_NE(image.GetParams().flags & kDrawUseCenter, 0u);
    EXPECT_EQ(image.GetParams().blendMode, kBlendAdd);
}

TEST(StaticImageXml, DefaultsAndHalfGivenPairs) {
    const StaticImage image = Read("<img filename=\"\" image=\"pic\" scx=\"3\" tcx=\"4\" additive=\"no\"/>", "");
    // An empty filename counts as missing, so image supplies the name.
    EXPECT_EQ(image.GetTextureName(), "pic");
    EXPECT_EQ(image.GetX(), 0.0f);
    EXPECT_FALSE(image.IsPositionCentre());
    EXPECT_EQ(image.GetAngle(), 0.0f);
    EXPECT_EQ(image.GetAlpha(), 1.0f);
    EXPECT_TRUE(image.IsVisible());
    EXPECT_EQ(image.GetScaleX(), 1.0f);  // scx without scy is ignored
    // A centre needs both tcx and tcy, just as the scale needs both of its halves.
    EXPECT_FALSE(image.HasCustomCenter());
    EXPECT_EQ(image.GetParams().blendMode, kBlendAlpha);

    StaticImage untouched;
    // This differs from the default of 1, so a reader that reset the image on a null element would
    // be noticed.
    untouched.SetAlphaValue(0.25f);
    ReadStaticImageXml("x/", nullptr, untouched);
    EXPECT_EQ(untouched.GetAlpha(), 0.25f);
    EXPECT_TRUE(untouched.GetTextureName().empty());

    const StaticImage plain = Read("<img image=\"a\" visible=\"1\" v=\"0\"/>");
    EXPECT_TRUE(plain.IsVisible());  // "v" only when "visible" is missing or empty
    EXPECT_EQ(plain.GetParams().blendMode, kBlendAlpha);
}
