/*
 * Steps through the children with one timer that two phases share: in kShowing it measures how
 * long the child at mIndex stays visible, in kGap the pause before the next. Start resets the pass
 * count and enters the first kShowing; Update then swaps the phases until mCount passes are done
 * and the phase falls back to kIdle.
 */
#include "scene/objects/show_sequence_object.h"

#include "scene/objects/cadr_items_object.h"
#include "scene/objects/object_attributes.h"

TShowSequenceObject::~TShowSequenceObject() = default;

void TShowSequenceObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TShowSequenceObject> kAttributes[] = {
        {"showtime", "", 1.0f, &TShowSequenceObject::mShowTime},
        {"delaytime", "", 0.5f, &TShowSequenceObject::mDelayTime},
        {"count", "", 1, &TShowSequenceObject::mCount},
        {"active", "", false, &TShowSequenceObject::mStartActive},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Runs after the attributes are read, since Start uses mShowTime. With mChildren still empty
    // it plays no sound, and AfterLoad does the showing.
    if (mStartActive) Start();
}

void TShowSequenceObject::AfterLoad() {
    if (mPhase == kShowing) ShowOnlyChildOf(*this, mIndex);
}

void TShowSequenceObject::Start() {
    if (mLocked) return;
    mCyclesDone = 0;
    StartFirstChild();
}

void TShowSequenceObject::StartFirstChild() {
    mIndex = 0;
    mPhase = kShowing;
    mPhaseTimer.StartUnit(mShowTime);
    ShowOnlyChild(0);
}

void TShowSequenceObject::ShowOnlyChild(int32_t index) {
    // Past either end, as with -1 for the gap, no sound plays.
    if (index >= 0 && index < static_cast<int32_t>(mChildren.size())) {
        for (const std::string& sound : mActiveSounds) PlayRootSound(sound);
    }
    ShowOnlyChildOf(*this, index);
}

bool TShowSequenceObject::Update(float seconds) {
    if (mPhase == kShowing && mPhaseTimer.running && mPhaseTimer.Update(seconds)) {
        ShowOnlyChild(-1);
        mPhaseTimer.StartUnit(mDelayTime);
        mPhase = kGap;
    }
    // A gap entered just now runs by this update's time as well.
    if (mPhase == kGap && mPhaseTimer.running && mPhaseTimer.Update(seconds)) {
        ++mIndex;
        ShowOnlyChild(mIndex);
        // With two children and mCount 2, mIndex reaches 2, mCyclesDone becomes 1 and child 0
        // shows again; the next time mCyclesDone is 2 and the sequence stops.
        if (mIndex >= static_cast<int32_t>(mChildren.size())) {
            ++mCyclesDone;
            mIndex = 0;
            if (mCyclesDone >= mCount && mCount != -1) {
                mPhase = kIdle;
            } else {
                ShowOnlyChild(0);
            }
        }
        if (mPhase != kIdle) {
            mPhase = kShowing;
            mPhaseTimer.StartUnit(mShowTime);
        }
    }
    TObject::Update(seconds);
    return false;
}
