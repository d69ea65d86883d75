/*
 * Each test writes a short description to a file, has a holder read it, and checks the fields of
 * the boxes that come out. Together they pin down three layers: the default a box starts with, the
 * value its own attributes give, and what a style then replaces or only fills in. Styles are
 * looked up in the holder being read first and in the global holder after it, so a test that needs
 * global styles reads those before its own. The global holder is shared state, which the fixture
 * empties around each test.
 */
#include "ui/ui_info_holder.h"

#include <gtest/gtest.h>

#include <string>

#include "core/global_context.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_holder_fixture.h"
#include "ui/ui_text_boxes.h"

namespace {

using UIInfoHolderTest = UIHolderTest;

// ---- the holder and the base box --------------------------------------------------------

TEST_F(UIInfoHolderTest, BoxesComeInFileOrderAndTypesChooseTheirKind) {
    // The names run from a to k in file order, so the loop can derive each expected name from its
    // index. The four "skipped" entries must leave no box: type names are matched with their case,
    // an unknown type is dropped, and so is an element that is not an object.
    Read(mHolder,
         "<object name=\"a\" type=\"image\"/><object name=\"b\" type=\"button\"/>"
         "<object name=\"c\" type=\"slider\"/><object name=\"d\" type=\"lockinterfbtn\"/>"
         "<object name=\"e\" type=\"text\"/><object name=\"f\" type=\"imagetext\"/>"
         "<object name=\"g\" type=\"edit\"/><object name=\"h\" type=\"window\"/>"
         "<object name=\"i\" type=\"flywindow\"/><object name=\"j\" type=\"rect\"/>"
         "<object name=\"k\"/><object name=\"skipped\" type=\"Button\"/>"
         "<object name=\"skipped\" type=\"nothing\"/><other name=\"skipped\"/>");
    // Listed in the order of the names. The last two are equal because an object without a type is
    // read as the same kind as "rect".
    const int32_t kinds[] = {16, 0, 14, 18, 8, 9, 15, 12, 13, 17, 17};
    ASSERT_EQ(mHolder.GetBoxCount(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(mHolder.GetBox(i)->kind, kinds[i]) << i;
        EXPECT_EQ(mHolder.GetBox(i)->name, std::string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(mHolder.FindBox("skipped"), nullptr);
    // This type has a kind number of its own, 18 instead of 0, but is still held in the ordinary
    // button box, so code that casts to the button box meets both.
    EXPECT_NE(dynamic_cast<TUIMyButton*>(mHolder.FindBox("d")), nullptr);
}

TEST_F(UIInfoHolderTest, APlainBoxReadsEveryBaseAttribute) {
    // Every value differs from its default, so an attribute that was not read would show. The
    // blank after the semicolon in the points must not disturb the second pair.
    Read(mHolder,
         "<object name=\"all\" param=\"go\" float_param=\"0.5\" x=\"10\" y=\"20\" w=\"30\" h=\"40\" id=\"7\""
         " color=\"255.0.0.255\" valign=\"1\" halign=\"0\" soundmouseenter=\"in\" soundmouseleave=\"out\""
         " soundmousedown=\"press\" create=\"0\" allowmousereaction=\"0\" ascenter=\"1\" points=\"1,2; 3,4\"/>"
         "<object name=\"none\"/>");
    const TUIBaseBox* all = mHolder.FindBox("all");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->param, "go");
    EXPECT_FLOAT_EQ(all->floatParam, 0.5f);
    EXPECT_EQ(all->x, 10);
    EXPECT_EQ(all->y, 20);
    EXPECT_EQ(all->w, 30);
    EXPECT_EQ(all->h, 40);
    EXPECT_EQ(all->id, 7);
    EXPECT_TRUE(SameColor(all->color, 1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(all->valign, 1);
    EXPECT_EQ(all->halign, 0);
    EXPECT_EQ(all->soundMouseEnter, "in");
    EXPECT_EQ(all->soundMouseLeave, "out");
    EXPECT_EQ(all->soundMouseDown, "press");
    EXPECT_FALSE(all->create);
    EXPECT_FALSE(all->allowMouseReaction);
    EXPECT_TRUE(all->asCenter);
    ASSERT_EQ(all->points.size(), 2u);
    EXPECT_EQ(all->points[1].x, 3);
    EXPECT_EQ(all->points[1].y, 4);

    // The defaults matter as much as the values: entry and press have a sound without being asked
    // for, leaving has none, and -1 in an alignment stands for "not given", which is different
    // from the valid value 0.
    const TUIBaseBox* none = mHolder.FindBox("none");
    EXPECT_EQ(none->soundMouseEnter, "btnmouseenter");
    EXPECT_EQ(none->soundMouseLeave, "");
    EXPECT_EQ(none->soundMouseDown, "btnmousedown");
    EXPECT_EQ(none->valign, -1);
    EXPECT_EQ(none->halign, -1);
    EXPECT_TRUE(none->create);
    EXPECT_FALSE(none->asCenter);
    EXPECT_TRUE(SameColor(none->color, 0, 0, 0, 0));
}

TEST_F(UIInfoHolderTest, PositionsAreWholePixelsOrFractionsOfTheBaseScreen) {
    struct TCase {
        const char* attributes;
        int32_t x, y, w, h;
    };
    // Fractions are scaled by 1366 across and 768 down and rounded to the nearest pixel: 0.1 gives
    // 136.6, so 137, and 76.8, so 77. Only the part after the point counts, which is why 1.5 lands
    // on 683 just like 0.5. A half rounds away from zero: -0.25 gives -341.5, so -342. A sum or
    // difference of whole numbers is worked out first.
    const TCase cases[] = {
        {"x=\"0.5\" y=\"0.5\" w=\"120\"", 683, 384, 120, 0},
        {"x=\"1.5\" y=\"0.25\" w=\"0.1\" h=\"0.1\"", 683, 192, 137, 77},
        {"x=\"-0.25\"", -342, 0, 0, 0},
        {"x=\"100+20\" y=\"50-5\"", 120, 45, 0, 0},
        {"rect=\"1.2.3.4\" x=\"99\"", 1, 2, 3, 4},          // "rect" wins and holds plain numbers
        {"rect=\"1.2.3\" x=\"0.5\" h=\"9\"", 683, 0, 0, 9},  // three numbers: not a rectangle
    };
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index serves as the object's name, so all cases share one file and each is found
        // again by its number.
        body += "<object name=\"" + std::to_string(i) + "\" " + cases[i].attributes + "/>";
    }
    Read(mHolder, body);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TUIBaseBox* box = mHolder.FindBox(std::to_string(i));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->x, cases[i].x) << cases[i].attributes;
        EXPECT_EQ(box->y, cases[i].y) << cases[i].attributes;
        EXPECT_EQ(box->w, cases[i].w) << cases[i].attributes;
        EXPECT_EQ(box->h, cases[i].h) << cases[i].attributes;
    }
}

TEST_F(UIInfoHolderTest, StylesAreReadFirstAndTheFirstOfANameWins) {
    // The first object stands before the style it names, which works only if the styles are
    // collected ahead of the objects. A width of 0 counts as not given and is filled from the
    // style, while 50 is kept.
    Read(mHolder,
         "<object name=\"early\" style=\"wide\" w=\"0\"/>"
         "<style name=\"wide\" w=\"120\" color=\"0.0.255.255\"/>"
         "<style name=\"wide\" w=\"999\"/>"
         "<style name=\"odd\" type=\"nothing\" w=\"5\"/>"
         "<object name=\"narrow\" style=\"wide\" w=\"50\"/>"
         "<object name=\"odd\" style=\"odd\" w=\"0\"/>"
         "<object name=\"same\"/><object name=\"same\" id=\"2\"/>");
    // Four styles are written and one is stored: the second "wide", with its 999, is a duplicate,
    // and the one with the unknown type is dropped.
    EXPECT_EQ(mHolder.GetStyleCount(), 1u);
    EXPECT_EQ(mHolder.FindBox("early")->w, 120);
    EXPECT_TRUE(SameColor(mHolder.FindBox("early")->color, 0, 0, 1, 1));
    EXPECT_EQ(mHolder.FindBox("narrow")->w, 50);
    EXPECT_EQ(mHolder.FindBox("odd")->w, 0);
    // Unlike styles, objects of the same name are both kept, and the count below includes them. A
    // lookup returns the first, whose id was never set.
    EXPECT_EQ(mHolder.FindBox("same")->id, 0);
    EXPECT_EQ(mHolder.GetBoxCount(), 5u);
}

TEST_F(UIInfoHolderTest, TheCommonStyleRules) {
    // Sizes, alignments and sounds follow different rules from the centring flag and the colour,
    // so each style here sets only a few values and leaves the rest at their defaults to show what
    // those do to a box.
    Read(mHolder,
         "<style name=\"plain\" h=\"30\" halign=\"0\" soundmousedown=\"click\"/>"
         "<style name=\"faint\" color=\"00000000\"/>"
         "<style name=\"alphaonly\" color=\"0.0.0.1\" ascenter=\"1\"/>"
         "<style name=\"nosize\"/>"
         "<object name=\"a\" style=\"plain\" w=\"10\" valign=\"1\" ascenter=\"1\" color=\"255.255.255.255\"/>"
         "<object name=\"b\" style=\"faint\" color=\"255.255.255.255\"/>"
         "<object name=\"c\" style=\"alphaonly\" color=\"255.255.255.255\"/>"
         "<object name=\"d\" style=\"nosize\" w=\"0\" h=\"7\"/>");
    const TUIBaseBox* a = mHolder.FindBox("a");
    EXPECT_EQ(a->w, 10);
    EXPECT_EQ(a->h, 30);
    EXPECT_EQ(a->valign, 1);  // the style leaves it unset
    EXPECT_EQ(a->halign, 0);
    EXPECT_EQ(a->soundMouseDown, "click");
    EXPECT_EQ(a->soundMouseEnter, "btnmouseenter");
    EXPECT_FALSE(a->asCenter);  // a style without "ascenter" clears it
    // The style names no colour, so its own is zero in all four components and does not replace
    // the object's white.
    EXPECT_TRUE(SameColor(a->color, 1, 1, 1, 1));
    // "00000000" is opaque black in the hexadecimal form: not all zeros, so it is taken.
    EXPECT_TRUE(SameColor(mHolder.FindBox("b")->color, 0, 0, 0, 1));
    const TUIBaseBox* c = mHolder.FindBox("c");
    // One step of alpha is enough for the style's colour to count as given, so it replaces the
    // opaque white although its red, green and blue are zero.
    EXPECT_FLOAT_EQ(c->color.a, 1.0f / 255.0f);
    EXPECT_EQ(c->color.r, 0.0f);
    EXPECT_TRUE(c->asCenter);
    EXPECT_EQ(mHolder.FindBox("d")->w, 0);
    EXPECT_EQ(mHolder.FindBox("d")->h, 7);
}

TEST_F(UIInfoHolderTest, AWindowsOwnStylesComeBeforeTheGlobalOnes) {
    Read(GlobalUIHolder(),
         "<style name=\"shared\" w=\"300\"/><style name=\"both\" w=\"1\"/>"
         "<object name=\"board\" type=\"window\" style=\"shared\" w=\"0\"/>",
         "ui/interface.xml");
    // A second file adds to the holder instead of replacing its content: two styles from the first
    // and "bought" from this one make three. The repeated "shared" is ignored, so its width stays
    // 300 and not 5.
    Read(GlobalUIHolder(), "<style name=\"shared\" w=\"5\"/><style name=\"bought\" w=\"77\"/><object name=\"buy\"/>",
         "buy.xml");
    EXPECT_EQ(GlobalUIHolder().GetStyleCount(), 3u);
    ASSERT_EQ(GlobalUIHolder().GetBoxCount(), 2u);
    EXPECT_EQ(GlobalUIHolder().GetBox(0)->name, "board");
    EXPECT_EQ(GlobalUIHolder().GetBox(1)->name, "buy");
    EXPECT_EQ(GlobalUIHolder().FindBox("board")->w, 300);

    // "both" exists here and in the global holder, so its width tells which one won: 2 is the
    // window's, 1 would be the global one. The other names must be found globally, and an unknown
    // style leaves the object as it was written.
    Read(mHolder,
         "<style name=\"both\" w=\"2\"/>"
         "<object name=\"own\" style=\"both\"/><object name=\"fallback\" style=\"shared\"/>"
         "<object name=\"later\" style=\"bought\"/><object name=\"nowhere\" style=\"missing\" w=\"4\"/>");
    EXPECT_EQ(mHolder.FindBox("own")->w, 2);
    EXPECT_EQ(mHolder.FindBox("fallback")->w, 300);
    EXPECT_EQ(mHolder.FindBox("later")->w, 77);
    EXPECT_EQ(mHolder.FindBox("nowhere")->w, 4);
}

TEST_F(UIInfoHolderTest, AMissingOrBrokenFileLeavesTheHolderAsItWas) {
    Read(mHolder, "<object name=\"kept\"/>");
    EXPECT_FALSE(mHolder.LoadFile("ui/missing.xml"));
    // The element is cut off before it closes, so the parse fails, and the object that had begun
    // must not turn up among the boxes.
    Box().WriteFile("assets/ui/broken.xml", "<interface><object name=\"x\"");
    EXPECT_FALSE(mHolder.LoadFile("ui/broken.xml"));
    EXPECT_EQ(mHolder.GetBoxCount(), 1u);
    // The context's document pointer is null again after the failed loads, so nobody can follow it
    // to a document that was not kept.
    EXPECT_EQ(gGlobalContext.currentDocument, nullptr);
    mHolder.Load(nullptr);
    EXPECT_EQ(mHolder.GetBoxCount(), 1u);
}

// ---- buttons, images, sliders -----------------------------------------------------------

TEST_F(UIInfoHolderTest, AButtonsStatesComeFromItsRectanglesOrItsStatesAttribute) {
    // With a normal rectangle the count comes from the rectangles: four, or three when the
    // disabled one is given as "0.0.-1.0", and the "states" attribute has no say. Without it the
    // attribute counts, or three if that is missing too.
    Read(mHolder,
         "<object name=\"four\" type=\"button\" normalrect=\"0.0.10.10\" overrect=\"0.10.10.10\"/>"
         "<object name=\"three\" type=\"button\" normalrect=\"0.0.10.10\" disabledrect=\"0.0.-1.0\"/>"
         "<object name=\"two\" type=\"button\" states=\"2\" overrect=\"1.2.3.4\"/>"
         "<object name=\"default\" type=\"button\"/>"
         "<object name=\"ignored\" type=\"button\" normalrect=\"0.0.10.10\" states=\"2\"/>");
    const TUIMyButton* four = Find<TUIMyButton>("four");
    EXPECT_EQ(four->states, 4);
    EXPECT_EQ(four->overRect, (TUIRect{0, 10, 10, 10}));
    EXPECT_EQ(four->disabledRect, (TUIRect{0, 0, 0, 0}));
    EXPECT_EQ(Find<TUIMyButton>("three")->states, 3);
    EXPECT_EQ(Find<TUIMyButton>("two")->states, 2);
    // Without a normal rectangle the other rectangles are not read at all, so the one written in
    // the file stays at zeros.
    EXPECT_EQ(Find<TUIMyButton>("two")->overRect, (TUIRect{0, 0, 0, 0}));
    EXPECT_EQ(Find<TUIMyButton>("default")->states, 3);
    EXPECT_EQ(Find<TUIMyButton>("ignored")->states, 4);
}

TEST_F(UIInfoHolderTest, AButtonReadsItsOwnAttributes) {
    Read(mHolder,
         "<object name=\"b\" type=\"button\" image=\"gui/b\" disabled=\"1\" visible=\"0\" text=\"Play\" font=\"button\""
         " downtextoff=\"5\" checkbox=\"1\" textrect=\"1.2.3.4\" textashint=\"1\" hintx=\"6\" hinty=\"7\""
         " captionoffx=\"8\" captionoffy=\"9\" minalpha=\"0.5\" vh=\"10\" vw=\"11\" flags=\"1\" wrapped=\"1\""
         " scale=\"0.75\"/>"
         "<object name=\"d\" type=\"button\"/>");
    const TUIMyButton* b = Find<TUIMyButton>("b");
    EXPECT_EQ(b->image, "gui/b");
    EXPECT_TRUE(b->disabled);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->text, "Play");
    EXPECT_EQ(b->font, "button");
    EXPECT_EQ(b->downTextOffset, 5);
    EXPECT_TRUE(b->checkbox);
    EXPECT_EQ(b->textRect, (TUIRect{1, 2, 3, 4}));
    EXPECT_TRUE(b->textAsHint);
    EXPECT_EQ(b->hintX, 6);
    EXPECT_EQ(b->hintY, 7);
    EXPECT_EQ(b->captionOffsetX, 8);
    EXPECT_EQ(b->captionOffsetY, 9);
    EXPECT_FLOAT_EQ(b->minAlpha, 0.5f);
    EXPECT_EQ(b->vh, 10);
    EXPECT_EQ(b->vw, 11);
    EXPECT_EQ(b->flags, 1);
    EXPECT_TRUE(b->wrapped);
    EXPECT_FLOAT_EQ(b->scale, 0.75f);
    // A button that sets nothing still moves its caption by 2 when pressed, is visible and is
    // drawn at full scale.
    const TUIMyButton* d = Find<TUIMyButton>("d");
    EXPECT_EQ(d->downTextOffset, 2);
    EXPECT_TRUE(d->visible);
    EXPECT_FLOAT_EQ(d->scale, 1.0f);
}

TEST_F(UIInfoHolderTest, AButtonStyleAlwaysGivesSomeValuesAndOnlyFillsOthers) {
    // The style "btn" sets some values and leaves others at their defaults, and "styled" gives its
    // own for most of them. What comes out therefore shows, field by field, whether a style
    // overrides, fills a gap, or overrides even with a default.
    Read(mHolder,
         "<style name=\"btn\" type=\"button\" image=\"gui/btn\" normalrect=\"0.0.100.30\" overrect=\"0.30.100.30\""
         " captionoffx=\"3\" font=\"button\" flags=\"2\" vw=\"40\" scale=\"0.9\"/>"
         "<style name=\"bare\" type=\"button\"/>"
         "<style name=\"words\" type=\"text\" w=\"999\"/>"
         "<object name=\"styled\" type=\"button\" style=\"btn\" image=\"own\" font=\"own\" downtextoff=\"5\""
         " captionoffx=\"7\" captionoffy=\"7\" states=\"2\" checkbox=\"1\" vw=\"12\" minalpha=\"0.5\" wrapped=\"1\"/>"
         "<object name=\"kept\" type=\"button\" style=\"bare\" image=\"own\" font=\"own\" normalrect=\"1.1.5.5\""
         " captionoffx=\"7\"/>"
         "<object name=\"wrong\" type=\"button\" style=\"words\" downtextoff=\"5\"/>");
    const TUIMyButton* styled = Find<TUIMyButton>("styled");
    EXPECT_EQ(styled->image, "gui/btn");
    EXPECT_EQ(styled->font, "button");
    // The style does not name this offset, yet its default of 2 replaces the object's 5. The
    // checkbox, minimum alpha and wrapped flag below are reset in the same way.
    EXPECT_EQ(styled->downTextOffset, 2);
    EXPECT_EQ(styled->normalRect, (TUIRect{0, 0, 100, 30}));
    EXPECT_EQ(styled->overRect, (TUIRect{0, 30, 100, 30}));
    EXPECT_EQ(styled->states, 4);
    EXPECT_EQ(styled->captionOffsetX, 3);
    // The horizontal offset was taken from the style, but the vertical one is 0 there and leaves
    // the object's 7. An offset of 0 therefore can't be forced through a style.
    EXPECT_EQ(styled->captionOffsetY, 7);
    EXPECT_FALSE(styled->checkbox);
    EXPECT_FLOAT_EQ(styled->minAlpha, 0.0f);
    EXPECT_FALSE(styled->wrapped);
    EXPECT_EQ(styled->flags, 2);
    // Filled only when the object has none: its own 12 stands against the style's 40.
    EXPECT_EQ(styled->vw, 12);
    EXPECT_FLOAT_EQ(styled->scale, 0.9f);

    const TUIMyButton* kept = Find<TUIMyButton>("kept");
    EXPECT_EQ(kept->image, "own");
    EXPECT_EQ(kept->font, "own");
    EXPECT_EQ(kept->normalRect, (TUIRect{1, 1, 5, 5}));
    EXPECT_EQ(kept->captionOffsetX, 7);
    // The object's normal rectangle alone would make four states. The style's count replaces that
    // even though its empty rectangles do not replace the object's.
    EXPECT_EQ(kept->states, 3);  // the bare style's

    const TUIMyButton* wrong = Find<TUIMyButton>("wrong");
    // A text style on a button is refused as a whole, so not even the common width of 999 is
    // taken. The refusal is written to the log, and the two blanks in the message are part of what
    // is searched for.
    EXPECT_EQ(wrong->downTextOffset, 5);
    EXPECT_EQ(wrong->w, 0);
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("TUIMyButton  wrong style conversion"),
              std::string::npos);
}

