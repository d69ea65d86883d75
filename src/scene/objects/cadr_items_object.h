#pragma once
// A frame animation made of child objects: one child is visible at a time, the next one
// after every "speed" seconds, and after "count" passes over all of them (-1: never) the
// object stops, leaving the child shown last visible, and fires event 0. It runs only
// while active; activation starts the passes again from the child shown now.
//
// State after the base record: the current child index (int32). A restored active object
// starts its passes again.

#include <cstdint>
#include <string>

#include "gfx/tween.h"
#include "scene/objects/object.h"

// Makes exactly the child at the index visible; an index outside the children hides all.
void ShowOnlyChildOf(const TObject& parent, int32_t index);

class TCadrItemsObject : public TObject {
public:
    ~TCadrItemsObject() override;

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindCadrItems; }
    void RestoreState(TBaseBuffer& buffer) override;
    // "speed" (seconds per child), "count", "dovisibleonfirstenter".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Active: the passes start; otherwise the current child shows when the file asks.
    void OnEnterRoom() override;
    using TObject::Activate;
    using TObject::Deactivate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void Deactivate(int32_t n, int32_t x, int32_t y) override;

    int32_t GetIndex() const { return mIndex; }
    int32_t GetCyclesDone() const { return mCyclesDone; }

private:
    float mSpeed = 0.0f;
    TTween mFrameTimer;
    int32_t mCount = 1;
    int32_t mIndex = 0;
    int32_t mCyclesDone = 0;
    bool mVisibleOnFirstEnter = true;
};
