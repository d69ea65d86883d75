#include "core/task.h"

#include <SDL_timer.h>

namespace {
uint32_t SdlTicks() { return SDL_GetTicks(); }

TMyTask::TickSource gTickSource = &SdlTicks;

// How far a is past b, as a signed difference that survives the wrap of the counter.
int32_t TicksPast(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }
}  // namespace

uint32_t TMyTask::GetTicks() { return gTickSource(); }

void TMyTask::SetTickSource(TickSource source) { gTickSource = source != nullptr ? source : &SdlTicks; }

TMyTask::TMyTask() : mNextDue(GetTicks()) {}

bool TMyTask::Execute() { return true; }

bool TMyTask::IsDue() {
    if (mNextDue == kNever) return false;
    return TicksPast(GetTicks(), mNextDue) >= 0;
}

bool TMyTask::Run() {
    const uint32_t now = GetTicks();
    // Far behind (a stall, a debugger): drop the backlog rather than running it all.
    if (TicksPast(now, mNextDue) > kMaxBacklogMs) mNextDue = GetTicks();
    bool result = true;
    do {
        mNextDue = Schedulable(mResync ? now + mPeriod : mNextDue + mPeriod);
        result = Execute();
        // The signed difference: an unsigned test would take a due time just past the
        // wrap for one far behind and run the task billions of times.
    } while (result && mCatchUp && TicksPast(now, mNextDue) > 0);
    return result;
}
