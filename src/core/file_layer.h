#pragma once
// Logical file names and open files.
//   "user:name"        the player's save folder
//   "...assets/..."    used unchanged
//   anything else      "assets/" + name

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/counted_handle.h"

std::string ResolvePath(const std::string& name);
// Whether the name resolves to a regular file that can be opened for reading.
bool FileExists(const std::string& name);
// Deletes the file; answers true whatever the deletion did.
bool RemoveFile(const std::string& name);

class TFileHandle {
public:
    TFileHandle() = default;
    // Opens at once: for writing unless the mode text starts with 'r'.
    TFileHandle(const std::string& name, const char* mode);
    ~TFileHandle();
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool Open(const std::string& name, bool forWriting);
    // Opens a path that is already resolved (temporary files of atomic saves).
    bool OpenResolved(const std::string& path, bool forWriting);
    bool IsOpen() const { return mStream != nullptr; }
    // Size in bytes of the open file; -1 when closed.
    int32_t GetSize() const;
    // 1 when all n bytes were read, 0 when fewer were there, -1 when closed.
    int32_t Read(void* buffer, size_t n);
    // Closes the stream; answers false when buffered data could not be written.
    bool Close();

    FILE* GetStream() const { return mStream; }
    const std::string& GetPath() const { return mPath; }
    bool IsForWriting() const { return mWrite; }

private:
    FILE* mStream = nullptr;
    TCountedHandle<int32_t> mOpenCount;
    std::string mPath;
    bool mWrite = false;
};
