/*
 * Runs a two-pan balance on top of the scene object tree. A click with a tool goes through
 * OnClick, FindPanAt and PutWeight to CarryInto, which makes the weight a child of the pan; a
 * posted message then leads to Rebalance, which sums the pans and starts the beam tween. Update
 * turns the tween's value into positions for the parts and tests for completion once the beam
 * rests. LoadTextures has to run first, since it binds the raw pointers to the parts. Saving
 * relies on the id list that AfterLoad builds, because the record is read back in that list's
 * order.
 */
#include "scene/objects/weight_system_object.h"

#include <algorithm>
#include <cmath>

#include "data/buffer.h"
#include "data/saturate.h"
#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kFullTiltSeconds = 0.3f;
// Loads that differ by less than this from the complete value are that value.
constexpr float kWeightTolerance = 0.0005f;

void PlaceAt(TObject* object, float x, float y) {
    if (object != nullptr) object->SetPosition(x, y, true);
}
}  // namespace

// Pan.

void TWeightPartObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TWeightPartObject> kAttributes[] = {
        {"maxobj", "", 2, &TWeightPartObject::mMaxWeights},
        {"platex", "", 0, &TWeightPartObject::mPlateX},
        {"platey", "", 0, &TWeightPartObject::mPlateY},
        {"platew", "", 0, &TWeightPartObject::mPlateWidth},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Kept apart because SetToolHits overwrites boundsOnly on each click and needs the room file's
    // value to return to.
    mBoundsOnlyLoaded = boundsOnly;
    // The cover belongs to the object tree, not to the pan; the scale's LoadTextures sets it
    // again.
    mCover = nullptr;
}

// Reuses the children's startScreenX and startScreenY as offsets within the pan, which
// PlaceWeights then turns into positions. With a plate at x 20, 100 wide, and weights 30 and 40
// wide, the row starts at (100 - 70) / 2 + 20 = 35 and the second weight stands at 65. A row wider
// than the plate sticks out equally on both sides.
void TWeightPartObject::LayoutWeights() {
    int64_t widths = 0;
    for (const auto& child : mChildren) widths += child->GetWidth();
    int32_t x = ClampCoordinate(static_cast<int64_t>((static_cast<double>(mPlateWidth) - widths) * 0.5) + mPlateX);
    for (const auto& child : mChildren) {
        child->startScreenX = x;
        child->startScreenY = ClampCoordinate(static_cast<int64_t>(mPlateY) - child->GetHeight());
        x = ClampCoordinate(static_cast<int64_t>(x) + child->GetWidth());
    }
}

void TWeightPartObject::PlaceWeights() {
    const float left = GetScreenX() - static_cast<float>(tcx);
    const float top = GetScreenY();
    for (const auto& child : mChildren) {
        child->SetPosition(left + static_cast<float>(child->startScreenX), top + static_cast<float>(child->startScreenY),
                           false);
    }
}

void TWeightPartObject::SetPosition(float x, float y, bool moveChildren) {
    TObject::SetPosition(x, y, moveChildren);
    // Runs after the base has moved the children, so the plate offsets have the last word on where
    // the weights stand.
    PlaceWeights();
    if (mCover != nullptr) {
        // Brings the cover's tcx, tcy point onto the pan's: with a pan tcx of 50 and a cover tcx
        // of 20 the cover is placed at x + 30.
        mCover->SetPosition(x + static_cast<float>(tcx - mCover->tcx), y + static_cast<float>(tcy - mCover->tcy), true);
    }
}

void TWeightPartObject::Refresh() {
    TObject::Refresh();
    LayoutWeights();
}

bool TWeightPartObject::HitTestSelf(int32_t x, int32_t y) {
    if (!mVisible || mAlpha <= 0.0f) return false;
    const float sx = GetScreenX();
    const float sy = GetScreenY();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return sx <= fx && fx < sx + mWidth && sy <= fy && fy < sy + mHeight;
}

