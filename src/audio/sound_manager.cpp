#include "audio/sound_manager.h"

namespace {
TSoundManager* gSoundManager = nullptr;
}

void TSoundManager::Update(float) {}
void TSoundManager::SetPaused(bool) {}
bool TSoundManager::PlaySound(const std::string&) { return false; }
bool TSoundManager::Load(const std::string&) { return false; }

TSoundManager* GetSoundManager() {
    if (gSoundManager == nullptr) gSoundManager = new TSoundManager();
    return gSoundManager;
}

bool SoundManagerExists() { return gSoundManager != nullptr; }

void DestroySoundManager() {
    delete gSoundManager;
    gSoundManager = nullptr;
}
