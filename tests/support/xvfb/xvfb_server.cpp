#include "xvfb/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace xvfb {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds against a hang only: a server or manager that has not answered by then never will.
constexpr auto kStartBound = std::chrono::seconds(60);
constexpr auto kStopBound = std::chrono::seconds(20);
constexpr auto kPollStep = std::chrono::milliseconds(10);
// The descriptor on which Xvfb writes its display number.
constexpr int kDisplayFd = 3;

// Starts a program found on PATH with the environment given, its stderr (and stdout)
// appended to the log, `passFd` (when not -1) as descriptor kDisplayFd, and a parent-death
// signal so that it ends with the starting thread. Everything the child touches is made
// before fork, so the child runs only async-signal-safe calls until exec.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log,
            int passFd) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        if (nullFd >= 0) dup2(nullFd, 0);
        if (logFd >= 0) {
            dup2(logFd, 1);
            dup2(logFd, 2);
        }
        if (passFd >= 0) {
            if (passFd == kDisplayFd) {
                fcntl(kDisplayFd, F_SETFD, 0);
            } else {
                dup2(passFd, kDisplayFd);
            }
        }
        execvpe(argv[0], argv.data(), envp.data());
        static const char kMissing[] = "cannot run the program (not installed?)\n";
        if (write(2, kMissing, sizeof kMissing - 1) < 0) _exit(127);
        _exit(127);
    }
    if (logFd >= 0) close(logFd);
    if (nullFd >= 0) close(nullFd);
    return pid;
}

// The exit status of a child that has ended, or -1 while it runs.
int EndedWith(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void EndChild(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto bound = Clock::now() + kStopBound;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > bound) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(kPollStep);
    }
}

std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    constexpr size_t kKept = 2000;
    if (all.size() > kKept) all = "..." + all.substr(all.size() - kKept);
    return all;
}

std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
    std::vector<std::string> env;
    const std::string prefix = name + "=";
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
    }
    env.push_back(prefix + value);
    return env;
}

// A window manager runs on the display when it owns WM_S0 and has put its check window on
// the root window.
bool ManagerAnswers(Display* display) {
    if (XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

// Whether the window manager maps windows that ask to be mapped. Owning WM_S0 comes early in
// its start, and a map request made while it is still setting up can be dropped: the window
// never shows, and SDL waits for it without end. So a probe window asks until one is mapped,
// each a short while.
bool ManagerMapsWindows(Display* display, Clock::time_point bound) {
    constexpr auto kProbeWait = std::chrono::milliseconds(500);
    bool mapped = false;
    while (!mapped && Clock::now() < bound) {
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
        XSelectInput(display, probe, StructureNotifyMask);
        XMapWindow(display, probe);
        XFlush(display);
        const auto probeEnd = std::min(bound, Clock::now() + kProbeWait);
        while (!mapped && Clock::now() < probeEnd) {
            while (!mapped && XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                mapped = event.type == MapNotify && event.xmap.window == probe;
            }
            if (!mapped) std::this_thread::sleep_for(kPollStep);
        }
        XDestroyWindow(display, probe);
        XSync(display, False);
    }
    return mapped;
}

}  // namespace

Server::Server(const Options& options) : mOptions(options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumovex-xvfb-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        mError = "cannot make a log file for Xvfb";
        return;
    }
    close(fd);
    mLogPath = pattern;
    if (!StartXvfb()) return;
    if (mOptions.windowManager && !StartWindowManager()) return;
}

Server::~Server() {
    Stop();
    if (!mLogPath.empty()) std::remove(mLogPath.c_str());
}

void Server::Fail(const std::string& why) {
    mError = why;
    const std::string log = Tail(mLogPath);
    if (!log.empty()) mError += "\n" + log;
    Stop();
}

