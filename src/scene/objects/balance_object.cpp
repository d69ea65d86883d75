/*
 * Works out a balance from up to three sliders and an arrow, and shows it on two pan sliders set
 * to opposite values. Refresh finds these parts by name; Recompute adds up their weighted
 * readings; SetBalance divides the sum by the full scale and sets the pans at once or through
 * mPanTween, which Update advances. In mValues, indices 0 to 2 weigh the sliders, 3 the arrow, and
 * 4 is the full scale. The part pointers are null from loading until Refresh, so they are checked
 * before use.
 */
#include "scene/objects/balance_object.h"

#include <cmath>
#include <iterator>

#include "data/buffer.h"
#include "data/saturate.h"
#include "scene/objects/clock_arrow_object.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/objects/slider_object.h"

namespace {
constexpr float kPanSeconds = 0.5f;
constexpr double kRadiansToDegrees = 57.2957763671875;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// How near, in degrees, the arrow must stand to its right angle for event 2.
constexpr double kArrowDegrees = 15.0;
constexpr int32_t kArrowWeight = 3;
constexpr int32_t kFullScale = 4;
}  // namespace

void TBalanceObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    ReadObjectIntList(element, "values", ',', mValues);
    mPanTween = TTween();
    mBallSlide = TPointTween();
    mArmed = false;
    mBalanced = false;
    // The loader made the children anew; Refresh binds them.
    for (TSliderObject*& magnet : mMagnets) magnet = nullptr;
    mArrow = nullptr;
    mLeftPan = nullptr;
    mRightPan = nullptr;
    mBall = nullptr;
}

// An index outside the list reads as 0, so a short "values" list gives parts no weight, and one
// without a full scale turns the calculation off.
int32_t TBalanceObject::Value(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < mValues.size() ? mValues[index] : 0;
}

TObject* TBalanceObject::DirectChild(const std::string& id) const {
    for (const auto& child : mChildren) {
        if (child->GetName() == id) return child.get();
    }
    return nullptr;
}

void TBalanceObject::Refresh() {
    static const char* const kMagnetIds[] = {"magnet1", "magnet2", "magnet3"};
    for (size_t k = 0; k < std::size(mMagnets); ++k) {
        // A child of another class under this name gives null and counts as absent.
        mMagnets[k] = dynamic_cast<TSliderObject*>(DirectChild(kMagnetIds[k]));
    }
    mArrow = dynamic_cast<TLimitedArrowObject*>(DirectChild("magnet4"));
    mLeftPan = dynamic_cast<TSliderObject*>(DirectChild("balance_left"));
    mRightPan = dynamic_cast<TSliderObject*>(DirectChild("balance_right"));
    mBall = DirectChild("ball");
    // Sets the pans without a slide. Event 0 can fire already here if the parts stand in balance.
    Recompute(false);
}

void TBalanceObject::Activate(int32_t, int32_t, int32_t) {
    mArmed = true;
    if (mArrow != nullptr) {
        // The arrow's bounds are in degrees and its angles in radians. The upper bound becomes the
        // right angle that Update tests for event 2.
        mArrow->SetRightAngle(static_cast<float>(mArrow->GetUpperBound() * kDegreesToRadians));
    }
}

void TBalanceObject::OnEffectorFinished(int32_t) { FireEvent(1); }

void TBalanceObject::Recompute(bool animate) {
    // Both divisors first: without a full scale or an arrow's range there is no value.
    if (Value(kFullScale) == 0) return;
    // Each part is cut to a whole number before it is added. An arrow at 30 degrees in a range of
    // 90 with weight 10 gives 6.67, so 6; a slider at 0.5 with weight 5 gives 2.5, so 2; the sum
    // is 8. Four 32-bit terms cannot overflow the 64-bit sum, which is clamped at the end.
    int64_t sum = 0;
    if (mArrow != nullptr) {
        const int64_t range = static_cast<int64_t>(mArrow->GetUpperBound()) - mArrow->GetLowerBound();
        if (range == 0) return;
        const double a = mArrow->GetAngle() * kRadiansToDegrees;
        sum += TruncToInt32((1.0 - a / static_cast<double>(range)) * Value(kArrowWeight));
    }
    for (int32_t k = 0; k < 3; ++k) {
        const TSliderObject* magnet = mMagnets[k];
        if (magnet != nullptr) sum += TruncToInt32(Value(k) * static_cast<double>(magnet->GetValue()));
    }
    SetBalance(ClampToInt32(sum), animate);
}

