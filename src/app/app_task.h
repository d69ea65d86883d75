#pragma once

#include "core/task.h"

// The application's task: the only place where the window manager is updated, at most
// once per 16 ms, with the time that really passed since the previous update.
class TMyAppTask : public TMyTask {
public:
    static constexpr uint32_t kPeriodMs = 16;

    // Period 16, resync set, catch-up clear, first due 16 ms from now; the time of the
    // first update counts from here.
    TMyAppTask();

    // Updates the window manager with the seconds since the previous run.
    bool Execute() override;

    uint32_t GetLastRun() const { return mLastRun; }
    float GetElapsed() const { return mElapsed; }

private:
    uint32_t mLastRun = 0;
    float mElapsed = 0.0f;
};
