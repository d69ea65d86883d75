#pragma once
// The window manager: window stacks, input routing and screen fades. Until the window
// framework lands it holds no windows; the frame loop already talks to it.

#include "core/app_message.h"

class TMyWindowManager {
public:
    TMyWindowManager() = default;
    virtual ~TMyWindowManager() = default;
    TMyWindowManager(const TMyWindowManager&) = delete;
    TMyWindowManager& operator=(const TMyWindowManager&) = delete;

    void Update(float dt);
    void Draw();
    void DispatchEvent(const TAppMessage& message);
    void SetPaused(bool paused);
    void ReloadTextures();

    // What the manager has seen, for the frame loop's tests.
    int UpdateCount() const { return mUpdates; }
    float LastUpdateTime() const { return mLastDt; }

private:
    int mUpdates = 0;
    float mLastDt = 0.0f;
};

TMyWindowManager* GetWindowManager();
bool WindowManagerExists();
void DestroyWindowManager();
