#pragma once
// The sound manager: sound and music lists played by id. Until the sound system lands it
// plays nothing; its callers are already in place.

#include <string>

class TSoundManager {
public:
    virtual ~TSoundManager() = default;
    void Update(float dt);
    void SetPaused(bool paused);
    bool PlaySound(const std::string& id);
    bool Load(const std::string& fileName);
};

TSoundManager* GetSoundManager();
bool SoundManagerExists();
void DestroySoundManager();
