#include "ui/window_manager.h"

#include "core/message_bus.h"

namespace {
TMyWindowManager* gWindowManager = nullptr;
}

void TMyWindowManager::Update(float dt) {
    ++mUpdates;
    mLastDt = dt;
    // The bus is dispatched a second time here, with the task's own elapsed time.
    if (MessageBusExists()) GetMessageBus()->Dispatch(dt);
}

void TMyWindowManager::Draw() {}

void TMyWindowManager::DispatchEvent(const TAppMessage&) {}

void TMyWindowManager::SetPaused(bool) {}

void TMyWindowManager::ReloadTextures() {}

TMyWindowManager* GetWindowManager() {
    if (gWindowManager == nullptr) gWindowManager = new TMyWindowManager();
    return gWindowManager;
}

bool WindowManagerExists() { return gWindowManager != nullptr; }

void DestroyWindowManager() {
    delete gWindowManager;
    gWindowManager = nullptr;
}
