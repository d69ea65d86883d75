#include "core/file_layer.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/environment.h"
#include "platform/platform.h"

std::string ResolvePath(const std::string& name) {
    if (name.rfind("user:", 0) == 0) {
        const std::string folder = GetAppEnvironment()->GetUserFolder();
        // Without a save folder a "user:" name resolves to nothing, which no open accepts.
        if (folder.empty()) return {};
        return folder + "/" + name.substr(5);
    }
    if (name.find("assets/") != std::string::npos) return name;
    return "assets/" + name;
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

TFileHandle::TFileHandle(const std::string& name, const char* mode) {
    Open(name, mode == nullptr || mode[0] != 'r');
}

TFileHandle::~TFileHandle() { Close(); }

bool TFileHandle::Open(const std::string& name, bool forWriting) {
    return OpenResolved(ResolvePath(name), forWriting);
}

bool TFileHandle::OpenResolved(const std::string& path, bool forWriting) {
    Close();
    mWrite = forWriting;
    mPath = path;
    mStream = nullptr;
    // fopen accepts a folder for reading; only regular files count here.
    if (path.empty() || (!forWriting && !PlatformIsRegularFile(path))) {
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
    if (stat(mPath.c_str(), &st) != 0) return -1;
    if (st.st_size > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(st.st_size);
}

int32_t TFileHandle::Read(void* buffer, size_t n) {
    if (mStream == nullptr) return -1;
    if (n == 0) return 1;
    return std::fread(buffer, 1, n, mStream) == n ? 1 : 0;
}

bool TFileHandle::Close() {
    bool ok = true;
    if (mStream != nullptr) {
        ok = std::fclose(mStream) == 0;
        mStream = nullptr;
    }
    mPath.clear();
    mOpenCount.Release();
    return ok;
}
