/*
 * Feeds help pages, written as XML into the sandbox, to a TPageSet and checks both the parsed
 * result and the drawn pixels. Write stores the markup as pages.xml, so it has to run before Load
 * reads that name. Tests that draw then render one page into a fresh target through Drawn and
 * examine the pixels with At or Lit. A place on the target is the sum of the set's origin, the
 * page's DX and DY, and the item's own position, which is why many expected values are written as
 * sums.
 */
#include "ui/page_set.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/global_context.h"
#include "gfx/fonts/font_registry.h"
#include "ui/control_fixture.h"

namespace {

using controltest::ControlTest;

// Colours are 0xAARRGGBB. This opaque black is the background that Lit compares against, so
// nothing under test may be drawn in it.
constexpr uint32_t kClear = 0xFF000000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000;

class PageSetTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // A 20 x 20 green square; a strip of two 20 x 20 frames, blue then red.
        SavePng("assets/help/square.png", 20, 20, [](int, int) { return kGreen; });
        // The colour depends on the column alone: 0 to 19 is the first frame, 20 to 39 the second.
        // One pixel therefore tells which frame was drawn.
        SavePng("assets/help/strip.png", 40, 20, [](int x, int) { return x < 20 ? kBlue : kRed; });
    }
    void Write(const std::string& pages) { Box().WriteFile("assets/pages.xml", "<help>" + pages + "</help>"); }
    // Registers the test font under a further id.
    void RegisterFont(const std::string& id) {
        TiXmlDocument document;
        // The id is spliced into the markup unescaped, so it must not contain a quote or other XML
        // special character.
        document.Parse(("<fonts><font id=\"" + id + "\" name=\"fonts/test.txt\"/></fonts>").c_str());
        GetFontRegistry()->Load(document.RootElement());
    }
    // Each call starts a new target filled with kClear, so nothing from an earlier draw is left in
    // the result. The page is signed so that tests can ask for page -1.
    std::vector<uint32_t> Drawn(TPageSet& set, int32_t page, int w = 480, int h = 120) {
        BeginTarget(w, h, kClear);
        set.DrawPage(1.0f, page);
        return ReadTarget();
    }
    // Pixels are stored row by row: on a target 120 wide, (7, 13) is element 13 * 120 + 7 = 1567.
    // The width is that of the current target, so the pixels must come from the latest Drawn.
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const {
        return pixels[static_cast<size_t>(y * TargetW() + x)];
    }
    // The pair (-1, -1) stands for a target on which nothing was drawn.
    std::pair<int, int> Lit(const std::vector<uint32_t>& pixels) const {
        return FirstLit(pixels, TargetW(), TargetH(), kClear);
    }

    TPageSet mSet;
};

