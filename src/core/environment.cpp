/*
 * Holds the program's one environment object and works out the folders it runs from and saves to.
 * GetAppEnvironment creates the object on first use, and its constructor enters it in
 * gGlobalContext. The save path is built in steps, application data, then company, then game
 * folder, and an empty result at one step makes the later ones empty, which callers take as having
 * nowhere to save.
 */
#include "core/environment.h"

#include "core/global_context.h"
#include "core/log.h"
#include "platform/platform.h"

TGlobalContext gGlobalContext;

namespace {
TAppEnvironment* gEnvironment = nullptr;
}

TAppEnvironment::TAppEnvironment() { gGlobalContext.environment = this; }

TAppEnvironment::~TAppEnvironment() {
    // Clears the entry only if it is still this object's, so a later environment stays registered.
    if (gGlobalContext.environment == this) gGlobalContext.environment = nullptr;
}

void TAppEnvironment::SetExeDirCurrent() {
    mProgramFolder = PlatformProgramFolder();
    PlatformSetCurrentDirectory(mProgramFolder);
}

std::string GetAppDataFolder() { return PlatformAppDataFolder(); }

std::string GetLanguageCode() { return {}; }

// Until start-up has named both folders there is no save folder: an empty name would put
// files (the log among them) straight into the application-data folder.
std::string TAppEnvironment::GetCompanyFolder() const {
    const std::string appData = GetAppDataFolder();
    if (appData.empty() || mCompanyFolder.empty()) return {};
    return appData + "/" + mCompanyFolder;
}

std::string TAppEnvironment::GetUserFolder() const {
    const std::string company = GetCompanyFolder();
    if (company.empty() || mGameFolder.empty()) return {};
    return company + "/" + mGameFolder;
}

bool TAppEnvironment::CreateUserFolders() {
    const std::string appData = GetAppDataFolder();
    if (appData.empty()) {
        LogPrintf(GetLog(), "no application-data folder: nothing will be saved");
        return false;
    }
    if (GetUserFolder().empty()) {
        LogPrintf(GetLog(), "save folder names are not set: nothing will be saved");
        return false;
    }
    // XDG_DATA_HOME may name a folder that does not exist yet (a fresh ~/.local/share).
    std::string partial;
    // Makes the missing folders from the top down: for /home/u/data it tries /home, /home/u and
    // then the whole path. The i > 0 test skips the empty name before a leading slash.
    for (size_t i = 0; i <= appData.size(); ++i) {
        if (i == appData.size() || (appData[i] == '/' && i > 0)) {
            partial = appData.substr(0, i);
            if (!PlatformIsDirectory(partial)) PlatformMakeDirectory(partial);
        }
    }
    // The result is not looked at here; the user folder below decides whether saving is possible.
    PlatformMakeDirectory(GetCompanyFolder());
    if (!PlatformMakeDirectory(GetUserFolder())) {
        LogPrintf(GetLog(), "cannot make the save folder %s: nothing will be saved", GetUserFolder().c_str());
        return false;
    }
    // Lines logged before the save folder existed are waiting for the file.
    if (gGlobalContext.logger != nullptr) gGlobalContext.logger->OpenFile();
    return true;
}

void TAppEnvironment::CreateUserSubFolder(const std::string& name) {
    if (GetUserFolder().empty()) return;
    PlatformMakeDirectory(GetCompanyFolder());
    PlatformMakeDirectory(GetUserFolder());
    PlatformMakeDirectory(GetUserFolder() + "/" + name);
}

TAppEnvironment* GetAppEnvironment() {
    if (gEnvironment == nullptr) gEnvironment = new TAppEnvironment();
    return gEnvironment;
}

void DestroyAppEnvironment() {
    delete gEnvironment;
    // Set to null so that a later GetAppEnvironment creates a new object.
    gEnvironment = nullptr;
}

bool IsSafeFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string::npos) return false;
    // Read as unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and count as
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}
