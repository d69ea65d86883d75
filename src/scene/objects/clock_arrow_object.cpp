/*
 * Lets the player pick up a clock hand, turn it with the pointer and drop it, solving it when it
 * is dropped close to its right angle. The first click records the grab through StartDrag, moves
 * turn the hand relative to that grab, and the second click lets go and checks the angle. The drag
 * variant turns on drag events instead of plain moves, and the limited variant keeps the angle
 * between two bounds. Angles are held in radians, while pointer angles and bounds are in degrees.
 */
#include "scene/objects/clock_arrow_object.h"

#include <cmath>
#include <cstdlib>

#include "data/buffer.h"
#include "data/saturate.h"
#include "scene/executer.h"
#include "scene/object_listener.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr double kRadiansToDegrees = 57.2957763671875;
// How far from its right angle a hand may be let go and still snap.
constexpr double kSnapDegrees = 15.0;
}  // namespace

// Clock hand.

void TClockArrowObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    if (element->Attribute("rightangle") != nullptr) {
        mRightAngle = XmlAttrFloat(element, "rightangle", 0.0f) * kDegreesToRadians;
    } else {
        const float rx = XmlAttrFloat(element, "rx", 0.0f);
        const float ry = XmlAttrFloat(element, "ry", 0.0f);
        const double px = static_cast<double>(TruncToInt32(GetScreenX())) + tcx;
        const double py = static_cast<double>(TruncToInt32(GetScreenY())) + tcy;
        // Without "rightangle" the target is the direction from the turning centre to (rx, ry): a
        // centre at (100, 100) and a point at (100, 200) give atan2(100, 0), about 1.571. The base
        // must be loaded by then, as it supplies the position and centre.
        mRightAngle = static_cast<float>(std::atan2(ry - py, rx - px));
    }
    mSlideSound = XmlAttrString(element, "slide_sound", "");
}

void TClockArrowObject::Solve() {
    mAngle = mRightAngle;
    // Set before the event fires, so whatever handles the event already sees the hand as solved.
    solved = true;
    FireEvent(0);
}

void TClockArrowObject::StartDrag(int32_t x, int32_t y) {
    mAngleAtGrab = mAngle;
    mGrabX = x;
    mGrabY = y;
    mGrabOffsetX = ClampToInt32(static_cast<int64_t>(x) - tcx - TruncToInt32(GetScreenX()));
    mGrabOffsetY = ClampToInt32(static_cast<int64_t>(y) - tcy - TruncToInt32(GetScreenY()));
}

int32_t TClockArrowObject::PointerDegrees(int32_t x, int32_t y) const {
    const double px = TruncToInt32(GetScreenX());
    const double py = TruncToInt32(GetScreenY());
    const double g = std::atan2(mGrabY - py, mGrabX - px);
    const double h = std::atan2(y - py, x - px);
    // The hand turns by as much as the pointer has swung since the grab, so it does not jump to
    // the pointer: grabbed at 10 degrees, with the pointer going from 30 to 75, it stands at 55.
    // Fractions are cut off, and -30 becomes 330.
    const double d = (mAngleAtGrab - (g - h)) * kRadiansToDegrees;
    if (d < 0.0) return 360 - TruncToInt32(std::fmod(-d, 360.0));
    return TruncToInt32(std::fmod(d, 360.0));
}

void TClockArrowObject::RotateTo(int32_t x, int32_t y) {
    mAngle = static_cast<float>(PointerDegrees(x, y)) * kDegreesToRadians;
}

bool TClockArrowObject::NearRightAngle() const {
    const double apart = std::fmod(std::fabs(static_cast<double>(mAngle) - mRightAngle) * kRadiansToDegrees, 360.0);
    // The shorter way round the circle counts: a hand at 355 degrees with its target at 5 is 350
    // apart one way and 10 the other, so it snaps.
    return std::fmin(apart, 360.0 - apart) <= kSnapDegrees;
}

bool TClockArrowObject::HitTest(int32_t x, int32_t y, bool forClick) {
    // A held hand claims every point, so the pointer may leave its picture without losing it.
    return mDragging || TObject::HitTest(x, y, forClick);
}

bool TClockArrowObject::Turn(TSceneMouseEvent& event, bool& firstReported) {
    KeepManagedSoundPlaying(mSlideSound);
    RotateTo(event.x, event.y);
    firstReported = true;
    return true;
}