void TBalanceObject::SetBalance(int32_t balance, bool animate) {
    const int32_t full = Value(kFullScale);
    if (full == 0) return;
    const float d = static_cast<float>(balance) / static_cast<float>(full);
    // With a full scale of 8, a balance of 4 fires event 0 and sets both pans to 0.5. mBalanced
    // stays set when the balance moves away, so passing the middle again does not repeat the
    // event.
    if (balance == full / 2 && !mBalanced) {
        mBalanced = true;
        FireEvent(0);
    }
    if (animate) {
        // Starting from where the right pan stands lets a recalculation during a slide go on
        // without a jump.
        const float from = mRightPan != nullptr ? mRightPan->GetValue() : mPanTween.value;
        mPanTween.Start(from, d, kPanSeconds, true);
    } else {
        SetPans(d);
    }
}

void TBalanceObject::SetPans(float value) {
    if (mRightPan != nullptr) mRightPan->SetValue(value);
    if (mLeftPan != nullptr) mLeftPan->SetValue(1.0f - value);
}

bool TBalanceObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!mPanTween.finished) {
        mPanTween.Update(seconds);
        SetPans(mPanTween.value);
    }
    if (mBallSlide.active) {
        const bool finished = mBallSlide.Update(seconds);
        if (mBall != nullptr) {
            mBall->SetPosition(static_cast<float>(CoordinateOf(mBallSlide.currentX)),
                               static_cast<float>(CoordinateOf(mBallSlide.currentY)), true);
        }
        if (finished) {
            if (mBall != nullptr) mBall->SetVisible(false);
            FireEvent(0);
        }
    }
    if (mArmed && mArrow != nullptr && !mArrow->IsDragging()) {
        const double apart = (static_cast<double>(mArrow->GetAngle()) - mArrow->GetRightAngle()) * kRadiansToDegrees;
        if (std::fabs(apart) < kArrowDegrees) {
            // Disarmed before the event, so it comes once per activation, and an answer that
            // activates the object again leaves it armed. With a right angle of 90 degrees, an
            // arrow released at 80 fires and one at 70 does not.
            mArmed = false;
            FireEvent(2);
        }
    }
    return false;
}

bool TBalanceObject::OnClick(TSceneMouseEvent& event) {
    // Runs before the children get the click, so it uses their readings from before it.
    Recompute(true);
    const bool taken = OfferInOrder(mChildren, [&](TObject& child) {
        // Answering false for a pan keeps the click from it and lets the search go on to the next
        // child.
        if (&child == mLeftPan || &child == mRightPan) return false;
        return child.OnClick(event);
    });
    return taken || TObject::OnClick(event);
}

bool TBalanceObject::OnMouseDown(TSceneMouseEvent& event) {
    Recompute(true);
    return OfferInOrder(mChildren, [&](TObject& child) { return child.OnMouseDown(event); }) ||
           TObject::OnMouseDown(event);
}

bool TBalanceObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    return OfferInOrder(mChildren, [&](TObject& child) { return child.OnMouseMove(event, firstReported); }) ||
           TObject::OnMouseMove(event, firstReported);
}

void TBalanceObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mArmed ? 1 : 0);
    // Saved so that a restored balance does not fire event 0 a second time.
    buffer.WriteByte(mBalanced ? 1 : 0);
    mPanTween.SaveState(buffer);
    mBallSlide.SaveState(buffer);
}

void TBalanceObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mArmed = buffer.ReadByte() != 0;
    mBalanced = buffer.ReadByte() != 0;
    mPanTween.LoadState(buffer);
    mBallSlide.LoadState(buffer);
}
