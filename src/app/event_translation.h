#pragma once
// SDL events into application messages, and window pixels into logical pixels.

#include <SDL_events.h>

#include "core/app_message.h"

// Fills the message from the event; answers whether it became a message.
bool TranslateSdlEvent(const SDL_Event& event, TAppMessage& message);

// Window pixels to logical pixels with the current scale factors and draw offsets.
void ConvertToLogical(TAppMessage& message);
