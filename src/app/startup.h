#pragma once
// Program entry, start-up and shutdown.

#include <string>

// The whole program; answers the exit code.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showMode);
bool InitGame();
void ShutdownGame();
void ReleaseGlobals();

// The game folder name from the terminology's "gamenamepath" text (UTF-8): the text when
// it is a safe folder name, else "Lumovex1".
std::string ChooseGameFolderName(const std::string& text);
