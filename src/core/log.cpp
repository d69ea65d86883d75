/*
 * Formats each message into one shared buffer, passes it to SDL's log, then writes it to the file
 * or queues it until OpenFile succeeds. mLock guards the buffer, file and queue. The logger
 * registers itself in gGlobalContext, where GetLog finds it.
 */
#include "core/log.h"

#include <SDL_log.h>

#include <cstdio>
#include <cstring>

#include "core/environment.h"
#include "core/global_context.h"
#include "platform/platform.h"

namespace {
constexpr size_t kMaxPending = 512;
}

TLog::TLog() {
    mText[0] = '\0';
    mLock = SDL_CreateMutex();
    // Must precede OpenFile: a message logged while opening calls GetLog, which would otherwise
    // build another logger. SDL mutexes are recursive, so that nested message does not deadlock.
    gGlobalContext.logger = this;
    OpenFile();
}

TLog::~TLog() {
    mFile.Close();
    if (mLock != nullptr) SDL_DestroyMutex(mLock);
    if (gGlobalContext.logger == this) gGlobalContext.logger = nullptr;
}

void TLog::OpenFile() {
    if (mLock != nullptr) SDL_LockMutex(mLock);
    if (!mFile.IsOpen()) {
        const std::string folder = GetAppEnvironment()->GetUserFolder();
        if (!folder.empty() && PlatformIsDirectory(folder) && mFile.Open("user:log.txt", true)) {
            for (const std::string& line : mPending) {
                std::fwrite(line.data(), 1, line.size(), mFile.GetStream());
                std::fputc('\n', mFile.GetStream());
            }
            // The dropped lines came after the 512 kept ones, so the note stands in their place.
            if (mPendingOverflow) std::fputs("(earlier lines were dropped)\n", mFile.GetStream());
            std::fflush(mFile.GetStream());
            mPending.clear();
            mPending.shrink_to_fit();
            mPendingOverflow = false;
        }
    }
    if (mLock != nullptr) SDL_UnlockMutex(mLock);
}

void TLog::Write(const char* format, va_list args) {
    if (mLock != nullptr) SDL_LockMutex(mLock);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(mText, kBufferSize, format, copy);
    va_end(copy);
    if (n < 0) mText[0] = '\0';
    SDL_Log("%s", mText);
    // Measured afresh because n is the untruncated length: a 12000-byte message leaves 10239 bytes
    // in mText.
    const size_t length = std::strlen(mText);
    if (mFile.IsOpen()) {
        std::fwrite(mText, 1, length, mFile.GetStream());
        std::fputc('\n', mFile.GetStream());
        std::fflush(mFile.GetStream());
    } else if (mPending.size() < kMaxPending) {
        mPending.emplace_back(mText, length);
    } else {
        mPendingOverflow = true;
    }
    if (mLock != nullptr) SDL_UnlockMutex(mLock);
}

TLog* GetLog() {
    if (gGlobalContext.logger == nullptr) new TLog();
    return gGlobalContext.logger;
}

void DestroyLog() { delete gGlobalContext.logger; }

void LogPrintf(TLog* log, const char* format, ...) {
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    log->Write(format, args);
    va_end(args);
}
