/*
 * Each update flows from the list into its effects, from an effect's tween into the image's angle
 * and, when the tween ends, out to the message bus and then the listener. An effect only raises
 * its own flag. The list removes flagged effects after the whole pass.
 */
#include "scene/rotation_effect.h"

#include <algorithm>

#include "core/message_bus.h"
#include "gfx/static_image.h"

TRotationEffect::TRotationEffect(const std::string& effectName, float targetAngle, float seconds, StaticImage* image,
                                 TRotationEffectListener* listener)
    : TSimpleObject(effectName), mImage(image), mListener(listener) {
    mAngle.finishAtOnce = true;
    mAngle.Start(image != nullptr ? image->GetAngle() : 0.0f, targetAngle, seconds, true);
}

TRotationEffect::~TRotationEffect() = default;

void TRotationEffect::Update(float seconds) {
    mAngle.Update(seconds);
    // Written before the finished test, so the last update still gives the image the tween's final
    // value.
    if (mImage != nullptr) mImage->SetAngle(mAngle.value);
    if (!mAngle.finished) return;
    finished = true;
    if (!messageName.empty()) GetMessageBus()->Post(0.0f, messageName);
    if (mListener != nullptr) mListener->OnRotationFinished(name);
}

TRotationEffect* RotationEffectList::FindByName(const std::string& name) const {
    for (const auto& effect : mEffects) {
        if (effect->name == name) return effect.get();
    }
    return nullptr;
}

void RotationEffectList::Update(float seconds) {
    // Over a copy of the pointers: a listener told of an end may add an effect, which then
    // first runs in the next update.
    std::vector<TRotationEffect*> running;
    running.reserve(mEffects.size());
    for (const auto& effect : mEffects) running.push_back(effect.get());
    for (TRotationEffect* effect : running) effect->Update(seconds);
    // The survivors keep their order, so among effects sharing a name FindByName still returns the
    // one added first.
    mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                                  [](const std::unique_ptr<TRotationEffect>& effect) { return effect->finished; }),
                   mEffects.end());
}
