#pragma once
// A one-shot countdown in seconds, advanced by its owner's update, that tells its
// listener when it starts and when it runs out.

#include <cstdint>

class TBaseBuffer;

class TTimerListener {
public:
    virtual ~TTimerListener() = default;
    virtual void OnTimerStarted() {}
    virtual void OnTimerExpired() {}
    virtual void OnTimerFinished() {}
};

class TTimer {
public:
    TTimer() = default;
    virtual ~TTimer() = default;

    // Restarts the countdown from 0 and tells the listener it started.
    void Start(float seconds);
    // Adds dt while active; when the elapsed time reaches the duration the timer stops and
    // the listener hears OnTimerExpired, then OnTimerFinished. Answers whether the time is
    // up; an idle timer answers true at once.
    bool Update(float dt);

    // The stored form: the duration in whole milliseconds as a 32-bit integer, then the
    // active flag as one byte. Loading leaves the elapsed time as it was and answers the
    // new active flag.
    bool LoadState(TBaseBuffer& buffer);
    void SaveState(TBaseBuffer& buffer) const;

    // Not owned; may be null. Owners usually set it to themselves.
    void SetListener(TTimerListener* listener) { mListener = listener; }
    TTimerListener* GetListener() const { return mListener; }

    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }
    bool IsActive() const { return mActive; }

private:
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mActive = false;
    TTimerListener* mListener = nullptr;
};
