/*
 * Steps through the children with a timer that is restarted for each child. Activate starts the
 * timer and the count of passes, and Update moves the index on and shows the next child until the
 * passes are used up. The index outlives a stop and is saved, while the count of passes starts
 * again at each activation.
 */
#include "scene/objects/cadr_items_object.h"

#include "data/buffer.h"
#include "scene/objects/object_attributes.h"

void ShowOnlyChildOf(const TObject& parent, int32_t index) {
    const auto& children = parent.GetChildren();
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetVisible(static_cast<int32_t>(i) == index);
}

TCadrItemsObject::~TCadrItemsObject() = default;

void TCadrItemsObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TCadrItemsObject> kAttributes[] = {
        {"speed", "", 0.0f, &TCadrItemsObject::mSpeed},
        {"count", "", 1, &TCadrItemsObject::mCount},
        {"dovisibleonfirstenter", "", true, &TCadrItemsObject::mVisibleOnFirstEnter},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mIndex = 0;
    mFrameTimer.duration = mSpeed;
}

// The index is kept, so the first pass may be short: with four children and index 2 it ends after
// two steps.
void TCadrItemsObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mActive = true;
    mCyclesDone = 0;
    mFrameTimer.StartUnit(mSpeed);
    ShowOnlyChildOf(*this, mIndex);
}

void TCadrItemsObject::Deactivate(int32_t n, int32_t x, int32_t y) {
    TObject::Deactivate(n, x, y);
    mActive = false;
}

bool TCadrItemsObject::Update(float seconds) {
    // While inactive, the base update is skipped as well.
    if (!mActive) return false;
    TObject::Update(seconds);
    // Only a running timer ends: one held at its end waits for the next activation.
    if (!mFrameTimer.running || !mFrameTimer.Update(seconds)) return false;
    ++mIndex;
    if (mIndex >= static_cast<int32_t>(mChildren.size())) {
        ++mCyclesDone;
        mIndex = 0;
        // With three children, a count of 2 and a start at index 0, the sixth step ends here.
        // Returning before ShowOnlyChildOf keeps the last child visible although the index is
        // already 0, where the next activation begins.
        if (mCyclesDone == mCount && mCount != -1) {
            mFrameTimer.SetValue(0.0f);
            mActive = false;
            FireEvent(0);
            return false;
        }
    }
    mFrameTimer.StartUnit(mSpeed);
    ShowOnlyChildOf(*this, mIndex);
    return false;
}

void TCadrItemsObject::OnEnterRoom() {
    if (mActive) {
        Activate(0, 0, 0);
    } else if (mVisibleOnFirstEnter) {
        ShowOnlyChildOf(*this, mIndex);
    }
}

void TCadrItemsObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mIndex));
}

void TCadrItemsObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const int32_t index = static_cast<int32_t>(buffer.ReadU32());
    // An index from outside the children would count past them for ever.
    mIndex = index >= 0 && index < static_cast<int32_t>(mChildren.size()) ? index : 0;
    // The index must be restored first, since activation shows the child it points to.
    if (mActive) Activate(0, 0, 0);
}
