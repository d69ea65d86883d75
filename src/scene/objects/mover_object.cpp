/*
 * Moves an object along a list of positions, by timed tweens or by jumps. mCurrent is the position
 * it stands on or is leaving and mTarget the one it heads for; NextStep chooses the target and
 * starts the move, and Update carries it out, fires the events on arrival and may start the next
 * step. TTargetObject replaces the list with a small cross around its place, and
 * TFinderMoverObject moves on activation instead of on clicks and keeps a counter text beside
 * itself.
 */
#include "scene/objects/mover_object.h"

#include <algorithm>
#include <cmath>

#include "data/buffer.h"
#include "data/string_utils.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/text_object.h"

namespace {
// The bytes of one stored position.
constexpr size_t kPositionBytes = 8;
}  // namespace

// Mover.

void TMoverObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    mPositions.clear();
    XmlPointList(element, "poss", mPositions);
    mCount = static_cast<int32_t>(mPositions.size());
    // The first position overrides the object's own and becomes the start that TTargetObject
    // measures from. An empty list leaves both as the base load set them.
    if (!mPositions.empty()) {
        mBaseX = static_cast<float>(mPositions[0].x);
        mBaseY = static_cast<float>(mPositions[0].y);
        startScreenX = mPositions[0].x;
        startScreenY = mPositions[0].y;
    }
    std::vector<float> times;
    XmlFloatList(element, "time", times);
    // Needs the positions already read, since their number sets how many times there are.
    SetStepTimes(times);
    const std::string animation = XmlAttrString(element, "animtype", "");
    // A missing "animtype" loops as "looped" does; any other text makes the mover stop at its last
    // position.
    mLoop = animation.empty() || animation == "looped" ? 1 : 0;
    static const TObjectAttr<TMoverObject> kAttributes[] = {
        {"onclick", "", 1, &TMoverObject::mStepOnClick},
        {"continuesteps", "", 0, &TMoverObject::mContinueSteps},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Comes last, because the step it starts uses the positions, times and loop setting read
    // above.
    if (mActive) Activate();
}

// Gives each position a time, the first one filling the gaps: three positions with the single time
// 2 become 2, 2, 2. A zero written out later in the list is filled as well, but a zero in first
// place stays and means a jump.
void TMoverObject::SetStepTimes(const std::vector<float>& times) {
    mStepTimes.assign(std::max(mPositions.size(), times.size()), 0.0f);
    std::copy(times.begin(), times.end(), mStepTimes.begin());
    for (size_t i = 1; i < mStepTimes.size(); ++i) {
        if (mStepTimes[i] == 0.0f) mStepTimes[i] = mStepTimes[0];
    }
}

void TMoverObject::AdvanceTarget() {
    ++mTarget;
    // With four positions, the step after index 3 goes to 0 when looping and stays at 3 otherwise.
    // NextStep returns early on an empty list, so this never yields -1 there.
    if (mTarget >= mCount) mTarget = mLoop != 0 ? 0 : mCount - 1;
}

void TMoverObject::NextStep() {
    // Without positions there is nowhere to go, and no event.
    if (mPositions.empty()) {
        mMoving = 0;
        mActive = false;
        return;
    }
    // The time belongs to the position being left. The bounds check matters after a restore, which
    // replaces the positions but not the times.
    const bool timed = mCurrent >= 0 && static_cast<size_t>(mCurrent) < mStepTimes.size() &&
                       mStepTimes[static_cast<size_t>(mCurrent)] != 0.0f;
    if (timed) {
        AdvanceTarget();
        // The target equals the current position at the end of a list that does not loop, or in a
        // list of one. No tween starts then, and a resting mover stays at rest.
        if (mCurrent != mTarget) {
            const TPoint& from = mPositions[static_cast<size_t>(mCurrent)];
            const TPoint& to = mPositions[static_cast<size_t>(mTarget)];
            mTween.StartSegment(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                                static_cast<float>(to.y), mStepTimes[static_cast<size_t>(mCurrent)], 0.0f, 0, false);
            mMoving = 1;
        }
    } else {
        // A jump arrives at once and fires no event: events come only from a tween's end in
        // Update, so "continuesteps" does not carry on past a jump either.
        mMoving = 0;
        AdvanceTarget();
        mCurrent = mTarget;
        const TPoint& to = mPositions[static_cast<size_t>(mTarget)];
        SetPosition(static_cast<float>(to.x), static_cast<float>(to.y), true);
    }
    // Active now means exactly that a tween is running.
    mActive = mMoving == 1;
}

