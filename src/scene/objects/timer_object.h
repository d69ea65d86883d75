#pragma once
// Invisible objects of a room's logic. TTimerObject clicks itself its delay after it was
// activated, running its after-click actions as a player's click would, while it has
// clicks left; an activation while it runs changes nothing. TActivateCounter counts
// activations down and fires event 0 when the count runs out. TDoubleScoreObject only
// carries a time for a host game.
//
// State records after the base record: the timer's active flag (byte), elapsed time
// (thousandths) and activation count (int32); the counter's count (int32); nothing for
// the double score object.

#include "scene/objects/object.h"

class TTimerObject : public TObject {
public:
    // The base update; while active the time runs, and at the delay the self-click.
    bool Update(float seconds) override;
    // The timer has no image, and does not pass these on to children either.
    void LoadTextures() override {}
    void UnloadTextures() override {}
    void RestoreState(TBaseBuffer& buffer) override;
    // "time" (seconds from activation to the self-click), "maxactive".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;

    float GetElapsed() const { return mElapsed; }

private:
    float mDelay = 0.0f;
    float mElapsed = 0.0f;
    // Kept and saved; nothing counts activations against the limit.
    int32_t mActivations = 0;
    int32_t mActivationLimit = 1;
};

class TActivateCounter : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindActivateCounter; }
    void RestoreState(TBaseBuffer& buffer) override;
    // "count".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Not the base activation (no active flag, no sounds): one count less, and the last
    // one fires event 0 and hands out the first "tools" entry.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;

    int32_t GetCount() const { return mCount; }

private:
    int32_t mCount = 1;
};

class TDoubleScoreObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindDoubleScore; }
    // "time".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    float GetTime() const { return mTime; }

private:
    float mTime = 7.0f;
};
