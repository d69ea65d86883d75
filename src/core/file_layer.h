#pragma once
// Logical file names and open files.
//   "user:name"        the player's save folder
//   "assets/..."       used unchanged
//   anything else      "assets/" + name
//
// Names come from data files (pages, descriptions, stages, rooms), so every open resolves
// through ResolvePath, which refuses a name that would leave its tree: one with a ".."
// component, an absolute one, one holding "assets/" anywhere but at its start or a NUL
// byte anywhere (and, in a "user:" name, a ".." component or an absolute rest). A refused name resolves to
// nothing, which no open accepts, with the log line "unsafe file name: <name>". A path the
// code itself has resolved (the temporary file of a save) opens through OpenResolved.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/counted_handle.h"

std::string ResolvePath(const std::string& name);
// Whether a name from a data file stays in the asset tree: the rules above, no backslash
// and no NUL byte in it, and not a "user:" name either (the save folder is the code's
// own). The empty name stays in it.
bool IsAssetFileName(const std::string& name);
// The name when IsAssetFileName allows it; otherwise logs "unsafe file name in <what>:
// <name>" and answers the empty name, which loads nothing. Every name a data file gives
// goes through here before anything opens it.
std::string SafeAssetName(const std::string& name, const char* what);
// Whether the name resolves to a regular file that can be opened for reading.
bool FileExists(const std::string& name);
// Deletes the file; answers true whatever the deletion did.
bool RemoveFile(const std::string& name);
// Whether anything (a file, a folder, a link) stands at the name's path.
bool NameIsTaken(const std::string& name);
// The names in a folder ("user:" is the save folder); empty when it cannot be read.
std::vector<std::string> ListFolder(const std::string& name);

// A saved file that does not read (or a folder in its place) is a player's work all the
// same: it is moved aside to the first free name of "<name>.damaged", "<name>.damaged2"
// and on, never over anything, and logged ("<name> is damaged: kept as <new name>"). The
// answer is the new name. When it cannot be moved, that is logged and the name is held
// for the rest of the run: no save writes over it (IsHeldDamaged), and the answer is empty.
std::string KeepDamagedAside(const std::string& name);
bool IsHeldDamaged(const std::string& name);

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
