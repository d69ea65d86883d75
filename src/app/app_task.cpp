#include "app/app_task.h"

#include "ui/window_manager.h"

TMyAppTask::TMyAppTask() {
    const uint32_t now = GetTicks();
    SetPeriod(kPeriodMs);
    SetResync(true);
    SetCatchUp(false);
    SetNextDue(Schedulable(now + kPeriodMs));
    // Counting from the creation, not from the start of the tick counter, keeps the
    // start-up time out of the first update.
    mLastRun = now;
}

bool TMyAppTask::Execute() {
    const uint32_t now = GetTicks();
    mElapsed = static_cast<float>(now - mLastRun) / 1000.0f;
    GetWindowManager()->Update(mElapsed);
    mLastRun = now;
    return true;
}
