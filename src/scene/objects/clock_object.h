#pragma once
// A clock face that owns its hands as children: it passes clicks, pointer moves, presses
// and tools to them, lets at most one hand be held at a time, and fires event 0 when every
// hand is solved (by clicks) or every hand has had its tool (by tools). Solved by clicks,
// it runs its after-click actions and hands out its "tools" entry at the click counter,
// when it has one, and then locks itself. With "keeporder" tools must go to the hands in
// child order. It adds nothing to the base state record.

#include "scene/objects/object.h"

class TClockArrowObject;

class TClockObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindClock; }
    bool OnClick(TSceneMouseEvent& event) override;
    // Held hands first, then the others until one takes the move; the clock's own move
    // handling does not run.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    // Every hand hears the press.
    bool OnMouseDown(TSceneMouseEvent& event) override;
    // "keeporder", "onclick" (clicks go to the hands).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The clock or any hand.
    bool HitTest(int32_t x, int32_t y, bool forClick) override;
    bool AcceptsTools() const override;
    // The first hand that wants the tool decides; with keep order every hand before it that
    // still waits for a tool must want it too.
    bool WantsTool(const TTool* tool) const override;

private:
    // The child as a clock hand (kind 20), else null.
    static TClockArrowObject* AsHand(TObject& child);
    bool AllHandsSolved() const;
    bool ClickHands(TSceneMouseEvent& event);
    bool ApplyToolToHand(TSceneMouseEvent& event);

    bool mPassClicks = true;
    bool mKeepOrder = false;
};
