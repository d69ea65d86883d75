#pragma once
// What the sound manager was asked for, written down for a test to read: the sound ids in
// order, and the music lists with their random flags.

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_manager.h"

namespace audiotest {

class TSoundLog : public TSoundRequestListener {
public:
    void OnPlaySound(const std::string& id) override { sounds.push_back(id); }
    void OnPlayMusicList(const std::string& name, bool random) override {
        music.push_back(name);
        musicRandom.push_back(random);
    }
    int Count(const std::string& id) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }

    std::vector<std::string> sounds;
    std::vector<std::string> music;
    std::vector<bool> musicRandom;
};

}  // namespace audiotest