// Unlike HitTestSelf this ignores visibility and alpha, so a hidden pan can still be hit. Children
// are tried from the last to the first.
bool TWeightPartObject::HitTest(int32_t x, int32_t y, bool forClick) {
    mHitChild = nullptr;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->HitTest(x, y, forClick)) {
            mHitChild = (*it)->GetHitChild();
            return true;
        }
    }
    const float sx = GetScreenX();
    const float sy = GetScreenY();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return sx <= fx && fx < sx + mWidth && sy <= fy && fy < sy + mHeight;
}

bool TWeightPartObject::WantsTool(const TTool* tool) const {
    if (TObject::WantsTool(tool)) return true;
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [tool](const std::unique_ptr<TObject>& child) { return child->WantsTool(tool); });
}

void TWeightPartObject::AddChild(TObject* child) {
    if (child == nullptr || child == this || ContainsObject(child)) return;
    TObject::AddChild(child);
    child->SetParent(this);
    // The offsets must be computed before PlaceWeights uses them; the new weight also shifts the
    // others, as the row is centred afresh.
    LayoutWeights();
    PlaceWeights();
}

bool TWeightPartObject::RemoveChild(TObject* child) {
    TObject::RemoveChild(child);
    return true;
}

TFloatRect TWeightPartObject::GetRect() const { return RectOrChildren(*this, TObject::GetRect()); }

// The caller's alpha is dropped, so a pan is drawn at 1.0 whatever its parent passes down.
void TWeightPartObject::Draw(float) { TObject::Draw(1.0f); }

// Recomputes mTotal from zero on each call; GetTotal only returns the result of the latest call.
// Hidden weights add nothing here, though IsFull still counts them.
float TWeightPartObject::SumWeights() {
    mTotal = 0.0f;
    for (const auto& child : mChildren) {
        if (child->IsVisible()) mTotal += child->GetUserValue();
    }
    return mTotal;
}

bool TWeightPartObject::IsFull() const {
    // A limit of 0 or below means no limit; testing that first also keeps a negative value out of
    // the cast to size_t.
    return mMaxWeights > 0 && mChildren.size() >= static_cast<size_t>(mMaxWeights);
}

// Scale.

TWeightSystemObject::TWeightSystemObject() { GetMessageBus()->Subscribe(this, kBalanceMessage); }

// The listener part leaves the bus, when there still is one.
TWeightSystemObject::~TWeightSystemObject() = default;

void TWeightSystemObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TWeightSystemObject> kAttributes[] = {
        {"keeporder", "", false, &TWeightSystemObject::mKeepOrder},
        {"checkcoords", "", true, &TWeightSystemObject::mCheckCoords},
        {"group", "", false, &TWeightSystemObject::mGroup},
        {"maxangle", "", 45, &TWeightSystemObject::mMaxAngle},
        {"maxweightdif", "", 45, &TWeightSystemObject::mMaxWeightDif},
        {"sholder", "", 45, &TWeightSystemObject::mShoulder},
        {"completevalue", "", 0, &TWeightSystemObject::mCompleteValue},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // The room file gives degrees and the beam works in radians: 45 becomes about 0.785. This has
    // to follow the attribute read, which fills in the degrees.
    mMaxAngle = mMaxAngle * kPi / 180.0f;
    mBeam = TTween();
    // Pointers from an earlier load must not outlive the children they named; LoadTextures finds
    // the parts again.
    mArrow = nullptr;
    mLeft = nullptr;
    mRight = nullptr;
    mCover = nullptr;
}

// Binds the parts by id once the base has loaded. Any part may be missing, and a "left" or "right"
// of another class casts to null, so later code checks each pointer before use. The closing
// Rebalance gives the beam a target for weights already in the pans.
void TWeightSystemObject::LoadTextures() {
    TObject::LoadTextures();
    mArrow = FindChildById("arrow");
    mLeft = dynamic_cast<TWeightPartObject*>(FindChildById("left"));
    if (mLeft != nullptr) mLeft->SetCover(FindChildById("coverleft"));
    mRight = dynamic_cast<TWeightPartObject*>(FindChildById("right"));
    if (mRight != nullptr) mRight->SetCover(FindChildById("coverright"));
    mCover = FindChildById("cover");
    Rebalance();
}

