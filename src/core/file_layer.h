#pragma once
// Logical file names and open files.
//   "user:name"        the player's save folder
//   "assets/..."       used unchanged
//   anything else      "assets/" + name
//
// Names come from data files (pages, descriptions, stages, rooms), so every open resolves
// through ResolvePath, which refuses a name that would leave its tree: one with a ".."
// component, an absolute one, or one holding "assets/" anywhere but at its start (and, in
// a "user:" name, a ".." component or an absolute rest). A refused name resolves to
// nothing, which no open accepts, with the log line "unsafe file name: <name>". A path the
// code itself has resolved (the temporary file of a save) opens through OpenResolved.

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/counted_handle.h"

std::string ResolvePath(const std::string& name);
// Whether a name from a data file stays in the asset tree: the rules above, and not a
// "user:" name either (the save folder is the code's own). The empty name stays in it.
bool IsAssetFileName(const std::string& name);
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
