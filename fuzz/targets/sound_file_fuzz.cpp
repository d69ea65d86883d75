// Ogg Vorbis sound files as the sound system opens them: the stream and its headers read
// through the file, the format taken from them, and the stream closed again.
//
// Playing is left out: the audio packets are decoded by libvorbis alone, and libvorbis
// 1.3.7 divides by zero inside res2_inverse on a setup header crafted for it (correct page
// checksums and all), which ends any run that plays such a file. The game plays only the
// sounds it ships, which are made at build time by our synthesiser and decoded whole by the
// tests.

#include "audio/al_sound_system.h"
#include "fuzz_support.h"

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsSound, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("assets/fuzz/sound.ogg", data, size);
    TAlSoundSystem* system = GetAlSoundSystem();
    const uint32_t key = system->OpenStream("assets/fuzz/sound.ogg");
    if (key != 0) {
        system->GetStreamState(key);
        system->CloseStream(key);
    }
    return 0;
}