void TWeightSystemObject::OnMessage(SharedPtr<TMyMessage> message) {
    if (message && message->GetName() == kBalanceMessage) Rebalance();
}

// Picks a target angle from the two loads and starts the beam from its present value, so a swing
// under way turns without a jump. A negative angle lowers the left pan, a positive one the right.
void TWeightSystemObject::Rebalance() {
    const float left = mLeft != nullptr ? mLeft->SumWeights() : 0.0f;
    const float right = mRight != nullptr ? mRight->SumWeights() : 0.0f;
    const float current = mBeam.value;
    // One loaded pan against an empty one gives full tilt in kFullTiltSeconds, however light the
    // load; a single weight of 1 is enough. The difference formula below serves two loaded pans or
    // two empty ones.
    if (left == 0.0f && right != 0.0f) {
        mBeam.Start(current, mMaxAngle, kFullTiltSeconds, true);
        return;
    }
    if (left != 0.0f && right == 0.0f) {
        mBeam.Start(current, -mMaxAngle, kFullTiltSeconds, true);
        return;
    }
    // Without a largest difference or angle every load hangs level.
    float target = 0.0f;
    if (mMaxWeightDif != 0.0f) {
        // The absolute value keeps the clamp bounds in order even for a negative setting. With a
        // limit of 45 and an angle of 0.785, loads of 10 and 4 give d = 6 and a target of about
        // -0.105; loads of 60 and 4 are cut to d = 45, the full -0.785.
        const float limit = std::fabs(mMaxWeightDif);
        const float d = std::clamp(left - right, -limit, limit);
        target = -d / mMaxWeightDif * mMaxAngle;
    }
    if (target == current) return;
    // The time grows with the way to go, one second for a turn of the whole maximum angle: the
    // -0.105 above, from level, takes about 0.13 seconds. The zero test avoids a division by zero.
    const float seconds = mMaxAngle != 0.0f ? std::fabs(current - target) / std::fabs(mMaxAngle) : 0.0f;
    mBeam.Start(current, target, seconds, true);
}

// Sums the pans afresh, so it also refreshes both totals.
float TWeightSystemObject::TotalWeight() {
    return (mLeft != nullptr ? mLeft->SumWeights() : 0.0f) + (mRight != nullptr ? mRight->SumWeights() : 0.0f);
}

bool TWeightSystemObject::Update(float seconds) {
    mBeam.Update(seconds);
    mAngle = mBeam.value;
    const float x = GetScreenX();
    const float y = GetScreenY();
    if (mArrow != nullptr) PlaceAt(mArrow, x - static_cast<float>(mArrow->tcx), y - static_cast<float>(mArrow->tcy));
    if (mCover != nullptr) PlaceAt(mCover, x - static_cast<float>(mCover->tcx), y - static_cast<float>(mCover->tcy));
    const float a = mBeam.value;
    const float arm = static_cast<float>(mShoulder);
    if (mRight != nullptr) {
        // The pan's tcx, tcy point hangs at the beam's end. At angle 0 with an arm of 45 that is x
        // + 45 here and, half a turn further on, x - 45 for the left pan.
        PlaceAt(mRight, x + arm * std::cos(a) - static_cast<float>(mRight->tcx),
                y + arm * std::sin(a) - static_cast<float>(mRight->tcy));
    }
    if (mLeft != nullptr) {
        PlaceAt(mLeft, x + arm * std::cos(a + kPi) - static_cast<float>(mLeft->tcx),
                y + arm * std::sin(a + kPi) - static_cast<float>(mLeft->tcy));
    }
    // The children update after they have been placed, so they work with this frame's positions.
    TObject::Update(seconds);
    // Waits for the beam to rest, and a complete value of 0 switches the test off. The sum alone
    // counts, not its split: for a value of 10, loads of 7 and 3 solve the scale as 5 and 5 do.
    if (!solved && mBeam.finished && mCompleteValue != 0.0f &&
        std::fabs(TotalWeight() - mCompleteValue) < kWeightTolerance) {
        // Set before the actions run, so later updates do not run them again.
        solved = true;
        AdvanceCounter(toolClickCounter, toolClickLimit);
        TSceneMouseEvent none;
        AfterTool(none);
    }
    return false;
}

