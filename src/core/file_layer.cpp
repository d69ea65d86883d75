/*
 * Turns logical names into paths, then opens, probes, lists, moves or deletes files by them. Each
 * disk operation on a logical name starts at ResolvePath, whose empty answer means there is no
 * path to use. OpenResolved takes its path as given and is where both ways of opening a
 * TFileHandle end. KeepDamagedAside records the paths it could not move in a set that lasts for
 * the run, and IsHeldDamaged looks them up there.
 */
#include "core/file_layer.h"

#include <sys/stat.h>

#include <cstdio>
#include <set>

#include "core/environment.h"
#include "core/log.h"
#include "platform/platform.h"

namespace {

constexpr const char kAssetsPrefix[] = "assets/";
constexpr size_t kAssetsPrefixLength = sizeof kAssetsPrefix - 1;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Neither absolute (a separator or a drive letter first) nor holding a ".." component.
bool StaysBelowItsFolder(const std::string& name) {
    if (!name.empty() && IsSeparator(name[0])) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        // Compares whole components, so "a/../b" fails when start is 2 and end is 4, while "a/..b"
        // passes.
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool IsUserName(const std::string& name) { return name.rfind("user:", 0) == 0; }

// The asset rules without the "user:" one.
bool StaysInAssetTree(const std::string& name) {
    // The search starts at 1 so that a leading "assets/" passes. It matches text, not components:
    // "myassets/a" is refused too.
    return StaysBelowItsFolder(name) && name.find(kAssetsPrefix, 1) == std::string::npos;
}

// More kept-aside copies of one file than any player's folder should ever see.
constexpr int32_t kMaxKeptAside = 1000;

// The resolved paths of damaged files that could not be moved aside (main thread only).
std::set<std::string>& HeldDamaged() {
    // Keyed by resolved path, so "a.png" and "assets/a.png" share one entry.
    static std::set<std::string> held;
    return held;
}

std::string Refused(const std::string& name) {
    LogPrintf(GetLog(), "unsafe file name: %s", name.c_str());
    return {};
}

}  // namespace

std::string ResolvePath(const std::string& name) {
    // The system would open the name only up to the NUL.
    if (name.find('\0') != std::string::npos) return Refused(name);
    if (IsUserName(name)) {
        const std::string rest = name.substr(5);
        // The rest needs its own check: in "user:/x" the separator is not the first character of
        // the whole name.
        if (!StaysBelowItsFolder(rest)) return Refused(name);
        const std::string folder = GetAppEnvironment()->GetUserFolder();
        // Without a save folder a "user:" name resolves to nothing, which no open accepts.
        if (folder.empty()) return {};
        return folder + "/" + rest;
    }
    if (!StaysInAssetTree(name)) return Refused(name);
    if (name.compare(0, kAssetsPrefixLength, kAssetsPrefix) == 0) return name;
    // "a.png" becomes "assets/a.png"; the empty name becomes "assets/", the folder itself.
    return kAssetsPrefix + name;
}

bool IsAssetFileName(const std::string& name) {
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    return !IsUserName(name) && StaysInAssetTree(name);
}

std::string SafeAssetName(const std::string& name, const char* what) {
    if (IsAssetFileName(name)) return name;
    LogPrintf(GetLog(), "unsafe file name in %s: %s", what, name.c_str());
    return std::string();
}

bool FileExists(const std::string& name) {
    const std::string path = ResolvePath(name);
    if (path.empty() || !PlatformIsRegularFile(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

bool RemoveFile(const std::string& name) {
    const std::string path = ResolvePath(name);
    if (!path.empty()) std::remove(path.c_str());
    return true;
}

bool NameIsTaken(const std::string& name) { return PlatformPathExists(ResolvePath(name)); }

std::vector<std::string> ListFolder(const std::string& name) {
    const std::string path = ResolvePath(name);
    return path.empty() ? std::vector<std::string>{} : PlatformFolderEntries(path);
}

std::string KeepDamagedAside(const std::string& name) {
    const std::string path = ResolvePath(name);
    if (!path.empty()) {
        for (int32_t n = 1; n <= kMaxKeptAside; ++n) {
            const std::string suffix = n == 1 ? std::string(".damaged") : ".damaged" + std::to_string(n);
            const TPlatformRenameResult result = PlatformRenameNoReplace(path, path + suffix);
            // Only a taken name moves on to the next suffix. Another failure, or 1000 taken names,
            // falls through to holding the path.
            if (result == TPlatformRenameResult::TargetExists) continue;
            if (result == TPlatformRenameResult::Failed) break;
            LogPrintf(GetLog(), "%s is damaged: kept as %s", name.c_str(), (name + suffix).c_str());
            return name + suffix;
        }
    }
    LogPrintf(GetLog(), "%s is damaged and cannot be kept aside: it is not written over", name.c_str());
    if (!path.empty()) HeldDamaged().insert(path);
    return std::string();
}

bool IsHeldDamaged(const std::string& name) {
    const std::string path = ResolvePath(name);
    return !path.empty() && HeldDamaged().count(path) != 0;
}

TFileHandle::TFileHandle(const std::string& name, const char* mode) {
    // A null mode or one such as "a" also opens for writing, which empties an existing file. The
    // result is dropped here, so callers ask IsOpen.
    Open(name, mode == nullptr || mode[0] != 'r');
}

TFileHandle::~TFileHandle() { Close(); }

bool TFileHandle::Open(const std::string& name, bool forWriting) {
    return OpenResolved(ResolvePath(name), forWriting);
}

bool TFileHandle::OpenResolved(const std::string& path, bool forWriting) {
    // A handle can be reused: the earlier stream is closed even if the new open then fails.
    Close();
    mWrite = forWriting;
    mPath = path;
    mStream = nullptr;
    // fopen accepts a folder for reading; only regular files count here.
    if (path.empty() || (!forWriting && !PlatformIsRegularFile(path))) {
        // mPath is kept only while a stream is open; GetSize relies on the two agreeing.
        mPath.clear();
        return false;
    }
    mStream = std::fopen(path.c_str(), forWriting ? "wb" : "rb");
    if (mStream != nullptr) {
        mOpenCount.Reset(new int32_t(1));
    } else {
        mPath.clear();
    }
    return mStream != nullptr;
}

int32_t TFileHandle::GetSize() const {
    if (mStream == nullptr) return -1;
    struct stat st {};
    // Asks the file system by path, so bytes still in the stream's write buffer are not counted.
    if (stat(mPath.c_str(), &st) != 0) return -1;
    if (st.st_size > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(st.st_size);
}

int32_t TFileHandle::Read(void* buffer, size_t n) {
    if (mStream == nullptr) return -1;
    if (n == 0) return 1;
    // A short read still fills the start of the buffer and moves the stream on.
    return std::fread(buffer, 1, n, mStream) == n ? 1 : 0;
}

bool TFileHandle::Close() {
    bool ok = true;
    if (mStream != nullptr) {
        // fclose writes out the remaining buffer, so a full disk may show only here. The stream is
        // gone even when it fails, hence the unconditional null. The destructor ignores this
        // answer; a writer that needs it calls Close itself.
        ok = std::fclose(mStream) == 0;
        mStream = nullptr;
    }
    mPath.clear();
    mOpenCount.Release();
    return ok;
}
