#include "app/frame_loop.h"

#include <SDL.h>

#include "core/display.h"
#include "app/event_translation.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "core/log.h"
#include "core/message_bus.h"
#include "core/renderer.h"
#include "core/task.h"
#include "game/settings.h"
#include "app/startup_services.h"
#include "audio/sound_manager.h"
#include "gfx/cursors.h"
#include "platform/platform.h"
#include "ui/window_manager.h"

void RunFrame() {
    TFramePacer& pacer = GetFramePacer();
    pacer.BeginPass();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) gAppState.quit = true;
        TAppMessage message;
        if (TranslateSdlEvent(event, message) && !DispatchAppMessage(message)) {
            gAppState.quit = true;
            return;
        }
    }
    if (gAppState.quit) return;

    // The tasks' clock, so that one clock drives the frame's elapsed time and the tasks.
    const Uint32 now = TMyTask::GetTicks();
    if (now != gAppState.lastTick) {
        UpdateFrame(static_cast<float>(static_cast<Uint32>(now - gAppState.lastTick)) / 1000.0f);
    }
    gAppState.lastTick = now;

    TRenderer* renderer = GetRenderer();
    const bool drawn = renderer != nullptr && renderer->IsValid();
    if (drawn) {
        SDL_RenderClear(renderer->GetRenderer());
        DrawFrame();
        SDL_RenderPresent(renderer->GetRenderer());
    }
    // Without a present that waits for the display, an idle game would draw the same frame
    // as fast as a core allows; the pacer watches whether presents do wait.
    pacer.EndPass(!drawn                 ? TFramePacer::TPresent::kNone
                  : renderer->HasVsync() ? TFramePacer::TPresent::kMayWait
                                         : TFramePacer::TPresent::kReturnsAtOnce);
}

bool DispatchAppMessage(const TAppMessage& original) {
    TAppMessage message = original;
    if (GetGameApp() != nullptr) ConvertToLogical(message);

    switch (message.type) {
        case kMsgPointerLeft:
            GetGameCursors()->SetInside(false);
            break;
        case kMsgQuit: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return false;
        }
        case kMsgMotion:
            GetGameCursors()->SetInside(true);
            GetGameCursors()->SetPosition(message.x, message.y);
            break;
        case kMsgFocus:
            gAppState.active = message.param != 0;
            LogPrintf(GetLog(), gAppState.active ? "Got Focus" : "Lost Focus");
            GetSoundManager()->SetPaused(!gAppState.active);
            if (!gAppState.active) {
                GetWindowManager()->SetPaused(true);
                OpenPauseWindow();
            } else {
                ClosePauseWindow();
                GetWindowManager()->SetPaused(false);
            }
            break;
        case kMsgLeftDown:
        case kMsgLeftUp:
            if (!GetGameCursors()->IsDrawnMode()) GetGameCursors()->SetPosition(message.x, message.y);
            break;
        default:
            break;
    }
    GetWindowManager()->DispatchEvent(message);
    return true;
}

void UpdateFrame(float dt) {
    GetSoundManager()->Update(dt);
    GetGameCursors()->Update(dt);
    if (MessageBusExists()) GetMessageBus()->Dispatch(dt);
    GetWindowManager();
    if (GetGameApp() != nullptr) GetGameApp()->Tick();
    KeepDisplayAwake();
}

void DrawFrame() {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || !renderer->IsValid()) return;
    LayOutFrame(renderer->GetRenderer());
    GetWindowManager()->Draw();
    DrawGameCursor();
}

void KeepDisplayAwake() {
    TMySettings* settings = GetSettings();
    PlatformKeepAwake(settings != nullptr && settings->IsFullscreen() && gAppState.active);
}
