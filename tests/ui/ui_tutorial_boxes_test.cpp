/*
 * Checks how markup for tutorial tips, the tutorial window, panel boxes and regenerating buttons
 * is read into typed boxes. A test reads one body into the inherited mHolder, finds boxes by name
 * and concrete type, and compares fields with the attributes. Most bodies pair a fully specified
 * object with a bare or partial one, so that defaults are pinned as well as parsing. Coordinates
 * follow a 1366 by 768 screen: 0.5 across becomes 683 and 0.5 down becomes 384, while whole
 * numbers such as 100 stay as written.
 */
#include "ui/ui_tutorial_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/ui_holder_fixture.h"
#include "ui/ui_panel_boxes.h"

namespace {

using UITutorialBoxesTest = UIHolderTest;

TEST_F(UITutorialBoxesTest, TheRemainingTypesChooseTheirKinds) {
    Read(mHolder,
         "<object name=\"a\" type=\"tutorial\"/><object name=\"b\" type=\"tutorialwindow\"/>"
         "<object name=\"c\" type=\"hintbox\"/><object name=\"d\" type=\"backbox\"/>"
         "<object name=\"e\" type=\"taskbox\"/><object name=\"f\" type=\"listbox\"/>"
         "<object name=\"g\" type=\"toolholder\"/><object name=\"h\" type=\"regenerbutton2\"/>"
         "<object name=\"i\" type=\"regenervideobutton2\"/><object name=\"j\" type=\"textselectuser\"/>");
    // In markup order from "a" to "i". The hint, back and task boxes share kind 17, so the kind
    // alone can't tell them apart and the casts below do it.
    const int32_t kinds[] = {11, 10, 17, 17, 17, 4, 5, 6, 0};
    // Ten objects are read and nine boxes expected. The check is an ASSERT because the loop below
    // indexes the holder by position, and a missing box would shift or overrun it.
    ASSERT_EQ(mHolder.GetBoxCount(), std::size(kinds));  // "textselectuser" is not known here
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(mHolder.GetBox(i)->kind, kinds[i]) << i;
    EXPECT_NE(Find<TUIHintBox>("c"), nullptr);
    EXPECT_NE(Find<TUIBackBox>("d"), nullptr);
    EXPECT_NE(Find<TUITaskBox>("e"), nullptr);
    // Both regenerating buttons must also be reachable as TUIMyButton, although their kinds, 6 and
    // 0, differ.
    EXPECT_NE(Find<TUIMyButton>("h"), nullptr);
    EXPECT_NE(Find<TUIMyButton>("i"), nullptr);
}

TEST_F(UITutorialBoxesTest, ATipReadsItsFlagsAndItsArrowsInOrder) {
    Read(mHolder,
         "<object name=\"tip\" type=\"tutorial\" x=\"0.5\" y=\"100\" statestr=\"paint\" text1=\"TipOne\""
         " text2=\"TipTwo\" clicktocontinue=\"0\" showskipbtn=\"0\" finalize=\"1\" hide_fast=\"1\" scale=\"1\">"
         "<arrow x=\"0.25\" y=\"0.5\" cx=\"-1\" cy=\"4\" a=\"90\" scale=\"0.5\" scalemin=\"0.8\" scalemax=\"1.2\""
         " scaletime=\"0.4\" alphamin=\"0.3\" alphamax=\"0.9\" alphatime=\"0.6\" image=\"gui/arrow\"/>"
         "<arrow x=\"300\"/><other/><arrow/></object>"
         "<object name=\"bare\" type=\"tutorial\"/>");
    const TUITutorial* tip = Find<TUITutorial>("tip");
    ASSERT_NE(tip, nullptr);
    // A fraction is taken of the screen's width: 0.5 of 1366 is 683. The y of 100 is a whole
    // number and is kept.
    EXPECT_EQ(tip->x, 683);
    EXPECT_EQ(tip->y, 100);
    EXPECT_EQ(tip->stateString, "paint");
    EXPECT_EQ(tip->text1, "TipOne");
    EXPECT_EQ(tip->text2, "TipTwo");
    EXPECT_FALSE(tip->clickToContinue);
    EXPECT_FALSE(tip->showSkipButton);
    EXPECT_TRUE(tip->finalize);
    EXPECT_TRUE(tip->hideFast);
    EXPECT_TRUE(tip->scale);
    // The unknown "other" element between the arrows is passed over without ending the list, so
    // the arrow after it is still read as the third.
    ASSERT_EQ(tip->arrows.size(), 3u);
    const TUITutorialArrow& first = tip->arrows[0];
    // 0.25 of 1366 is 341.5, which rounds up to 342. The y beside it is 0.5 of 768, exactly 384.
    EXPECT_EQ(first.x, 342);
    EXPECT_EQ(first.y, 384);
    EXPECT_EQ(first.centerX, -1);
    EXPECT_EQ(first.centerY, 4);
    EXPECT_EQ(first.angle, 90);
    EXPECT_FLOAT_EQ(first.scale, 0.5f);
    EXPECT_FLOAT_EQ(first.scaleMin, 0.8f);
    EXPECT_FLOAT_EQ(first.scaleMax, 1.2f);
    EXPECT_FLOAT_EQ(first.scaleTime, 0.4f);
    EXPECT_FLOAT_EQ(first.alphaMin, 0.3f);
    EXPECT_FLOAT_EQ(first.alphaMax, 0.9f);
    EXPECT_FLOAT_EQ(first.alphaTime, 0.6f);
    EXPECT_EQ(first.image, "gui/arrow");
    EXPECT_EQ(tip->arrows[1].x, 300);
    // An arrow without attributes: centre 0, 0 (not -1), and nothing pulses.
    const TUITutorialArrow& bare = tip->arrows[2];
    EXPECT_EQ(bare.x, 0);
    EXPECT_EQ(bare.centerX, 0);
    EXPECT_EQ(bare.centerY, 0);
    // The defaults are not uniform: the scale is 1, the pulse limits are -1 and the two times are
    // 0.2. Code that tests for a pulse has to look at the limits, since the times are set even
    // when no pulse was asked for.
    EXPECT_FLOAT_EQ(bare.scale, 1.0f);
    EXPECT_FLOAT_EQ(bare.scaleMin, -1.0f);
    EXPECT_FLOAT_EQ(bare.alphaMax, -1.0f);
    EXPECT_FLOAT_EQ(bare.scaleTime, 0.2f);
    EXPECT_FLOAT_EQ(bare.alphaTime, 0.2f);

    const TUITutorial* plain = Find<TUITutorial>("bare");
    // With no attributes a tip can be clicked away and shows its skip button, while finalize stays
    // off. The first tip sets the opposite of all three, so a value that was never read would show
    // up there.
    EXPECT_TRUE(plain->clickToContinue);
    EXPECT_TRUE(plain->showSkipButton);
    EXPECT_FALSE(plain->finalize);
    EXPECT_TRUE(plain->arrows.empty());
}

TEST_F(UITutorialBoxesTest, TheTutorialWindowBoxReadsNoBaseAttributes) {
    Read(mHolder,
         "<style name=\"wide\" w=\"500\" ascenter=\"1\"/>"
         "<object name=\"tw\" type=\"tutorialwindow\" style=\"wide\" x=\"40\" color=\"255.0.0.255\" x1=\"10\""
         " y1=\"20\" w2=\"300\" h2=\"60\" x2=\"30\" y2=\"90\" font=\"small\" fs1=\"14\" fs2=\"12\"/>");
    const TUITutorialWindow* tw = Find<TUITutorialWindow>("tw");
    ASSERT_NE(tw, nullptr);
    // The markup gives x 40, a red colour and a style with w 500 and ascenter 1. None of them
    // arrives, and even the style's name stays empty.
    EXPECT_EQ(tw->x, 0);
    EXPECT_EQ(tw->w, 0);
    EXPECT_TRUE(tw->style.empty());
    EXPECT_FALSE(tw->asCenter);
    EXPECT_TRUE(SameColor(tw->color, 0, 0, 0, 0));
    // The markup names no sound, so this is the box's own default, which holds even though the
    // base attributes are skipped.
    EXPECT_EQ(tw->soundMouseEnter, "btnmouseenter");
    EXPECT_EQ(tw->x1, 10);
    EXPECT_EQ(tw->y1, 20);
    // Both rectangles have the size of "w2" and "h2".
    EXPECT_EQ(tw->w1, 300);
    // The markup has no "w1" or "h1". The single pair 300 by 60 fills both rectangles, and only
    // their corners, 10,20 and 30,90, are read separately.
    EXPECT_EQ(tw->h1, 60);
    EXPECT_EQ(tw->x2, 30);
    EXPECT_EQ(tw->y2, 90);
    EXPECT_EQ(tw->w2, 300);
    EXPECT_EQ(tw->h2, 60);
    EXPECT_EQ(tw->font, "small");
    EXPECT_EQ(tw->fontSize1, 14);
    EXPECT_EQ(tw->fontSize2, 12);
}

TEST_F(UITutorialBoxesTest, PanelBoxesReadTheirValuesAfterTheBaseOnes) {
    Read(mHolder,
         "<object name=\"hint\" type=\"hintbox\" x=\"5\" tx=\"7\" ty=\"8\" font=\"small\"/>"
         "<object name=\"back\" type=\"backbox\" image=\"gui/back\" w=\"0.5\"/>"
         "<object name=\"task\" type=\"taskbox\" font=\"header\" id=\"3\"/>"
         "<object name=\"list\" type=\"listbox\" rows=\"4\" cols=\"2\" tx=\"1\" ty=\"2\" time=\"0.5\" font=\"f\"/>"
         "<object name=\"listbare\" type=\"listbox\"/>"
         "<object name=\"tools\" type=\"toolholder\" slotcount=\"6\" offy=\"3\" cellw=\"64\" cellh=\"48\" maxy=\"700\""
         " activebox=\"1.2.3.4\" uptime=\"0.5\" hidetime=\"2\" font=\"small\"/>"
         "<object name=\"toolsbare\" type=\"toolholder\" activebox=\"1.2.3\"/>");
    EXPECT_EQ(Find<TUIHintBox>("hint")->x, 5);
    // "tx" and "ty" are the text's position, kept apart from the box's own x of 5 read just
    // before.
    EXPECT_EQ(Find<TUIHintBox>("hint")->textX, 7);
    EXPECT_EQ(Find<TUIHintBox>("hint")->textY, 8);
    EXPECT_EQ(Find<TUIHintBox>("hint")->font, "small");
    EXPECT_EQ(Find<TUIBackBox>("back")->image, "gui/back");
    // The width takes fractions too: 0.5 of 1366 is 683.
    EXPECT_EQ(Find<TUIBackBox>("back")->w, 683);
    EXPECT_EQ(Find<TUITaskBox>("task")->font, "header");
    EXPECT_EQ(Find<TUITaskBox>("task")->id, 3);
    const TUIListBox* list = Find<TUIListBox>("list");
    EXPECT_EQ(list->rows, 4);
    EXPECT_EQ(list->cols, 2);
    EXPECT_EQ(list->textX, 1);
    EXPECT_EQ(list->textY, 2);
    EXPECT_FLOAT_EQ(list->time, 0.5f);
    EXPECT_EQ(list->font, "f");
    // A list box without "time" gets 1 second's worth, not 0, whereas the full one above keeps its
    // 0.5.
    EXPECT_FLOAT_EQ(Find<TUIListBox>("listbare")->time, 1.0f);
    const TUIToolHolder* tools = Find<TUIToolHolder>("tools");
    EXPECT_EQ(tools->slotCount, 6);
    EXPECT_EQ(tools->offsetY, 3);
    EXPECT_EQ(tools->cellW, 64);
    EXPECT_EQ(tools->cellH, 48);
    EXPECT_EQ(tools->maxY, 700);
    // The four numbers are split at the dots and fill the rectangle in the order the braces give
    // them.
    EXPECT_EQ(tools->activeBox, (TUIRect{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(tools->upTime, 0.5f);
    EXPECT_FLOAT_EQ(tools->hideTime, 2.0f);
    EXPECT_EQ(tools->font, "small");
    const TUIToolHolder* bare = Find<TUIToolHolder>("toolsbare");
    EXPECT_EQ(bare->activeBox, (TUIRect{1, 2, 3, 0}));  // what was read before the missing number stays
    // The defaults 0.25 and 1.5 apply although the same object has an incomplete "activebox": a
    // short rectangle does not stop the other values from being settled.
    EXPECT_FLOAT_EQ(bare->upTime, 0.25f);
    EXPECT_FLOAT_EQ(bare->hideTime, 1.5f);
}

TEST_F(UITutorialBoxesTest, RegeneratingButtonsAreButtonBoxesWithTheirOwnValues) {
    Read(mHolder,
         "<style name=\"btn\" type=\"button\" image=\"gui/btn\" downtextoff=\"4\"/>"
         "<object name=\"r\" type=\"regenerbutton2\" style=\"btn\" text=\"Hint\" offx=\"3\" offy=\"-2\"/>"
         "<object name=\"r7\" type=\"regenerbutton2\" time1=\"7\"/>"
         "<object name=\"v\" type=\"regenervideobutton2\" image=\"gui/v\" fill=\"gui/fill\" top=\"gui/top\""
         " back=\"gui/back\" over2=\"gui/over2\" over=\"gui/over\" blocked=\"gui/blocked\" over2x=\"0.5\""
         " over2y=\"0.5\" overx=\"4\" overy=\"5\" topx=\"6\" topy=\"7\" backx=\"8\" backy=\"9\" blockedx=\"10\""
         " blockedy=\"11\" fillalpha=\"0.5\"/>"
         "<object name=\"vbare\" type=\"regenervideobutton2\" backx=\"0.5\"/>");
    const auto* r = Find<TUIRegenerateButton2Info>("r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->image, "gui/btn");  // the button's style rule
    EXPECT_EQ(r->downTextOffset, 4);
    EXPECT_EQ(r->text, "Hint");
    EXPECT_EQ(r->offsetX, 3);
    EXPECT_EQ(r->offsetY, -2);
    // Without either time attribute the two times are 5 and 30.
    EXPECT_FLOAT_EQ(r->time1, 5.0f);
    EXPECT_FLOAT_EQ(r->time2, 30.0f);
    EXPECT_FLOAT_EQ(Find<TUIRegenerateButton2Info>("r7")->time1, 7.0f);
    // Giving only "time1" makes the second time follow it: 7 and 7, not 7 and the 30 of the bare
    // case. Markup that wants a longer second time has to say so.
    EXPECT_FLOAT_EQ(Find<TUIRegenerateButton2Info>("r7")->time2, 7.0f);

    const auto* v = Find<TRegenerateVideoButton2Info>("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->image, "gui/v");
    EXPECT_EQ(v->fill, "gui/fill");
    EXPECT_EQ(v->top, "gui/top");
    EXPECT_EQ(v->back, "gui/back");
    EXPECT_EQ(v->over2, "gui/over2");
    EXPECT_EQ(v->over, "gui/over");
    EXPECT_EQ(v->blocked, "gui/blocked");
    // The second over picture's position accepts fractions, 0.5 by 0.5 becoming 683 by 384. The
    // "backx" of the bare button below has the same 0.5 and does not.
    EXPECT_EQ(v->over2X, 683);
    EXPECT_EQ(v->over2Y, 384);
    EXPECT_EQ(v->overX, 4);
    EXPECT_EQ(v->overY, 5);
    EXPECT_EQ(v->topX, 6);
    EXPECT_EQ(v->topY, 7);
    EXPECT_EQ(v->backX, 8);
    EXPECT_EQ(v->backY, 9);
    EXPECT_EQ(v->blockedX, 10);
    EXPECT_EQ(v->blockedY, 11);
    EXPECT_FLOAT_EQ(v->fillAlpha, 0.5f);
    const auto* vbare = Find<TRegenerateVideoButton2Info>("vbare");
    // A missing "fillalpha" means fully opaque, not invisible.
    EXPECT_FLOAT_EQ(vbare->fillAlpha, 1.0f);
    EXPECT_EQ(vbare->backX, 0);  // a plain integer: no fraction of the width
    EXPECT_TRUE(vbare->fill.empty());
}

}  // namespace