TEST_F(PageSetTest, PagesAndTheirItemsAreReadInOrderWithTheirOffsets) {
    // One page carries each kind of item, with complete, partial and missing attributes. The
    // unknown element between the two pages must not count as a page.
    Write("<page DX=\"100\" DY=\"5\">"
          "<text rect=\"10.20.300.40\" id=\"Hello\" color=\"255.0.0.255\" align=\"1\" font=\"test\"/>"
          "<image x=\"1\" y=\"2\" image=\"help/square\"/><image x=\"3\" y=\"4\" image=\"help/missing\"/>"
          "<cadrimage x=\"7\" y=\"8\" filename=\"help/strip\" frames=\"2\" speed=\"0.5\" cadrw=\"20\" cadrh=\"20\"/>"
          "<text rect=\"0.0.0.40\" x=\"5\" w=\"200\" id=\"NoSuchKey\"/>"
          "<text rect=\"1.2\" y=\"9\" h=\"30\"/>"
          "</page><other/><page/>");
    mSet.Load("pages.xml");
    // The global document pointer has to be null again after loading, so that later code cannot
    // reach a document Load has finished with.
    EXPECT_EQ(gGlobalContext.currentDocument, nullptr);
    EXPECT_TRUE(mSet.HasTextLabel());
    ASSERT_EQ(mSet.GetPageCount(), 2u);
    EXPECT_EQ(mSet.GetCurrentPage(), 0);
    const TPageSetPage& page = mSet.GetPage(0);
    EXPECT_EQ(page.dx, 100);
    EXPECT_EQ(page.dy, 5);
    ASSERT_EQ(page.texts.size(), 3u);
    const TPageSetText& hello = page.texts[0];
    // The page offset moves the place but not the size: 100 + 10 = 110 and 5 + 20 = 25, while 300
    // and 40 stay as written.
    EXPECT_EQ(hello.x, 110);
    EXPECT_EQ(hello.y, 25);
    EXPECT_EQ(hello.w, 300);
    EXPECT_EQ(hello.h, 40);
    EXPECT_EQ(hello.text, u"abc");
    EXPECT_EQ(hello.alignment, 1);
    EXPECT_EQ(hello.font, "test");
    EXPECT_FLOAT_EQ(hello.color.r, 1.0f);
    // A rectangle of width 0, or one that is not whole: the separate attributes, 0 when absent.
    const TPageSetText& separate = page.texts[1];
    // A rejected rectangle is dropped as a whole, not merged: x is 100 + 5, y is 5 + 0, and h is 0
    // although the rectangle said 40.
    EXPECT_EQ(separate.x, 105);
    EXPECT_EQ(separate.y, 5);
    EXPECT_EQ(separate.w, 200);
    EXPECT_EQ(separate.h, 0);
    EXPECT_EQ(separate.text, u"NoSuchKey");  // a missing key shows itself
    EXPECT_EQ(separate.alignment, 0);
    EXPECT_TRUE(separate.font.empty());
    EXPECT_FLOAT_EQ(separate.color.a, 0.0f);
    // Two numbers do not make a rectangle, so its 1 is ignored and x is 100 + 0. The separate y
    // gives 5 + 9 = 14.
    EXPECT_EQ(page.texts[2].x, 100);
    EXPECT_EQ(page.texts[2].y, 14);
    EXPECT_EQ(page.texts[2].h, 30);

    ASSERT_EQ(page.pictures.size(), 2u);
    EXPECT_EQ(page.pictures[0].x, 101);
    EXPECT_EQ(page.pictures[0].y, 7);
    EXPECT_TRUE(page.pictures[0].image.GetTexture());
    // A picture whose file is missing keeps its entry, just without a texture, so the indices of
    // its neighbours do not shift.
    EXPECT_FALSE(page.pictures[1].image.GetTexture());
    ASSERT_EQ(page.animations.size(), 1u);
    EXPECT_EQ(page.animations[0].position.x, 107);
    EXPECT_EQ(page.animations[0].position.y, 13);
    EXPECT_EQ(page.animations[0].animation->GetFrames().size(), 2u);
    EXPECT_TRUE(page.animations[0].animation->IsPlaying());  // the first page's start at once
    EXPECT_EQ(page.animations[0].animation->GetLoopCount(), -1);
    // The second entry is the empty page, which shows that the unknown element took no place in
    // the list.
    EXPECT_TRUE(mSet.GetPage(1).texts.empty());
}

TEST_F(PageSetTest, TextBlocksDrawAtTheOriginPlusTheirPlaceInTheirFont) {
    Write("<page DX=\"100\"><text rect=\"10.20.300.40\" id=\"Hello\" color=\"255.0.0.255\" align=\"-1\" font=\"test\"/>"
          "</page>"
          "<page><text rect=\"10.20.300.40\" id=\"Hello\" color=\"255.255.255.255\" align=\"-1\"/></page>"
          "<page><text rect=\"10.20.300.40\" id=\"Hello\" color=\"255.255.255.255\" font=\"nosuch\"/></page>");
    mSet.Load("pages.xml");
    mSet.SetOrigin(30, 10);
    // One wrapped line in a block 40 high: (40 - 22) / 2 - 1 = 8 down, the glyph 2 above
    // its first baseline's ascent.
    std::vector<uint32_t> pixels = Drawn(mSet, 0);
    // Across: origin 30, page offset 100 and block 10 make 140. Down: origin 10, block 20 and 8 -
    // 2 = 6 make 36.
    EXPECT_EQ(Lit(pixels), std::make_pair(30 + 110, 10 + 20 + 6));
    EXPECT_EQ(At(pixels, 30 + 110 + 2, 10 + 20 + 16), kRed);

    // No font: "default", which the registry does not know yet; then it does.
    EXPECT_EQ(Lit(Drawn(mSet, 1)), std::make_pair(-1, -1));
    // The set is not loaded again after this, so the next check proves that the font is looked up
    // when drawing, not when loading.
    RegisterFont("default");
    EXPECT_EQ(Lit(Drawn(mSet, 1)), std::make_pair(30 + 10, 10 + 20 + 6));
    // A font id the registry lacks draws nothing.
    EXPECT_EQ(Lit(Drawn(mSet, 2)), std::make_pair(-1, -1));
    // Pages that do not exist draw nothing.
    EXPECT_EQ(Lit(Drawn(mSet, 3)), std::make_pair(-1, -1));
    EXPECT_EQ(Lit(Drawn(mSet, -1)), std::make_pair(-1, -1));
}

