#pragma once
// Timed turns of an image. A rotation effect runs the image's angle from where it stands to
// a target over a time and then reports its name; the list that owns a set of them updates
// them over a copy (a listener may add to the list while it is told) and removes each one
// right after the update in which it finished, so every effect reports its end once.
//
// The image and the listener are held, never owned: the object that owns the list owns
// the image too and outlives its effects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/tween.h"

class StaticImage;

// The small named base of the engine's timed helpers; not copyable.
class TSimpleObject {
public:
    TSimpleObject() = default;
    explicit TSimpleObject(const std::string& objectName) : name(objectName) {}
    TSimpleObject(const TSimpleObject&) = delete;
    TSimpleObject& operator=(const TSimpleObject&) = delete;
    virtual ~TSimpleObject() = default;

    virtual void Update(float) {}
    virtual void Hook() {}

    std::string name;
    // Posted on the message bus when the helper ends, unless empty.
    std::string messageName;
    bool finished = false;
};

class TRotationEffectListener {
public:
    virtual ~TRotationEffectListener() = default;
    virtual void OnRotationFinished(const std::string& name) = 0;
};

class TRotationEffect : public TSimpleObject {
public:
    // From the image's angle now to `targetAngle` (radians) over |seconds|; finished in its
    // first update when the two are equal.
    TRotationEffect(const std::string& effectName, float targetAngle, float seconds, StaticImage* image,
                    TRotationEffectListener* listener);
    ~TRotationEffect() override;

    // The image takes the tween's angle; at the end the message is posted and the listener
    // told.
    void Update(float seconds) override;

    const TTween& GetTween() const { return mAngle; }

private:
    StaticImage* mImage = nullptr;
    TTween mAngle;
    TRotationEffectListener* mListener = nullptr;
};

class RotationEffectList {
public:
    // The first effect of exactly that name, else null.
    TRotationEffect* FindByName(const std::string& name) const;
    void Add(std::unique_ptr<TRotationEffect> effect) { mEffects.push_back(std::move(effect)); }
    void Update(float seconds);
    void Clear() { mEffects.clear(); }
    size_t Size() const { return mEffects.size(); }

private:
    std::vector<std::unique_ptr<TRotationEffect>> mEffects;
};