bool TClockArrowObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    if (!mDragging) return TObject::OnMouseMove(event, firstReported);
    return Turn(event, firstReported);
}

bool TClockArrowObject::OnClick(TSceneMouseEvent& event) {
    wrongTool = false;
    TTool* tool = event.tool;
    if (mDragging) {
        // The second click lets the hand go.
        if (tool != nullptr) {
            // A tool that does not fit uses up the click but leaves the hand held.
            if (AcceptsTools() && WantsTool(tool)) {
                mDragging = false;
                if (NearRightAngle()) {
                    Solve();
                    AfterTool(event);
                }
            }
            return true;
        }
        // Must be cleared before the HitTest below, which would otherwise answer true for any
        // point.
        mDragging = false;
        if (NearRightAngle()) {
            Solve();
            AfterClick(event);
        }
        return HitTest(event.x, event.y, true);
    }
    // A tool used on a solved hand counts as a hit wherever the event lies; the test for solved
    // further down still keeps the hand from being picked up.
    const bool hit = (tool != nullptr && solved) || HitTest(event.x, event.y, true);
    if (!hit) return false;
    if (mClickExecuter != nullptr && !mClickExecuter->AllowClick(*this, event)) return false;
    if (clickDelayTimer > 0.0f) return false;
    int32_t* counter = &clickCounter;
    int32_t limit = clickLimit;
    if (tool != nullptr) {
        if (!AcceptsTools()) return hit;
        if (!WantsTool(tool)) {
            wrongTool = true;
            return hit;
        }
        // With pocket tools the listener is told and the click ends here, with no count and no
        // pick-up.
        if (!mPocketTools.empty()) {
            if (mListener != nullptr) mListener->OnObjectClicked(this);
            return true;
        }
        counter = &toolClickCounter;
        limit = toolClickLimit;
    }
    // The counter comes first in the condition so that the click is counted even when the hand is
    // solved and stays put.
    if (AdvanceCounter(*counter, limit) && !mDragging && !solved) {
        mDragging = true;
        StartDrag(event.x, event.y);
    }
    return hit;
}

void TClockArrowObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFloat(mAngle);
    buffer.WriteFloat(mRightAngle);
}

void TClockArrowObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    // Same order as SaveState; the stored right angle replaces the one read from the room file.
    mAngle = buffer.ReadFloat();
    mRightAngle = buffer.ReadFloat();
}

// Hand turned by drags.

bool TDragClockArrowObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    // Goes past TClockArrowObject so that a plain move never turns this hand.
    return TObject::OnMouseMove(event, firstReported);
}

bool TDragClockArrowObject::OnMouseDown(TSceneMouseEvent&) {
    // Ends any earlier hold, so a click handled after this press picks the hand up instead of
    // letting it go.
    mDragging = false;
    return false;
}

bool TDragClockArrowObject::OnMouseDrag(TSceneMouseEvent& event) {
    bool firstReported = false;
    // The class is named because this class's own OnMouseMove would skip the turning.
    return TClockArrowObject::OnMouseMove(event, firstReported);
}

// Limited hand.

void TLimitedArrowObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TDragClockArrowObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TLimitedArrowObject> kAttributes[] = {
        {"lbound", "", 0, &TLimitedArrowObject::mLower},
        {"ubound", "", 359, &TLimitedArrowObject::mUpper},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

void TLimitedArrowObject::RotateTo(int32_t x, int32_t y) {
    const int32_t a = PointerDegrees(x, y);
    const int64_t lower = mLower;
    const int64_t upper = mUpper;
    // With lower above upper the range runs through 0: bounds 300 and 60 take in both 330 and 20.
    const bool inside = (lower < upper && lower <= a && a <= upper) ||
                        (upper < lower && ((a >= lower && a < 360) || (a >= 0 && a <= upper)));
    int64_t degrees = a;
    if (!inside) {
        const int64_t current = TruncToInt32(mAngle * kRadiansToDegrees);
        // The bound is chosen by where the hand stands, not the pointer: with bounds 30 and 120, a
        // hand at 100 and a pointer at 200, 70 is not below 20, so it stops at 120. The 64-bit
        // values keep extreme bounds from overflowing the subtraction.
        degrees = current - lower < upper - current ? lower : upper;
    }
    mAngle = static_cast<float>(degrees) * kDegreesToRadians;
}
