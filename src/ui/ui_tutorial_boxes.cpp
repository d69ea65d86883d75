/*
 * Fills the tutorial's tip, arrow and window records from XML elements. Each type has a table that
 * pairs attribute names with members, and its Load hands that table and itself to
 * ReadUIAttributes. A tip runs the base box's Load first, then its own table, then builds its
 * arrows from the child elements, each of which loads itself through the arrow table.
 */
#include "ui/ui_tutorial_boxes.h"

namespace {

const TUIAttr<TUITutorialArrow> kArrowAttributes[] = {
    {"x", &TUITutorialArrow::x, TUIAxis::kHorizontal},
    {"y", &TUITutorialArrow::y, TUIAxis::kVertical},
    {"cx", &TUITutorialArrow::centerX},
    {"cy", &TUITutorialArrow::centerY},
    {"a", &TUITutorialArrow::angle},
    {"scale", &TUITutorialArrow::scale, TUIAxis::kFactor},
    {"scalemin", &TUITutorialArrow::scaleMin, TUIAxis::kFactor},
    {"scalemax", &TUITutorialArrow::scaleMax, TUIAxis::kFactor},
    {"scaletime", &TUITutorialArrow::scaleTime},
    {"alphamin", &TUITutorialArrow::alphaMin},
    {"alphamax", &TUITutorialArrow::alphaMax},
    {"alphatime", &TUITutorialArrow::alphaTime},
    {"image", &TUITutorialArrow::image},
};

const TUIAttr<TUITutorial> kTutorialAttributes[] = {
    {"statestr", &TUITutorial::stateString},
    {"text1", &TUITutorial::text1},
    {"text2", &TUITutorial::text2},
    {"clicktocontinue", &TUITutorial::clickToContinue},
    {"showskipbtn", &TUITutorial::showSkipButton},
    {"finalize", &TUITutorial::finalize},
    {"hide_fast", &TUITutorial::hideFast},
    {"scale", &TUITutorial::scale, TUIAxis::kFactor},
};

// The first rectangle's size comes from the second's attributes, read twice.
const TUIAttr<TUITutorialWindow> kTutorialWindowAttributes[] = {
    {"x1", &TUITutorialWindow::x1},
    {"y1", &TUITutorialWindow::y1},
    {"w2", &TUITutorialWindow::w1},
    {"h2", &TUITutorialWindow::h1},
    {"x2", &TUITutorialWindow::x2},
    {"y2", &TUITutorialWindow::y2},
    {"w2", &TUITutorialWindow::w2},
    {"h2", &TUITutorialWindow::h2},
    {"font", &TUITutorialWindow::font},
    {"fs1", &TUITutorialWindow::fontSize1},
    {"fs2", &TUITutorialWindow::fontSize2},
};

}  // namespace

void TUITutorialArrow::Load(const TiXmlElement* element) {
    // An absent centre is 0, not the -1 of a record never loaded.
    centerX = 0;
    centerY = 0;
    // Runs after the two resets, so a written "cx" or "cy" replaces the 0.
    ReadUIAttributes(element, *this, kArrowAttributes);
}

void TUITutorial::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kTutorialAttributes);
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "arrow", children);
    // Every arrow starts from a fresh default record, so loading again keeps nothing of the
    // earlier list, and an element without "arrow" children leaves it empty.
    arrows.assign(children.size(), TUITutorialArrow{});
    for (size_t i = 0; i < children.size(); ++i) arrows[i].Load(children[i]);
    // Set after the base Load, so the tip's own kind stands whatever that call stored.
    kind = kUIBoxTutorial;
}

void TUITutorialWindow::Load(const TiXmlElement* element) {
    ReadUIAttributes(element, *this, kTutorialWindowAttributes);
    kind = kUIBoxTutorialWindow;
}
