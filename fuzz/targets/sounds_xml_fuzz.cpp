// "sounds.xml": the play lists read (their streams opened on the shipped sounds), every
// sound played by its id, both music lists started, the lists run, paused and stopped, with
// the "audio" thread refilling the streams meanwhile.

#include "audio/sound_manager.h"
#include "fuzz_support.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsSound, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/sounds.xml", data, size);
    TSoundManager manager;
    if (!manager.Load("fuzz/sounds.xml")) return 0;
    for (const auto& [name, list] : manager.GetSoundLists()) {
        for (const SharedPtr<TAlSoundInfo>& entry : list->GetEntries()) manager.PlaySound(entry->GetId());
    }
    manager.PlayMusicList("music", false);
    for (int step = 0; step < 4; ++step) manager.Update(0.25f);
    manager.PlayMusicList("music1", true);
    manager.SetPaused(true);
    manager.Update(0.1f);
    manager.SetPaused(false);
    manager.SetMusicVolume(0.3f);
    for (int step = 0; step < 4; ++step) manager.Update(0.25f);
    manager.StopMusic();
    return 0;
}
