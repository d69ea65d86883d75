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

// The save folder from the terminology's "gamenamepath" and the company name, created;
// when it cannot be, a line on stderr says so (there is no log file then). Answers
// whether the folder is there.
bool PrepareSaveFolder();

// The game folder name from the terminology's "gamenamepath" text (UTF-8): the text when
// it is a safe folder name, else "Lumovex1".
std::string ChooseGameFolderName(const std::string& text);
