#pragma once
// One pass of the frame loop: events, update, draw.

#include "core/app_message.h"

void RunFrame();
// Converts the position, applies the program-wide effects and hands the message to the
// window manager; answers false only for a quit message.
bool DispatchAppMessage(const TAppMessage& message);
void UpdateFrame(float dt);
void DrawFrame();
void KeepDisplayAwake();
