#pragma once
// The log: every message goes to SDL's log and, once the save folder exists, to
// "log.txt" in it, one line per message, flushed at once.

#include <SDL_mutex.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "core/file_layer.h"

class TLog {
public:
    static constexpr size_t kBufferSize = 10240;

    TLog();
    ~TLog();
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    // Opens "user:log.txt" anew and writes the lines that waited for it. Does nothing
    // when the file is already open or the save folder does not exist yet.
    void OpenFile();
    bool IsFileOpen() const { return mFile.IsOpen(); }

    void Write(const char* format, va_list args);

private:
    char mText[kBufferSize];
    TFileHandle mFile;
    SDL_mutex* mLock = nullptr;
    // Lines logged before the save folder existed; bounded so a game without a save
    // folder cannot grow it for ever.
    std::vector<std::string> mPending;
    bool mPendingOverflow = false;
};

// The logger, created (and its file opened when the save folder exists) on first use.
TLog* GetLog();
void DestroyLog();

void LogPrintf(TLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Traces: takes the arguments of LogPrintf and writes nothing.
inline void LogDebug(TLog*, const char*, ...) {}
