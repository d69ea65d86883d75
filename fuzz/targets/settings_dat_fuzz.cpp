// "settings.dat": the display flags and the player list loaded, the players looked at and
// selected the way the player window does it, then saved and loaded again, which must give
// the same list. Each input is also taken as a whole damaged file (below).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/file_layer.h"
#include "data/string_utils.h"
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

namespace {

// The input as the whole file, its check value included, as a damaged file comes: kept
// aside, its list read as far as it goes and the players recovered; the next player's id
// must be one that nobody has.
void ReadAsWholeFile(const uint8_t* data, size_t size) {
    // Players 1 (its profile) and 2 (its folder of picture progress) left their files.
    fuzz::WriteInput("user:user1", nullptr, 0);
    fuzz::WriteInput("user:2/.keep", nullptr, 0);
    fuzz::WriteInput(kSettingsFileName, data, size);
    TMySettings settings("mysettings");
    settings.LoadOrRecover(kSettingsFileName);
    std::vector<int32_t> ids;
    for (const TPlayerEntry& player : settings.GetPlayers()) ids.push_back(player.id);
    settings.AddUser("fuzz");
    const int32_t id = settings.GetPlayers().empty() ? 0 : settings.GetPlayers().back().id;
    if (settings.GetUserCount() > static_cast<int32_t>(ids.size())) {
        if (id < 1 || id > kMaxPlayerId || std::find(ids.begin(), ids.end(), id) != ids.end()) std::abort();
        RemoveFile(FormatString("user:user%d", id));
        std::remove(ResolvePath(FormatString("user:%d", id)).c_str());
    }
    RemoveFile("user:settings.dat.damaged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAsWholeFile(data, size);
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