bool TMoverObject::Update(float seconds) {
    if (mMoving == 1) {
        if (!mTween.Update(seconds)) {
            SetPosition(mTween.currentX, mTween.currentY, true);
        } else {
            // The mover is put to rest before the events fire, so an activation that one of them
            // triggers finds mMoving at 0 and can start a step.
            mCurrent = mTarget;
            mActive = false;
            mMoving = 0;
            const TPoint& at = mPositions[static_cast<size_t>(mTarget)];
            // Lands on the listed position itself, not on the tween's last value.
            SetPosition(static_cast<float>(at.x), static_cast<float>(at.y), true);
            FireEvent(0);
            // Arriving at the last position fires both events, 0 first; in a list of four that is
            // index 3.
            if (mCurrent == mCount - 1) FireEvent(1);
            if (mContinueSteps) NextStep();
        }
    }
    return TObject::Update(seconds);
}

void TMoverObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    // Activated again while a step runs (an active mover is activated when loaded and
    // again when its room is entered), it finishes that step: no position is skipped.
    if (mMoving != 1) NextStep();
}

// The base click plays "sound" after this; the step does not play it a second time.
void TMoverObject::OnCountedClick(int32_t, int32_t, int32_t) {
    if (mStepOnClick) NextStep();
}

void TMoverObject::MoveBy(float dx, float dy) {
    TObject::MoveBy(dx, dy);
    // The path shifts with the object, but in whole pixels: a dx of 2.9 moves the positions by 2,
    // and -2.9 by -2.
    for (TPoint& p : mPositions) {
        p.x += static_cast<int32_t>(dx);
        p.y += static_cast<int32_t>(dy);
    }
}

// RestoreState reads these fields in the same order and widths; a change here needs the same
// change there.
void TMoverObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mCurrent));
    buffer.WriteU32(static_cast<uint32_t>(mTarget));
    buffer.WriteU32(static_cast<uint32_t>(mCount));
    buffer.WriteByte(mMoving == 1 ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(mPositions.size()));
    for (const TPoint& p : mPositions) {
        buffer.WriteU32(static_cast<uint32_t>(p.x));
        buffer.WriteU32(static_cast<uint32_t>(p.y));
    }
    mTween.SaveState(buffer);
}

void TMoverObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const int32_t current = static_cast<int32_t>(buffer.ReadU32());
    const int32_t target = static_cast<int32_t>(buffer.ReadU32());
    // Still has to be read, or every later field would be taken from the wrong place.
    buffer.ReadU32();  // the position count, which the list itself gives
    mMoving = buffer.ReadByte() != 0 ? 1 : 0;
    // No record holds more positions than it has bytes for.
    const uint32_t stored = buffer.ReadU32();
    // A stored count of 1000 with 80 bytes left reads 10 positions.
    const size_t n = std::min<size_t>(stored, buffer.RemainingBytes() / kPositionBytes);
    mPositions.clear();
    for (size_t i = 0; i < n; ++i) {
        TPoint p;
        p.x = static_cast<int32_t>(buffer.ReadU32());
        p.y = static_cast<int32_t>(buffer.ReadU32());
        mPositions.push_back(p);
    }
    mCount = static_cast<int32_t>(mPositions.size());
    // Indices outside the list start the mover over from its first position.
    const auto inside = [&](int32_t i) { return i >= 0 && i < mCount; };
    // Checked against the new list, so mCount has to be set first: index 5 in a list of four
    // becomes 0.
    mCurrent = inside(current) ? current : 0;
    mTarget = inside(target) ? target : 0;
    // Update indexes the list when a move ends, so an empty list must never count as moving.
    if (mCount == 0) mMoving = 0;
    mTween.LoadState(buffer);
    // A step taken mid-way goes on from its restored tween.
    if (mActive && mMoving != 1) NextStep();
}

// Target.

void TTargetObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TMoverObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TTargetObject> kAttributes[] = {
        {"targetradius", "", 25, &TTargetObject::mTargetRadius},
        {"maxradius", "", 45, &TTargetObject::mWiggle},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    const float time = XmlAttrFloat(element, "time", 0.0f);
    const int32_t x = static_cast<int32_t>(GetScreenX());
    const int32_t y = static_cast<int32_t>(GetScreenY());
    const int32_t m = mWiggle;
    // The centre comes back between the arms: with a centre of (100, 200) and 45, it visits x 145
    // and 55, then y 245 and 155, and a looping mover returns from the last arm to the first
    // entry.
    mPositions = {{x, y}, {x + m, y}, {x, y}, {x - m, y}, {x, y}, {x, y + m}, {x, y}, {x, y - m}};
    mCount = static_cast<int32_t>(mPositions.size());
    // Here "time" is one number used for every step, replacing the list the base load made.
    mStepTimes.assign(mPositions.size(), time);
}

bool TTargetObject::IsSolved() const {
    const float dx = static_cast<float>(static_cast<int32_t>(GetScreenX()) - startScreenX);
    const float dy = static_cast<float>(static_cast<int32_t>(GetScreenY()) - startScreenY);
    // The edge counts as solved: with a radius of 25, an offset of (15, 20) is exactly 25 away and
    // passes, while (20, 20) is about 28.3 away and does not.
    return static_cast<float>(mTargetRadius) >= std::sqrt(dx * dx + dy * dy);
}

bool TTargetObject::Update(float seconds) {
    const bool finished = TMoverObject::Update(seconds);
    // Worked out again after each move, so it can turn false again when the object leaves the
    // radius.
    solved = IsSolved();
    return finished;
}

// Finder.

void TFinderMoverObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TMoverObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TFinderMoverObject> kAttributes[] = {
        {"textx", "", 0, &TFinderMoverObject::mTextX},
        {"texty", "", 0, &TFinderMoverObject::mTextY},
        {"count", "", 0, &TFinderMoverObject::mTotal},
        {"curcount", "", 0, &TFinderMoverObject::mFound},
        {"movewhencomplete", "", 1, &TFinderMoverObject::mMoveWhenComplete},
        {"awaytime", "", 1.0, &TFinderMoverObject::mAwayTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Overrides the "onclick" value the base load read, so it must stay after that call.
    mStepOnClick = false;
}

TTextObject* TFinderMoverObject::FirstTextChild() const {
    for (const auto& child : mChildren) {
        // The kind check is what makes the static cast valid.
        if (child->GetObjectType() == kKindText) return static_cast<TTextObject*>(child.get());
    }
    return nullptr;
}

// Looks the text child up afresh and writes the count as found/total, such as "3/10". Without a
// text child it stops before PlaceText, which needs mText to be set.
void TFinderMoverObject::ShowCount() {
    mText = FirstTextChild();
    if (mText == nullptr) return;
    mText->SetText(FormatString("%d/%d", mFound, mTotal));
    PlaceText();
}

void TFinderMoverObject::PlaceText() {
    mText->SetPosition(GetScreenX() + static_cast<float>(mTextX), GetScreenY() + static_cast<float>(mTextY), true);
}

void TFinderMoverObject::OnEnterRoom() {
    TMoverObject::OnEnterRoom();
    ShowCount();
}

bool TFinderMoverObject::Update(float seconds) {
    const bool finished = TMoverObject::Update(seconds);
    // A finder whose children have gone has no text child left to point at.
    TObject* first = mChildren.empty() ? nullptr : mChildren.front().get();
    // Only a text in first place follows the finder from here, whereas ShowCount takes the first
    // text child wherever it stands.
    mText = first != nullptr && first->GetObjectType() == kKindText ? static_cast<TTextObject*>(first) : nullptr;
    if (mText != nullptr) PlaceText();
    // The timer advances only with "movewhencomplete" set and while it runs; the update in which
    // it ends starts the move.
    if (mMoveWhenComplete && mAway.running && mAway.Update(seconds)) Activate();
    return finished;
}

void TFinderMoverObject::SaveState(TBaseBuffer& buffer) {
    // Calls TObject directly, past the mover: the record holds the base state and the found count,
    // but no positions or tween. RestoreState skips the mover in the same way, and the two must
    // stay matched.
    TObject::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mFound));
}

void TFinderMoverObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mFound = static_cast<int32_t>(buffer.ReadU32());
    // The text is rebuilt from the restored count, since the child still shows the old one.
    ShowCount();
}