TEST_F(PageSetTest, PicturesLieOverTheTextAndAnimationsOverBoth) {
    // The file lists the animation first and the text last, the reverse of the drawing order, so
    // the result cannot come from the order in the file.
    Write("<page><cadrimage x=\"30\" y=\"0\" filename=\"help/strip\" frames=\"2\" speed=\"0.5\" cadrw=\"20\""
          " cadrh=\"20\"/>"
          "<image x=\"20\" y=\"0\" image=\"help/square\"/><image x=\"10\" y=\"10\" image=\"help/square\"/>"
          "<text rect=\"0.0.100.40\" id=\"Hello\" color=\"255.255.255.255\" align=\"-1\" font=\"test\"/></page>");
    mSet.Load("pages.xml");
    mSet.SetOrigin(5, 5);
    const std::vector<uint32_t> pixels = Drawn(mSet, 0, 120, 60);
    EXPECT_EQ(At(pixels, 5 + 2, 5 + 8), 0xFFFFFFFFu);  // the text alone
    EXPECT_EQ(At(pixels, 5 + 12, 5 + 12), kGreen);     // a picture over the text
    EXPECT_EQ(At(pixels, 5 + 25, 5 + 5), kGreen);      // the first picture
    // Here the first picture (20 to 39) and the animation (30 to 49) overlap, and the animation's
    // blue must win. At 45 the animation is alone.
    EXPECT_EQ(At(pixels, 5 + 35, 5 + 5), kBlue);       // the animation over it, first frame
    EXPECT_EQ(At(pixels, 5 + 45, 5 + 5), kBlue);
    // If the whole strip were drawn, this would be column 21 of it and so red.
    EXPECT_EQ(At(pixels, 5 + 51, 5 + 5), kClear);      // one frame wide
}

TEST_F(PageSetTest, PagesTurnWithinTheSetAndRestartTheirAnimations) {
    const std::string strip =
        "<cadrimage filename=\"help/strip\" frames=\"2\" speed=\"0.5\" cadrw=\"20\" cadrh=\"20\"/>";
    Write("<page>" + strip + "</page><page>" + strip + "</page>");
    mSet.Load("pages.xml");
    // The animation is fetched anew on each call because the current page changes between calls; a
    // stored reference would stay with the old page.
    auto animation = [&]() -> TCadrImage& { return *mSet.GetCurrentAnimations().at(0).animation; };
    // Loading starts the animations of the first page alone; the second page's wait until it is
    // turned to.
    EXPECT_FALSE(mSet.GetPage(1).animations[0].animation->IsPlaying());

    mSet.PrevPage();
    EXPECT_EQ(mSet.GetCurrentPage(), 0);
    mSet.NextPage();
    EXPECT_EQ(mSet.GetCurrentPage(), 1);
    EXPECT_TRUE(animation().IsPlaying());
    // A step of 0.6 passes the speed of 0.5 once, which moves the animation from frame 0 to frame
    // 1.
    animation().Update(0.6f);
    EXPECT_EQ(animation().GetCurrentFrame(), 1);
    mSet.NextPage();  // the last page stays, and starts again from its first frame
    EXPECT_EQ(mSet.GetCurrentPage(), 1);
    EXPECT_EQ(animation().GetCurrentFrame(), 0);
    EXPECT_TRUE(animation().IsPlaying());
    // The first call goes from page 1 to page 0, the second has to stay there.
    mSet.PrevPage();
    mSet.PrevPage();
    EXPECT_EQ(mSet.GetCurrentPage(), 0);

    mSet.Clear();
    EXPECT_EQ(mSet.GetPageCount(), 0u);
    EXPECT_FALSE(mSet.HasTextLabel());
    EXPECT_TRUE(mSet.GetCurrentAnimations().empty());
    // With no pages, turning in either direction must leave the index at 0 rather than move it to
    // 1 or -1.
    mSet.NextPage();
    mSet.PrevPage();
    EXPECT_EQ(mSet.GetCurrentPage(), 0);
}

