#pragma once
// Program entry, start-up and shutdown.

#include <string>

// The whole program: the program's folder becomes the current one, StartGame, the frame
// loop until the quit flag is set, ShutdownGame; answers the exit code.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showMode);
// Everything from the terminology to the first window, in the current folder; false when
// the program cannot run (SDL, its window or its renderer missing).
bool StartGame();
bool InitGame();
void ShutdownGame();
void ReleaseGlobals();

// The game folder name from the terminology's "gamenamepath" text (UTF-8): the text when
// it is a safe folder name, else "Lumovex1".
std::string ChooseGameFolderName(const std::string& text);
