/*
 * Moves weights along tracks of points and lets a parent notice when they all stand on the wanted
 * one. A click runs Step on the weight and then on the weights it links to; Step changes the point
 * index at once and starts a tween, which Update plays out on screen. Links are found by name in
 * Refresh, and the parent gathers its weights in AfterLoad; both lists hold plain pointers that
 * own nothing, so they must be rebuilt when the objects change.
 */
#include "scene/objects/conjunct_weight_object.h"

#include <algorithm>

#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"

void TConjunctWeightObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TConjunctWeightObject> kAttributes[] = {
        {"mov_time", "", 0.2f, &TConjunctWeightObject::mMoveTime},
        {"inc", "", true, &TConjunctWeightObject::mForward},
        {"cpos", "", 0, &TConjunctWeightObject::mPoint},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mPoints.clear();
    XmlPointList(element, "ppos", mPoints);
    mLinkedNames.clear();
    XmlAttrSplit(element, "objs", ',', mLinkedNames);
    mLinked.clear();
    mMover = TPointTween();
    const int32_t last = static_cast<int32_t>(mPoints.size()) - 1;
    // Needs the points read above. With four points a cpos of 7 becomes 3; without points, last is
    // -1, which is no valid upper bound for clamp, so the index is set to 0.
    mPoint = last >= 0 ? std::clamp(mPoint, 0, last) : 0;
}

void TConjunctWeightObject::PlaceAt(const TPoint& point) {
    SetPosition(static_cast<float>(point.x), static_cast<float>(point.y), true);
}

void TConjunctWeightObject::LoadTextures() {
    TObject::LoadTextures();
    if (!mPoints.empty()) PlaceAt(mPoints[static_cast<size_t>(mPoint)]);
}

void TConjunctWeightObject::Refresh() {
    mLinked.clear();
    TGameSpace* root = GetRootOwner();
    for (const std::string& name : mLinkedNames) {
        // A name without a match still adds a null, which keeps the list in step with
        // mLinkedNames; StepLinked skips it.
        mLinked.push_back(root != nullptr ? dynamic_cast<TConjunctWeightObject*>(root->FindObject(name)) : nullptr);
    }
}

bool TConjunctWeightObject::HitTestSelf(int32_t x, int32_t y) { return TObject::HitTestSelf(x, y) && !mMover.active; }

bool TConjunctWeightObject::OnClick(TSceneMouseEvent& event) {
    if (!TObject::OnClick(event)) return false;
    Step();
    StepLinked();
    return true;
}

void TConjunctWeightObject::Step() {
    // Two points are the least a track needs: with one, turning at the end would give index -1.
    if (mMover.active || mPoints.size() < 2) return;
    const int32_t last = static_cast<int32_t>(mPoints.size()) - 1;
    int32_t next = 0;
    if (mForward) {
        // The direction flips on the step that leaves an end, not on arrival. On three points,
        // going forward from 0, the indexes run 1, 2, 1, 0, 1.
        next = mPoint < last ? mPoint + 1 : last - 1;
        if (mPoint >= last) mForward = false;
    } else {
        next = mPoint > 0 ? mPoint - 1 : 1;
        if (mPoint <= 0) mForward = true;
    }
    const TPoint from = mPoints[static_cast<size_t>(mPoint)];
    const TPoint to = mPoints[static_cast<size_t>(next)];
    // Taken over before the slide starts, so GetPoint names the goal while the weight is still on
    // its way.
    mPoint = next;
    mMover.StartSegment(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                        static_cast<float>(to.y), mMoveTime, 0.0f, 0, false);
}

void TConjunctWeightObject::StepLinked() {
    for (TConjunctWeightObject* weight : mLinked) {
        // Calls Step and not StepLinked, so two weights that name each other do not set each other
        // off without end.
        if (weight != nullptr && weight != this && !weight->IsSliding()) weight->Step();
    }
}

bool TConjunctWeightObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!mMover.active) return false;
    mMover.Update(seconds);
    // Also runs on the update that finishes the slide, because active was tested before the tween
    // moved; so the last position is applied too.
    SetPosition(mMover.currentX, mMover.currentY, true);
    return false;
}

void TConjunctWeightParentObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TConjunctWeightParentObject> kAttributes[] = {
        {"cor_pos", "", 0, &TConjunctWeightParentObject::mTarget},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mWeights.clear();
}

// Must run before the first Update: with an empty list AllAtPosition is true, and an unlocked
// parent would fire at once.
void TConjunctWeightParentObject::AfterLoad() {
    mWeights.clear();
    for (const auto& child : mChildren) {
        if (auto* weight = dynamic_cast<TConjunctWeightObject*>(child.get())) mWeights.push_back(weight);
    }
}

bool TConjunctWeightParentObject::AllAtPosition() const {
    // The target is not fitted to the tracks; one beyond a weight's last point is never reached.
    return std::all_of(mWeights.begin(), mWeights.end(),
                       [this](const TConjunctWeightObject* w) { return w->GetPoint() == mTarget; });
}

bool TConjunctWeightParentObject::Update(float seconds) {
    TObject::Update(seconds);
    // The lock doubles as the mark that the event has fired, which keeps it from firing again on
    // the next update.
    if (mLocked || !AllAtPosition()) return false;
    FireEvent(0);
    Lock();
    for (TConjunctWeightObject* weight : mWeights) weight->Lock();
    return false;
}
