#pragma once
// The main menu's backdrop: a room of the scene engine that the menu loads from
// "mainmenu.xml" when it is built, shows when the menu is shown, and updates and draws
// every frame beneath its own pictures; no mouse input reaches it.
//
// Rooms do not load from their files yet: until they do, the menu's room slot holds this
// stand-in, which loads nothing and draws nothing. The room takes its place with the same
// calls.

#include <string>

class TMainMenuRoom {
public:
    // Answers whether the room file was read.
    bool LoadFile(const std::string&) { return false; }
    void LoadTextures() {}
    // The flag a room sets on a pocket it opens; the menu sets it on its room.
    void SetOpen(bool open) { mOpen = open; }
    bool IsOpen() const { return mOpen; }
    void Show() {}
    void Update(float) {}
    void Draw() {}

private:
    bool mOpen = false;
};
