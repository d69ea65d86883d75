// "settings.dat": the display flags and the player list loaded, the players looked at and
// selected the way the player window does it, then saved and loaded again, which must give
// the same list.

#include <cstdlib>

#include "fuzz_support.h"
#include "game/settings.h"

namespace {

void WriteSeeds() {
    TMySettings settings("mysettings");
    settings.AddUser("Ann");
    settings.AddUser("Bo");
    settings.SetCustomCursor(false);
    settings.SaveFile(kSettingsFileName);
    fuzz::WriteSeed("two_players", fuzz::ReadRecordAfterCrc(kSettingsFileName));
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputWithCrc(kSettingsFileName, data, size);
    TMySettings settings("mysettings");
    if (!settings.LoadFile(kSettingsFileName)) return 0;
    for (int32_t i = -1; i <= settings.GetUserCount(); ++i) settings.HasUser(settings.GetUserNameAt(i));
    settings.GetUserIdText();
    settings.SelectUser(settings.GetCurrentUser());

    const char* copy = "user:settings_copy.dat";
    if (!settings.SaveFile(copy)) std::abort();
    TMySettings again("mysettings");
    if (!again.LoadFile(copy) || again.GetCurrentUser() != settings.GetCurrentUser()) std::abort();
    const auto& before = settings.GetPlayers();
    const auto& after = again.GetPlayers();
    if (before.size() != after.size()) std::abort();
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].id != after[i].id || before[i].name != after[i].name) std::abort();
    }
    return 0;
}
