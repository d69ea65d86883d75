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
#include "platform/window_frame.h"
#include "ui/window_manager.h"

void RunFrame() {
    TFramePacer& pacer = GetFramePacer();
    pacer.BeginPass();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) gAppState.quit = true;
        // The window may have lost its pixels (shown, exposed, resized), or the renderer
        // its targets and with them the kept layer: the next frame is drawn whole.
        if (event.type == SDL_WINDOWEVENT) InvalidateWindowFrame();
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) ReleaseWindowFrame();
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
    bool presented = false;
    if (renderer != nullptr && renderer->IsValid()) {
        // The frame's draws are kept and sent at its end, only what shows; a frame the same
        // as the last one drawn is neither drawn nor presented (window_frame.h).
        BeginWindowFrame(renderer->GetRenderer());
        DrawFrame();
        if (EndWindowFrame()) {
            SDL_RenderPresent(renderer->GetRenderer());
            presented = true;
        }
    }
    // Without a present that waits for the display, an idle game would draw the same frame
    // as fast as a core allows; the pacer watches whether presents do wait. A frame that
    // was the same as the last is not presented, and the pass sleeps.
    pacer.EndPass(!presented             ? TFramePacer::TPresent::kNone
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
