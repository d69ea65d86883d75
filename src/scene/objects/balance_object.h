#pragma once
// A magnet balance: two pans, the slider children "balance_left" and "balance_right", show
// a balance value against a full-scale value, and four magnets among the children load
// it: the sliders "magnet1" to "magnet3" and the limited arrow "magnet4". The `values`
// list weighs them (entries 0 to 2 the sliders, 3 the arrow) and ends with the full
// scale (entry 4). The value is worked out again only when a click or a press reaches the
// balance, before its children see it, so a magnet being dragged moves no pan until the
// next press. When the value is exactly half the full scale the balance fires event 0,
// once for good. Once activated it fires event 2 as soon as the arrow, not held, stands
// within 15 degrees of the top of its range: once per activation. The end of the bound
// effector is event 1.
//
// The children are bound by Refresh, direct children only; one missing or of another
// class adds nothing and is left alone. Missing entries of `values` are 0, and a full
// scale of 0 or an arrow whose bounds are equal leave the balance as it is. The "ball"
// child slides only when a restored record says so; at the end it hides and event 0 fires.
//
// State record after the base record: armed flag, balanced flag (bytes), the pans' tween,
// the ball's slide.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/tween.h"
#include "scene/objects/transparent_object.h"

class TLimitedArrowObject;
class TSliderObject;

class TBalanceObject : public TTransparentObject {
public:
    static constexpr int32_t kValueCount = 5;

    // Runs the pans' tween, the ball's slide and, while armed, watches the arrow.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindBalance; }
    // Works the value out, then the children in order (the pans left out) until one takes
    // the click; else the base's click.
    bool OnClick(TSceneMouseEvent& event) override;
    // The children in order until one takes the move; else the base's hover.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    // Works the value out, then every child in order until one takes the press; else the
    // base's press.
    bool OnMouseDown(TSceneMouseEvent& event) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "values": the five weights joined by ",".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnEnterRoom() override { TObject::OnEnterRoom(); }
    // Binds the children and sets the pans at once; may fire event 0 straight away.
    void Refresh() override;
    // Arms the balance and makes the top of the arrow's range its right angle.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    // Event 1.
    void OnEffectorFinished(int32_t channel) override;

    // The weighted sum of the magnets, shown on the pans (slid over half a second when
    // animated); nothing when the full scale or the arrow's range is 0.
    void Recompute(bool animate);
    void SetBalance(int32_t balance, bool animate);

    // The entry of `values`, 0 when the list is shorter.
    int32_t Value(int32_t index) const;
    bool IsArmed() const { return mArmed; }
    bool IsBalanced() const { return mBalanced; }
    const TTween& GetPanTween() const { return mPanTween; }
    TPointTween& BallSlide() { return mBallSlide; }
    TSliderObject* GetMagnet(int32_t k) const { return k >= 1 && k <= 3 ? mMagnets[k - 1] : nullptr; }
    TLimitedArrowObject* GetArrow() const { return mArrow; }
    TSliderObject* GetLeftPan() const { return mLeftPan; }
    TSliderObject* GetRightPan() const { return mRightPan; }
    TObject* GetBall() const { return mBall; }

private:
    TObject* DirectChild(const std::string& id) const;
    // Right pan at v, left pan at 1 - v.
    void SetPans(float value);

    TSliderObject* mMagnets[3] = {nullptr, nullptr, nullptr};
    TLimitedArrowObject* mArrow = nullptr;
    TSliderObject* mLeftPan = nullptr;
    TSliderObject* mRightPan = nullptr;
    TObject* mBall = nullptr;
    std::vector<int32_t> mValues;
    TTween mPanTween;
    TPointTween mBallSlide;
    bool mArmed = false;
    bool mBalanced = false;
};
