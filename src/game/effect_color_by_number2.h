#pragma once
// A picture that paints itself, the main menu's decoration ("mainleft.xml",
// "mainright.xml"): every region of a colour-by-number picture fades in with its finished
// colours, one after another in one of five orders; once all are shown it waits, then
// starts again from an empty picture in an order picked at random.
//
//   <colorbynumber x="-300" y="84" name="pictures/tulips.xml"/>
//
// The picture is loaded as fade-in items (TColorByNumber::LoadEffectPicture), which it
// composes into one cached view: a frame copies one texture, and only the region fading in
// is composed again.

#include <cstdint>
#include <vector>

#include "game/color_by_number.h"
#include "gfx/draw_object.h"
#include "gfx/tween.h"

class TiXmlElement;

// The fill orders of StartOrder.
enum : int32_t {
    kFillLastFirst = 0,
    kFillShuffled = 1,
    kFillListOrder = 2,
    kFillCentreOut = 3,
    kFillOutsideIn = 4,
    kFillOrderCount = 5,
};

class EffectColorByNumber2 : public DrawObject {
public:
    static constexpr float kFillTime = 0.1f;
    static constexpr float kFillStep = 0.1f;
    static constexpr float kPause = 2.0f;

    // Idle, with an empty picture: nothing shows until Load and StartOrder.
    EffectColorByNumber2();
    ~EffectColorByNumber2() override;
    EffectColorByNumber2(const EffectColorByNumber2&) = delete;
    EffectColorByNumber2& operator=(const EffectColorByNumber2&) = delete;

    // "x", "y" (integers, 0): where the picture's top-left corner lies; "name": the picture
    // description's path. A name that would leave the asset tree loads nothing.
    void Load(const TiXmlElement* element);
    // Every region hidden again, then faded in one after another, each kFillStep after the
    // one before, in the order (an order outside the table fades none in).
    void StartOrder(int32_t order);
    // Filling, then pausing, then filling again in a random order; always true.
    bool Update(float seconds) override;
    void Draw(float parentAlpha) override;

    // 0 idle, 1 filling, 2 pausing.
    int32_t GetState() const { return mState; }
    // The item indices in the order of the last StartOrder.
    const std::vector<int32_t>& GetFillOrder() const { return mFillOrder; }
    TColorByNumber& GetPicture() { return mPicture; }
    const TColorByNumber& GetPicture() const { return mPicture; }

private:
    float mFillTime = kFillTime;
    float mFillStep = kFillStep;
    float mPause = kPause;
    TTween mPauseTween;
    int32_t mState = 0;
    std::vector<int32_t> mFillOrder;
    TColorByNumber mPicture;
};