TEST_F(UIInfoHolderTest, AnImageReadsItsAttributesWithFractionsForItsDrawPoints) {
    Read(mHolder,
         "<object name=\"i\" type=\"image\" image=\"a\" imagechecked=\"b\" image2=\"c\" drawmode=\"2\" dofinger=\"1\""
         " cursorover=\"hand\" a=\"0.5\" needcache=\"1\" checkedx=\"3\" checkedy=\"4\" checked=\"1\" draw2=\"1\""
         " draw2x=\"0.25\" draw2y=\"10\" draw1x=\"0.5\" draw1y=\"0.5\" vr=\"1.2.3.4\"/>"
         "<object name=\"d\" type=\"image\"/>");
    const TUIMyImage* i = Find<TUIMyImage>("i");
    EXPECT_EQ(i->image, "a");
    EXPECT_EQ(i->imageChecked, "b");
    EXPECT_EQ(i->image2, "c");
    EXPECT_EQ(i->drawMode, 2);
    EXPECT_TRUE(i->doFinger);
    EXPECT_EQ(i->cursorOver, "hand");
    EXPECT_FLOAT_EQ(i->alpha, 0.5f);
    EXPECT_TRUE(i->needCache);
    EXPECT_EQ(i->checkedX, 3);
    EXPECT_EQ(i->checkedY, 4);
    EXPECT_TRUE(i->checked);
    EXPECT_TRUE(i->draw2);
    // A quarter of 1366 is 341.5, rounded up to 342, while the vertical 10 has no fraction and
    // stays in pixels. Both draw points follow the same rule as a box's position.
    EXPECT_EQ(i->draw2X, 342);
    EXPECT_EQ(i->draw2Y, 10);
    EXPECT_EQ(i->draw1X, 683);
    EXPECT_EQ(i->draw1Y, 384);
    EXPECT_EQ(i->viewRect, (TUIRect{1, 2, 3, 4}));
    const TUIMyImage* d = Find<TUIMyImage>("d");
    EXPECT_EQ(d->cursorOver, "handspot");
    EXPECT_FLOAT_EQ(d->alpha, 1.0f);
}