TEST_F(PageSetTest, AFileWithoutPagesOrNoFileAtAllLeavesTheSetEmpty) {
    Write("<text rect=\"0.0.100.40\" id=\"Hello\" font=\"test\"/>");
    mSet.Load("pages.xml");
    EXPECT_EQ(mSet.GetPageCount(), 0u);
    // The text sits directly under the root: it makes no page, yet the set still reports a text
    // label.
    EXPECT_TRUE(mSet.HasTextLabel());
    EXPECT_EQ(Lit(Drawn(mSet, 0)), std::make_pair(-1, -1));

    TPageSet missing;
    missing.Load("nothing.xml");
    EXPECT_EQ(missing.GetPageCount(), 0u);
    EXPECT_FALSE(missing.HasTextLabel());
    // Both elements are left unclosed, and the page that was begun must not be kept.
    Box().WriteFile("assets/broken.xml", "<help><page>");
    missing.Load("broken.xml");
    EXPECT_EQ(missing.GetPageCount(), 0u);
    EXPECT_FALSE(missing.HasTextLabel());
    EXPECT_EQ(gGlobalContext.currentDocument, nullptr);
}

// A help page as a hostile file writes it: the page offset is added to every place, and
// the sums stay within 32 bits (UBSan checks them), as does drawing the page.
TEST_F(PageSetTest, HostileNumbersGivePlacesThatCanBeComputedAndDrawn) {
    // 2147483648 is one above the largest 32-bit signed value and -2147483649 one below the
    // smallest, so neither can be stored as it stands.
    Write("<page DX=\"2147483648\" DY=\"-2147483649\">"
          "<text rect=\"2147483648.-2147483649.2147483648.40\" id=\"Hello\" font=\"test\" align=\"2147483648\"/>"
          "<image x=\"2147483648\" y=\"-2147483649\" image=\"help/square\"/>"
          "<cadrimage x=\"1e15\" y=\"nan\" filename=\"help/strip\" frames=\"2147483648\" speed=\"nan\" "
          "cadrw=\"2147483648\" cadrh=\"-2147483649\"/>"
          "</page>");
    mSet.Load("pages.xml");
    ASSERT_EQ(mSet.GetPageCount(), 1u);
    const TPageSetPage& page = mSet.GetPage(0);
    EXPECT_EQ(page.dx, kMaxCoordinate);
    EXPECT_EQ(page.dy, -kMaxCoordinate);
    ASSERT_EQ(page.texts.size(), 1u);
    // The page offset and the item's place are each limited to kMaxCoordinate before they are
    // added, hence twice that value.
    EXPECT_EQ(page.texts[0].x, 2 * kMaxCoordinate);
    EXPECT_EQ(page.texts[0].y, -2 * kMaxCoordinate);
    EXPECT_EQ(page.texts[0].w, kMaxCoordinate);
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_EQ(page.pictures[0].x, 2 * kMaxCoordinate);
    ASSERT_EQ(page.animations.size(), 1u);
    // Reading "1e15" stops at the letter and gives 1, to which the limited page offset is added.
    EXPECT_EQ(page.animations[0].position.x, kMaxCoordinate + 1);
    // The origin brings the sums to three times kMaxCoordinate, 3 * k across and -3 * k down,
    // which must still fit. That is far outside the target, so nothing lights up.
    mSet.SetOrigin(kMaxCoordinate, -kMaxCoordinate);
    EXPECT_EQ(Lit(Drawn(mSet, 0)), std::make_pair(-1, -1));
}

}  // namespace
