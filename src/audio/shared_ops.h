#pragma once
// Small operations several subsystems share.

#include <string>
#include <vector>

// Opens a web link in the user's browser; only absolute http(s) addresses are opened.
bool OpenWithShell(const std::string& url);
// Makes an image of the asset tree the system cursor ("assets/" + name, ".png" added
// when the name has no dot).
void LoadCustomCursor(const std::string& fileName, int hotX, int hotY);
// Plays the sound with this id through the sound manager.
void PlaySoundByName(const std::string& id);
void PlaySoundIfNamed(const std::string& id);

template <typename T>
void DeleteAll(std::vector<T*>& items) {
    for (T* item : items) delete item;
    std::vector<T*>().swap(items);
}