TEST_F(UIInfoHolderTest, ASliderStyleTakesOverTheSliderValuesAndNothingElse) {
    // The slider's values are taken from a slider style as a group, but its width, colour and
    // alignment are written there to prove that the common values are not passed on.
    Read(mHolder,
         "<style name=\"sl\" type=\"slider\" tumb=\"gui/thumb\" xoffset=\"3\" tumbw=\"20\" w=\"200\" color=\"255.0.0.255\""
         " halign=\"0\"/>"
         "<style name=\"plain\" w=\"200\"/>"
         "<object name=\"styled\" type=\"slider\" style=\"sl\" image=\"own\" tumb=\"own\" yoffset=\"4\" value=\"0.5\""
         " soundmousedown=\"x\"/>"
         "<object name=\"other\" type=\"slider\" style=\"plain\" yoffset=\"4\"/>");
    const TUIBaseSlider* styled = Find<TUIBaseSlider>("styled");
    EXPECT_EQ(styled->slider.image, "own");
    EXPECT_EQ(styled->slider.thumb, "gui/thumb");
    // The style leaves this offset at 0, and that 0 replaces the object's 4; the value falls from
    // 0.5 to 0 likewise. The image above is different: the style has none, so the object's stays.
    EXPECT_EQ(styled->slider.yOffset, 0);
    EXPECT_EQ(styled->slider.xOffset, 3);
    EXPECT_EQ(styled->slider.thumbW, 20);
    EXPECT_FLOAT_EQ(styled->slider.value, 0.0f);
    EXPECT_EQ(styled->w, 0);
    EXPECT_EQ(styled->halign, -1);
    EXPECT_TRUE(SameColor(styled->color, 0, 0, 0, 0));
    EXPECT_EQ(styled->soundMouseDown, "x");
    // A style without a type is no slider style, so neither the slider values nor the width of 200
    // reach this one.
    EXPECT_EQ(Find<TUIBaseSlider>("other")->slider.yOffset, 4);
    EXPECT_EQ(Find<TUIBaseSlider>("other")->w, 0);
}

