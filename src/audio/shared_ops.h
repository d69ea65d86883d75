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
// The sound of a window or a scene object: an empty id plays nothing, and nothing brings
// the sound manager back once it is gone (nor makes one where the program made none).
void PlaySoundIfNamed(const std::string& id);

template <typename T>
void DeleteAll(std::vector<T*>& items) {
    for (T* item : items) delete item;
    std::vector<T*>().swap(items);
}
