#pragma once
// A panel of buttons (its children) to be pressed in a given order. Each press locks the
// button pressed; the order `right_seq` (or, with `hasgamestate`, every button once while
// the player's profile holds "true" under that key) fires event 0 and leaves the buttons
// down. Only when the last button goes down in a wrong order does the panel judge it
// wrong: the wrong hint goes to the host's help-text line, `wrongsound` plays, and after
// `unlock_time` seconds (when above 0) every button comes up again and the panel runs
// its after-click actions as if clicked. With no reset time a wrong order stays down
// until an action list unlocks the panel.
//
// Nothing is added to the state record: the buttons' locks come back in their own
// records, the pressed order does not.

#include <string>
#include <vector>

#include "data/timer.h"
#include "scene/objects/object.h"

class TButtonSequenceControlObject : public TObject {
public:
    void Draw(float alpha) override;
    // Runs the reset timer.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindButtonSequenceControl; }
    // The base click, then the buttons in order until one takes it; that one is pressed.
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Unlocks the panel and brings every button up.
    void Unlock() override;
    // Any button under the point, else the panel's own test.
    bool HitTestSelf(int32_t x, int32_t y) override;

    void ResetButtons();
    bool IsSequenceComplete() const;
    bool AllButtonsLocked() const;
    const std::vector<std::string>& GetPressed() const { return mPressed; }
    const TTimer& GetResetTimer() const { return mResetTimer; }

private:
    std::vector<std::string> mRightSequence;
    std::vector<std::string> mPressed;
    std::string mGameStateKey;
    TTimer mResetTimer;
    float mResetDelay = 0.5f;
    std::string mWrongHint;
    std::string mWrongSound;
};