// ---- texts, edits, windows --------------------------------------------------------------

TEST_F(UIInfoHolderTest, TextBoxesAndTheirStyles) {
    // One style is of the text type and one is plain, and both are applied to several kinds of
    // text box. The plain one can pass on only the common values, here the colour and the finger
    // flag.
    Read(mHolder,
         "<style name=\"ts\" type=\"text\" font=\"header\" flags=\"5\" wrapped=\"0\" overcolor=\"0.255.0.255\"/>"
         "<style name=\"plain\" dofinger=\"1\" color=\"255.0.0.255\"/>"
         "<object name=\"t\" type=\"text\" text=\"Hello\" font=\"small\" flags=\"2\" dofinger=\"1\" style=\"ts\"/>"
         "<object name=\"t0\" type=\"text\" style=\"ts\"/>"
         "<object name=\"img\" type=\"imagetext\" color=\"0.0.255.255\" wrapped=\"1\"/>"
         "<object name=\"imgts\" type=\"imagetext\" color=\"0.0.255.255\" wrapped=\"1\" style=\"ts\"/>"
         "<object name=\"imgplain\" type=\"imagetext\" wrapped=\"1\" selectedcolor=\"1.1.1.1\" style=\"plain\"/>"
         "<object name=\"e\" type=\"edit\" color=\"255.255.255.255\" backcolor=\"1.2.3.4\" style=\"plain\""
         " drawoutline=\"0\" hilitecolor=\"0.0.255.255\"/>");
    const TUIText* t = Find<TUIText>("t");
    EXPECT_EQ(t->text, "Hello");
    EXPECT_EQ(t->font, "header");
    // The font was replaced by the style's, but flags are only filled in: 2 stays against the
    // style's 5, and the next box, which has none, receives the 5.
    EXPECT_EQ(t->flags, 2);
    EXPECT_TRUE(t->doFinger);  // a style never clears it
    EXPECT_EQ(Find<TUIText>("t0")->flags, 5);

    const TUIImageText* img = Find<TUIImageText>("img");
    EXPECT_TRUE(img->wrapped);
    // Hover and selected colours that nobody gave fall back to the text's own colour, so such a
    // text looks the same in every state.
    EXPECT_TRUE(SameColor(img->overColor, 0, 0, 1, 1));
    EXPECT_TRUE(SameColor(img->selectedColor, 0, 0, 1, 1));
    const TUIImageText* imgts = Find<TUIImageText>("imgts");
    EXPECT_FALSE(imgts->wrapped);
    EXPECT_TRUE(SameColor(imgts->overColor, 0, 1, 0, 1));
    EXPECT_TRUE(SameColor(imgts->selectedColor, 0, 0, 1, 1));  // the style's own colour is all zeros
    const TUIImageText* imgplain = Find<TUIImageText>("imgplain");
    EXPECT_TRUE(imgplain->wrapped);  // not a text style: nothing of these three
    EXPECT_TRUE(imgplain->doFinger);
    EXPECT_TRUE(SameColor(imgplain->color, 1, 0, 0, 1));
    EXPECT_FLOAT_EQ(imgplain->selectedColor.r, 1.0f / 255.0f);

    const TUIEdit* e = Find<TUIEdit>("e");
    EXPECT_TRUE(SameColor(e->color, 1, 0, 0, 1));
    // The edit keeps its written white as the text colour, while the style's red replaces only the
    // common colour. The two start from the same attribute and differ once a style has a colour.
    EXPECT_TRUE(SameColor(e->textColor, 1, 1, 1, 1));
    EXPECT_FLOAT_EQ(e->backColor.g, 2.0f / 255.0f);
    EXPECT_TRUE(SameColor(e->outlineColor, 0, 0, 0, 0));
    EXPECT_TRUE(SameColor(e->hiliteColor, 0, 0, 1, 1));
    EXPECT_FALSE(e->drawOutline);
    EXPECT_TRUE(Find<TUIEdit>("e")->doFinger);
}

