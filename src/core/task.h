#pragma once
// Periodic tasks on the millisecond tick counter. A task knows when it is next due, runs
// its work and schedules the next run, either re-synchronised to the present or strictly
// periodic with optional catch-up.

#include <cstdint>

class TMyTask {
public:
    using TickSource = uint32_t (*)();
    // The next-due value that means "never".
    static constexpr uint32_t kNever = 0xFFFFFFFFu;
    // A task further behind than this drops its backlog instead of catching up.
    static constexpr int32_t kMaxBacklogMs = 1000;

    // Period 0, both flags clear, due at once.
    TMyTask();
    virtual ~TMyTask() = default;
    TMyTask(const TMyTask&) = delete;
    TMyTask& operator=(const TMyTask&) = delete;

    // The work; the answer tells Run whether catching up may go on.
    virtual bool Execute();
    // Schedules the next run and executes, repeatedly while catching up; answers the last
    // result of Execute.
    virtual bool Run();
    // True once the tick count has reached the next due time; the signed difference keeps
    // the test right across the wrap of the 32-bit counter.
    virtual bool IsDue();

    uint32_t GetNextDue() const { return mNextDue; }
    void SetNextDue(uint32_t ticks) { mNextDue = ticks; }
    uint32_t GetPeriod() const { return mPeriod; }
    void SetPeriod(uint32_t period) { mPeriod = period; }
    bool GetResync() const { return mResync; }
    void SetResync(bool resync) { mResync = resync; }
    bool GetCatchUp() const { return mCatchUp; }
    void SetCatchUp(bool catchUp) { mCatchUp = catchUp; }

    // The tick counter every task reads: SDL_GetTicks unless replaced (tests drive time
    // through it). Null restores SDL_GetTicks.
    static uint32_t GetTicks();
    static void SetTickSource(TickSource source);

protected:
    // A due time computed as now + period may land on the "never" value at the wrap of
    // the counter; it is moved one millisecond on so the task keeps running.
    static uint32_t Schedulable(uint32_t ticks) { return ticks == kNever ? 0u : ticks; }

private:
    uint32_t mNextDue = 0;
    uint32_t mPeriod = 0;
    bool mResync = false;
    bool mCatchUp = false;
};
