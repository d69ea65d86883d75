/*
 * Starts the program through WinMain, whose answer becomes the exit code.
 */
#include "app/startup.h"

int main(int, char**) { return WinMain(nullptr, nullptr, nullptr, 0); }