TEST_F(UIInfoHolderTest, WindowAndFlyWindowBoxes) {
    // The three windows differ in which positions they give: the first only a plain place, the
    // second a flight path without a place, the third a place without a path.
    Read(mHolder,
         "<object name=\"w\" type=\"window\" image=\"bg\" fade=\"1\" alphatime=\"0.5\" x=\"683\" y=\"384\"/>"
         "<object name=\"f\" type=\"flywindow\" x1=\"0.5\" y1=\"-300\" x2=\"683\" y2=\"1000\" time=\"1\" stay=\"-1\""
         " flyoutsound=\"\"/>"
         "<object name=\"g\" type=\"flywindow\" x=\"0.5\" y=\"200\"/>");
    const TUIClassicWindow* w = Find<TUIClassicWindow>("w");
    EXPECT_EQ(w->image, "bg");
    EXPECT_TRUE(w->fade);
    EXPECT_FLOAT_EQ(w->alphaTime, 0.5f);
    const TUIFlyWindow* f = Find<TUIFlyWindow>("f");
    EXPECT_EQ(f->startX, 683);
    EXPECT_EQ(f->startY, -300);
    EXPECT_EQ(f->endX, 683);
    EXPECT_EQ(f->endY, 1000);
    // With neither x nor y written the target is -1, which tells "no target" apart from a target
    // at 0, while the plain position stays 0. When they are written, as in the last window, target
    // and position receive the same number.
    EXPECT_EQ(f->targetX, -1);
    EXPECT_EQ(f->targetY, -1);
    EXPECT_EQ(f->x, 0);
    EXPECT_FLOAT_EQ(f->time, 1.0f);
    EXPECT_FLOAT_EQ(f->stay, -1.0f);
    EXPECT_EQ(f->flyInSound, "flywindow");
    // An attribute that is present but empty gives an empty sound name, whereas the entry sound,
    // which was left out, has its default.
    EXPECT_EQ(f->flyOutSound, "");
    const TUIFlyWindow* g = Find<TUIFlyWindow>("g");
    EXPECT_EQ(g->targetX, 683);
    EXPECT_EQ(g->x, 683);
    EXPECT_EQ(g->targetY, 200);
    EXPECT_EQ(g->y, 200);
}

}  // namespace
