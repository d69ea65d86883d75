/*
 * Turns SDL events into the application messages that the frame loop dispatches, and window pixels
 * into logical ones. TranslateSdlEvent fills a message the caller passes in empty, handing window
 * events to TranslateWindowEvent; an event that leaves the type at kMsgNone is handled here or
 * dropped. Key presses store their modifiers in gAppState, and later key-up, mouse and wheel
 * messages read them from there. Positions leave here in window pixels, so ConvertToLogical has to
 * run once on a message before its x and y are compared with anything on the logical screen.
 */
#include "app/event_translation.h"

#include <SDL.h>

#include "core/display.h"
#include "core/environment.h"
#include "app/game_app.h"
#include "core/global_context.h"
#include "core/log.h"
#include "core/renderer.h"
#include "game/settings.h"
#include "platform/utf.h"
#include "ui/window_manager.h"

namespace {

// Without settings the game counts as windowed, so the window handling below still applies.
bool SettingsFullscreen() {
    TMySettings* settings = GetSettings();
    return settings != nullptr && settings->IsFullscreen();
}

bool RendererIsDirect3D() {
    TRenderer* renderer = GetRenderer();
    return renderer != nullptr && renderer->IsDirect3D();
}

// Exposing, resizing, minimising and restoring act on the window, the log or gAppState and produce
// no message; only leaving, focus changes and closing set a type.
void TranslateWindowEvent(const SDL_WindowEvent& ev, TAppMessage& message) {
    SDL_Window* window = GetAppEnvironment()->GetWindow();
    switch (ev.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            // Acts only after a minimise was noted, so ordinary exposures pass by. Full-screen and
            // Direct3D windows are left alone, and their minimised flag stays set.
            if (gAppState.minimised && !SettingsFullscreen() && !RendererIsDirect3D()) {
                if (window != nullptr) {
                    SDL_RestoreWindow(window);
                    SDL_MaximizeWindow(window);
                }
                gAppState.minimised = false;
                LogPrintf(GetLog(), "SDL_RestoreWindow");
                LogPrintf(GetLog(), "Window %d exposed", ev.windowID);
            }
            break;
        case SDL_WINDOWEVENT_RESIZED:
            if (!SettingsFullscreen()) {
                LogPrintf(GetLog(), "Window %d moved to %d,%d", ev.windowID, ev.data1, ev.data2);
                // An error line only for an error of this resize, not for an empty or an
                // older text.
                SDL_ClearError();
                // The event's own size is only logged: the window goes back to the windowed size
                // held in gDisplay and is then centred.
                if (window != nullptr) SDL_SetWindowSize(window, gDisplay.windowedWidth, gDisplay.windowedHeight);
                const char* error = SDL_GetError();
                if (error != nullptr && error[0] != '\0') LogPrintf(GetLog(), "ERROR: %s", error);
                if (window != nullptr) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            gAppState.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            LogPrintf(GetLog(), "SDL_WINDOWEVENT_RESTORED");
            break;
        case SDL_WINDOWEVENT_LEAVE:
            message.type = kMsgPointerLeft;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            message.type = kMsgFocus;
            message.param = 1;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message.type = kMsgFocus;
            message.param = 0;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            message.type = kMsgQuit;
            break;
        default:
            break;
    }
}

}  // namespace

bool TranslateSdlEvent(const SDL_Event& event, TAppMessage& message) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window, message);
            break;
        case SDL_KEYDOWN:
            message.type = kMsgKeyDown;
            message.param = event.key.keysym.sym;
            message.modifiers = event.key.keysym.mod;
            // SDL's mouse events carry no key modifiers, so those of the latest key press are kept
            // for them.
            gAppState.rememberedModifiers = event.key.keysym.mod;
            // Either Alt key counts. Replacing the type last makes Alt+F4 the same quit message as
            // closing the window.
            if ((event.key.keysym.mod & KMOD_ALT) != 0 && event.key.keysym.sym == SDLK_F4) message.type = kMsgQuit;
            break;
        case SDL_KEYUP:
            message.type = kMsgKeyUp;
            message.param = event.key.keysym.sym;
            // A release reports the modifiers of the last press, not its own, and then clears
            // them: mouse messages carry none until another key goes down.
            message.modifiers = gAppState.rememberedModifiers;
            gAppState.rememberedModifiers = 0;
            break;
        case SDL_TEXTINPUT:
            // The whole first character, so typed letters outside ASCII survive.
            message.type = kMsgTextInput;
            message.param = static_cast<int32_t>(Utf8FirstCodePoint(event.text.text));
            break;
        case SDL_MOUSEMOTION: {
            message.type = kMsgMotion;
            message.x = event.motion.x;
            message.y = event.motion.y;
            message.modifiers = gAppState.rememberedModifiers;
            const Uint32 state = event.motion.state;
            // The whole button mask is compared, not single bits: left alone gives 1, left with
            // middle gives 2, and any other mix, such as left with right, gives 0.
            if (state == SDL_BUTTON_LMASK) {
                message.param = 1;
            } else if (state == (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK)) {
                message.param = 2;
            } else {
                message.param = 0;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            message.x = event.button.x;
            message.y = event.button.y;
            message.modifiers = gAppState.rememberedModifiers;
            if (event.button.button == SDL_BUTTON_LEFT) {
                message.type = kMsgLeftDown;
                message.param = 1;
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                // Both directions of the right button share one type; param tells them apart, 1
                // for down and 0 for up.
                message.type = kMsgRightButton;
                message.param = 1;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            message.x = event.button.x;
            message.y = event.button.y;
            message.modifiers = gAppState.rememberedModifiers;
            if (event.button.button == SDL_BUTTON_LEFT) {
                message.type = kMsgLeftUp;
                message.param = 1;
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                message.type = kMsgRightButton;
                message.param = 0;
            }
            // The second release of a double click replaces the up message instead of adding one.
            // It applies to whichever button was released, and param keeps the value set above.
            if (event.button.clicks == 2) message.type = kMsgDoubleClick;
            break;
        case SDL_MOUSEWHEEL: {
            int32_t amount = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            // A purely horizontal scroll is not a wheel step.
            if (amount == 0) break;
            message.type = kMsgWheel;
            // Only the direction survives: a flipped wheel event with y = 3 becomes -3 and is sent
            // as -1.
            message.param = amount > 0 ? 1 : -1;
            message.modifiers = gAppState.rememberedModifiers;
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
            LogPrintf(GetLog(), "SDL_RENDER_TARGETS_RESET");
            if (gAppState.active) GetWindowManager()->ReloadTextures();
            break;
        case SDL_RENDER_DEVICE_RESET:
            LogPrintf(GetLog(), "SDL_RENDER_DEVICE_RESET");
            break;
        default:
            break;
    }
    // The type is never reset in this function, so a message reused from an earlier event would be
    // reported as new.
    return message.type != kMsgNone;
}

namespace {
// A scale of 0 (a full-screen size taken from a desktop that SDL could not measure) would
// turn every position into infinity; such a factor maps pixels one to one instead.
float InverseScale(float scale) { return scale > 0.0f ? 1.0f / scale : 1.0f; }
}  // namespace

// Takes off the origin, undoes the scale, then takes off the draw offset, which is in logical
// pixels. With origin 100, scale 2 and offset 10, x = 300 becomes (300 - 100) * 0.5 - 10 = 90.
void ConvertToLogical(TAppMessage& message) {
    // From the logical screen's corner in the window (past the bars).
    const float fx = static_cast<float>(message.x - gDisplay.originX) * InverseScale(gDisplay.scaleX) -
                     static_cast<float>(gGlobalContext.drawOffsetX);
    const float fy = static_cast<float>(message.y - gDisplay.originY) * InverseScale(gDisplay.scaleY) -
                     static_cast<float>(gGlobalContext.drawOffsetY);
    // The cast drops the fraction towards zero, so 0.5 and -0.5 both become 0.
    message.x = static_cast<int32_t>(fx);
    message.y = static_cast<int32_t>(fy);
}
