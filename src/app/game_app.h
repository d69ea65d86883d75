#pragma once
// The application object and the process-wide state of the frame loop.

#include <cstdint>

class TMyAppTask;

struct TAppState {
    bool quit = false;
    uint32_t lastTick = 0;
    bool active = true;
    int32_t rememberedModifiers = 0;
    bool minimised = false;
};

extern TAppState gAppState;

class TGameAppBase {
public:
    TGameAppBase();
    virtual ~TGameAppBase();
    TGameAppBase(const TGameAppBase&) = delete;
    TGameAppBase& operator=(const TGameAppBase&) = delete;

    // Runs the 16 ms application task when it is due; the first call creates it.
    virtual void Tick();
    TMyAppTask* GetTask() const { return mTask; }

private:
    TMyAppTask* mTask = nullptr;
};

class TGameApp : public TGameAppBase {
public:
    TGameApp() = default;
};

TGameApp* GetGameApp();
TGameApp* CreateGameApp();
void DestroyGameApp();
