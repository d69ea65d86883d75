#pragma once
// An X server of its own for a test or a benchmark: Xvfb on a display number nobody else
// holds, with openbox managing its windows when asked, stopped with the object.
//
// Xvfb picks the free display number itself (-displayfd) and tells it once it accepts
// connections, so that several runs on one machine never race for a number; the start
// then waits until a client can open the display and, with a window manager, until that
// manager owns the screen's WM_S0 selection and announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK). Every wait is bounded only against a hang, never timed.
//
// Both processes are told to end when the thread that started them ends (a test killed
// by its time-out leaves no server behind): start and stop the server on one long-lived
// thread, such as the main thread.
//
// The caller points SDL (or a child process) at the display: DISPLAY=GetDisplayName(),
// and SDL_VIDEODRIVER=x11 where the environment names another driver.

#include <sys/types.h>

#include <string>

namespace xvfb {

struct Options {
    int width = 1366;
    int height = 768;
    bool windowManager = false;  // openbox on the display
};

class Server {
public:
    // Starts Xvfb (and openbox); IsRunning tells whether that worked, GetError why not.
    explicit Server(const Options& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool IsRunning() const { return mXvfb > 0; }
    // Why the server or its window manager did not start; empty when it runs.
    const std::string& GetError() const { return mError; }
    // ":N", the value for DISPLAY; empty when not running.
    const std::string& GetDisplayName() const { return mDisplayName; }
    int GetDisplayNumber() const { return mNumber; }
    bool HasWindowManager() const { return mWindowManager > 0; }
    const Options& GetOptions() const { return mOptions; }

    // Ends the window manager, then the server, and waits for both. Also the destructor's.
    void Stop();

private:
    bool StartXvfb();
    bool StartWindowManager();
    void Fail(const std::string& why);

    Options mOptions;
    pid_t mXvfb = -1;
    pid_t mWindowManager = -1;
    int mNumber = -1;
    std::string mDisplayName;
    std::string mError;
    std::string mLogPath;  // the server's and the manager's stderr
};

}  // namespace xvfb
