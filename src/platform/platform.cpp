/*
 * Wraps POSIX, Linux and SDL calls for folders, renaming, the desktop size, screen sleep and
 * opening web addresses. Failures come back as an empty result, false or an enum value, and the
 * caller decides what to report. The remembered keep-awake state is the only data held between
 * calls.
 */
#include "platform/platform.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <thread>

// Handed to the spawned program so that it inherits this process's environment, which a desktop
// opener needs to find the user's session.
extern char** environ;

// The XDG value is returned unchanged, while HOME gets the suffix: /home/u gives
// /home/u/.local/share. The folder is not created here.
std::string PlatformAppDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share";
    return {};
}

std::string PlatformProgramFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

bool PlatformSetCurrentDirectory(const std::string& path) {
    return !path.empty() && chdir(path.c_str()) == 0;
}

bool PlatformMakeDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0755) == 0) return true;
    // EEXIST is also reported when a file has the name, so only an existing folder counts as
    // success. Missing parent folders are not created and lead to false.
    return errno == EEXIST && PlatformIsDirectory(path);
}

bool PlatformIsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlatformIsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PlatformPathExists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, where the two tests above follow it to its target; this is
    // what makes a dangling link count as existing.
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

TPlatformRenameResult PlatformRenameNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return TPlatformRenameResult::Failed;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return TPlatformRenameResult::Renamed;
    }
    if (errno == EEXIST) return TPlatformRenameResult::TargetExists;
    // File systems without the no-replace flag: a link never replaces either, and it fails
    // for folders, which only a plain rename moves once the new name is seen to be free.
    if (errno != EINVAL && errno != ENOSYS) return TPlatformRenameResult::Failed;
    if (link(from.c_str(), to.c_str()) == 0) {
        // Both names refer to the file until the unlink. If that fails, the answer is Failed
        // although the new name now exists.
        return unlink(from.c_str()) == 0 ? TPlatformRenameResult::Renamed : TPlatformRenameResult::Failed;
    }
    if (errno == EEXIST) return TPlatformRenameResult::TargetExists;
    if (PlatformPathExists(to)) return TPlatformRenameResult::TargetExists;
    return rename(from.c_str(), to.c_str()) == 0 ? TPlatformRenameResult::Renamed : TPlatformRenameResult::Failed;
}

std::vector<std::string> PlatformFolderEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = path.empty() ? nullptr : opendir(path.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
        // The name is copied because the next readdir call may overwrite the entry.
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    return names;
}

bool PlatformDesktopSize(int& width, int& height) {
    width = 0;
    height = 0;
    // The display query needs SDL's video subsystem running; the zeros set above remain the answer
    // otherwise.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

namespace {
// -1 unknown, 0 sleep allowed, 1 kept awake.
int gKeepAwakeState = -1;
}  // namespace

void PlatformKeepAwake(bool awake) {
    const int wanted = awake ? 1 : 0;
    // The initial -1 equals neither wanted value, so the first call, and the first one after a
    // reset, gets through to SDL.
    if (wanted == gKeepAwakeState) return;
    gKeepAwakeState = wanted;
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void PlatformResetKeepAwake() { gKeepAwakeState = -1; }

bool PlatformIsOpenableUrl(const std::string& url) {
    size_t rest = 0;
    if (url.rfind("http://", 0) == 0) {
        rest = 7;
    } else if (url.rfind("https://", 0) == 0) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() <= rest) return false;  // no host
    // Read as unsigned, bytes from 0x80 up are not taken for control characters, so UTF-8 text
    // passes.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

TPlatformOpenResult PlatformOpenUrl(const std::string& url) {
    if (!PlatformIsOpenableUrl(url)) return TPlatformOpenResult::Refused;
    // xdg-open runs as a child of its own; the reaper thread collects it so the game
    // never waits and never leaves a zombie.
    char arg0[] = "xdg-open";
    // argv needs writable strings, hence the copy. The address travels as a single argument with
    // no shell in between, so characters such as & keep no special meaning.
    std::string address = url;
    char* argv[] = {arg0, address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return TPlatformOpenResult::NotStarted;
    }
    // The pid is captured by value because this function returns while the thread may still be
    // waiting. Started therefore means the child was launched, not that a browser opened.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return TPlatformOpenResult::Started;
}