bool Server::StartXvfb() {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        mError = "cannot make a pipe for Xvfb";
        return false;
    }
    const std::string screen =
        std::to_string(mOptions.width) + "x" + std::to_string(mOptions.height) + "x24";
    const std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                                           screen, "-nolisten", "tcp", "-noreset"};
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.emplace_back(*e);
    mXvfb = Spawn(args, env, mLogPath, ends[1]);
    close(ends[1]);
    if (mXvfb <= 0) {
        close(ends[0]);
        mXvfb = -1;
        mError = "cannot start Xvfb: fork failed";
        return false;
    }

    // The number, then a newline, once the server takes connections.
    int ended = -1;  // the server's exit status once it has ended (reaped once)
    const auto hasEnded = [&] {
        if (ended < 0) ended = EndedWith(mXvfb);
        return ended >= 0;
    };
    std::string digits;
    bool done = false;
    const auto bound = Clock::now() + kStartBound;
    while (!done && Clock::now() < bound) {
        pollfd wait{ends[0], POLLIN, 0};
        if (poll(&wait, 1, 50) > 0) {
            char c = 0;
            const ssize_t got = read(ends[0], &c, 1);
            if (got == 1) {
                if (c == '\n') {
                    done = !digits.empty();
                } else if (c >= '0' && c <= '9') {
                    digits += c;
                }
                continue;
            }
            if (got < 0 && errno != EINTR && errno != EAGAIN) std::this_thread::sleep_for(kPollStep);
            if (got == 0) {
                // The server closed its end: it has ended or is ending.
                const auto ending = Clock::now() + kStopBound;
                while (!hasEnded() && Clock::now() < ending) std::this_thread::sleep_for(kPollStep);
                break;
            }
        }
        if (hasEnded()) break;
    }
    close(ends[0]);
    if (hasEnded()) {
        mXvfb = -1;
        Fail("Xvfb ended with status " + std::to_string(ended) + " before it took connections" +
             (ended == 127 ? " (is it installed? scripts/deps.sh installs it)" : ""));
        return false;
    }
    if (!done) {
        Fail("Xvfb gave no display number");
        return false;
    }
    mNumber = std::atoi(digits.c_str());
    mDisplayName = ":" + digits;

    // The server answers a client.
    while (Clock::now() < bound) {
        if (Display* display = XOpenDisplay(mDisplayName.c_str())) {
            XCloseDisplay(display);
            return true;
        }
        if (hasEnded()) {
            mXvfb = -1;
            break;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    Fail("Xvfb on " + mDisplayName + " does not answer");
    return false;
}

bool Server::StartWindowManager() {
    const std::vector<std::string> args = {"openbox", "--sm-disable"};
    mWindowManager = Spawn(args, EnvironmentWith("DISPLAY", mDisplayName), mLogPath, -1);
    if (mWindowManager <= 0) {
        mWindowManager = -1;
        Fail("cannot start openbox: fork failed");
        return false;
    }
    Display* display = XOpenDisplay(mDisplayName.c_str());
    if (display == nullptr) {
        Fail("Xvfb on " + mDisplayName + " stopped answering");
        return false;
    }
    const auto bound = Clock::now() + kStartBound;
    bool managed = false;
    while (Clock::now() < bound) {
        if (ManagerAnswers(display)) {
            managed = true;
            break;
        }
        const int status = EndedWith(mWindowManager);
        if (status >= 0) {
            mWindowManager = -1;
            XCloseDisplay(display);
            Fail("openbox ended with status " + std::to_string(status) +
                 (status == 127 ? " (is it installed? scripts/deps.sh installs it)" : ""));
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    const bool maps = managed && ManagerMapsWindows(display, bound);
    XCloseDisplay(display);
    if (!managed) {
        Fail("openbox does not manage " + mDisplayName);
        return false;
    }
    if (!maps) {
        Fail("openbox on " + mDisplayName + " does not map windows");
        return false;
    }
    return true;
}

void Server::Stop() {
    EndChild(mWindowManager);
    mWindowManager = -1;
    EndChild(mXvfb);
    mXvfb = -1;
    mNumber = -1;
    mDisplayName.clear();
}

}  // namespace xvfb