bool TWeightSystemObject::HitTest(int32_t x, int32_t y, bool forClick) {
    if (TObject::HitTest(x, y, forClick)) return true;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->HitTest(x, y, forClick)) {
            mHitChild = (*it)->GetHitChild();
            return true;
        }
    }
    return false;
}

bool TWeightSystemObject::AcceptsTools() const {
    if (TObject::AcceptsTools()) return true;
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [](const std::unique_ptr<TObject>& child) { return child->AcceptsTools(); });
}

// Asks the children in their stored order. With keeporder, a child that accepts tools and has none
// applied yet ends the search, so a tool meant for the second child is refused until the first has
// its own.
bool TWeightSystemObject::WantsTool(const TTool* tool) const {
    if (TObject::WantsTool(tool)) return true;
    for (const auto& child : mChildren) {
        if (child->WantsTool(tool)) return true;
        // In order, a part still waiting for its own tool comes first.
        if (mKeepOrder && child->AcceptsTools() && !child->toolApplied) return false;
    }
    return false;
}

TFloatRect TWeightSystemObject::GetRect() const { return RectOrChildren(*this, TObject::GetRect()); }

void TWeightSystemObject::Draw(float) { TObject::Draw(1.0f); }

// With checkcoords off the point is ignored and the first pan among the children is returned,
// wherever the click fell.
TWeightPartObject* TWeightSystemObject::FindPanAt(int32_t x, int32_t y) {
    for (const auto& child : mChildren) {
        auto* pan = dynamic_cast<TWeightPartObject*>(child.get());
        if (pan != nullptr && (!mCheckCoords || pan->HitTestSelf(x, y))) return pan;
    }
    return nullptr;
}

// The refusals come before the sound and the move, so a full pan or an unknown id changes nothing.
// Putting an object into a pan below itself would make a cycle in the tree.
bool TWeightSystemObject::PutWeight(TWeightPartObject& pan, const TTool& tool) {
    TGameSpace* space = GetOwner();
    TObject* weight = space != nullptr ? space->FindObject(tool.GetActiveId()) : nullptr;
    // A tool that names no object, or the scale or the pan itself, has nothing to move.
    if (weight == nullptr || weight == &pan || weight->ContainsObject(&pan)) return false;
    if (pan.IsFull()) return false;
    PlayRootSound(mToolSound);
    CarryInto(pan, *weight);
    // Posted instead of rebalancing directly, because the weight may have come out of another
    // scale's pan, whose load has changed too.
    GetMessageBus()->Post(0.0f, kBalanceMessage);
    return true;
}

// The records are frozen before the tree changes, since they must hold the children as they were
// before the move. RemoveChild must leave the object alive, as the same pointer is added to the
// pan right after it.
void TWeightSystemObject::CarryInto(TWeightPartObject& pan, TObject& weight) {
    TGameSpace* space = GetOwner();
    if (space == nullptr) return;
    pan.FreezeRecordChildren();
    if (TObject* parent = space->FindParent(&weight)) {
        parent->FreezeRecordChildren();
        parent->RemoveChild(&weight);
        pan.AddChild(&weight);
        return;
    }
    // A top-level weight leaves the space's list for the pan.
    space->FreezeRecordObjects();
    if (std::unique_ptr<TObject> taken = space->TakeObject(&weight)) pan.AddChild(taken.release());
}

// Looks the pan up by id instead of using mLeft or mRight, so saving and restoring also work
// before LoadTextures has bound those.
TWeightPartObject* TWeightSystemObject::Pan(const char* id) {
    return dynamic_cast<TWeightPartObject*>(FindChildById(id));
}

// Builds the list that fixes the layout of the saved record: a repeated id keeps its first place,
// so a, b, a becomes a, b. Changing the order or the filtering changes how saved records are read.
void TWeightSystemObject::AfterLoad() {
    TNameList ids;
    CollectToolEntries(ids, false);
    mWeightIds.clear();
    for (const std::string& id : ids) {
        if (std::find(mWeightIds.begin(), mWeightIds.end(), id) == mWeightIds.end()) mWeightIds.push_back(id);
    }
}

void TWeightSystemObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    TWeightPartObject* pans[2] = {Pan("left"), Pan("right")};
    TGameSpace* space = GetOwner();
    for (const std::string& id : mWeightIds) {
        const TObject* weight = space != nullptr ? space->FindObject(id) : nullptr;
        uint8_t held = 0;
        uint32_t place = 0;
        for (uint8_t side = 0; side < 2 && weight != nullptr; ++side) {
            if (pans[side] == nullptr || weight->GetParent() != pans[side]) continue;
            const auto& children = pans[side]->GetChildren();
            held = static_cast<uint8_t>(side + 1);
            place = static_cast<uint32_t>(std::find_if(children.begin(), children.end(),
                                                       [weight](const auto& c) { return c.get() == weight; }) -
                                          children.begin());
        }
        // Written for each id, as 0 and 0 when the weight is in neither pan or not found, so the
        // reader stays in step.
        buffer.WriteByte(held);
        buffer.WriteU32(place);
    }
}

void TWeightSystemObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    struct THeld {
        uint8_t side;
        uint32_t place;
        TObject* weight;
    };
    std::vector<THeld> held;
    TGameSpace* space = GetOwner();
    for (const std::string& id : mWeightIds) {
        // Both values are read before anything is tested; skipping them for a missing weight would
        // shift all that follows.
        const uint8_t side = buffer.ReadByte();
        const uint32_t place = buffer.ReadU32();
        TObject* weight = space != nullptr ? space->FindObject(id) : nullptr;
        // Other side values are dropped here, which keeps the index side - 1 below within the two
        // pans.
        if ((side == 1 || side == 2) && weight != nullptr) held.push_back(THeld{side, place, weight});
    }
    // Each pan takes its weights in their order; a weight that is where it belongs stays.
    std::stable_sort(held.begin(), held.end(), [](const THeld& a, const THeld& b) { return a.place < b.place; });
    TWeightPartObject* pans[2] = {Pan("left"), Pan("right")};
    for (const THeld& h : held) {
        TWeightPartObject* pan = pans[h.side - 1];
        if (pan == nullptr || h.weight->GetParent() == pan || h.weight == pan || h.weight->ContainsObject(pan)) {
            continue;
        }
        CarryInto(*pan, *h.weight);
    }
    // Without bound pans there is nothing to weigh yet, and LoadTextures rebalances when it binds
    // them.
    if (mLeft != nullptr || mRight != nullptr) Rebalance();
}

bool TWeightSystemObject::OnClick(TSceneMouseEvent& event) {
    TTool* tool = event.tool;
    // Must come before HitTest, because it decides whether the pans are hit by rectangle alone.
    if (mLeft != nullptr) mLeft->SetToolHits(tool != nullptr);
    if (mRight != nullptr) mRight->SetToolHits(tool != nullptr);
    if (!HitTest(event.x, event.y, true)) return false;
    if (tool == nullptr) {
        TObject* target = FindChildAt(event.x, event.y, true);
        if (target == nullptr) target = this;
        // Without a tool the click counts for the child under the point, or for the scale itself
        // when there is none.
        if (AdvanceCounter(target->clickCounter, target->clickLimit)) target->AfterClick(event);
    } else if (AcceptsTools()) {
        if (WantsTool(tool) && tool->IsUsable()) {
            TWeightPartObject* pan = FindPanAt(event.x, event.y);
            if (pan == nullptr) return false;
            if (AdvanceCounter(pan->toolClickCounter, pan->toolClickLimit) && !PutWeight(*pan, *tool)) return false;
        } else {
            // An unwanted or unusable tool still uses up the click: the flag is set and the method
            // goes on to return true.
            wrongTool = true;
        }
    }
    // With group set the children get the click as well, the last first, until one takes it.
    if (mGroup) {
        for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
            if ((*it)->OnClick(event)) break;
        }
    }
    return true;
}
