#pragma once
// The few operating-system services the engine needs, in one place.

#include <string>
#include <vector>

struct SDL_Window;

// The user's application-data folder: $XDG_DATA_HOME, else $HOME/.local/share.
// Empty when neither is set.
std::string PlatformAppDataFolder();

// The folder of the running executable with a trailing "/", from /proc/self/exe.
std::string PlatformProgramFolder();

bool PlatformSetCurrentDirectory(const std::string& path);
// Creates one folder; answers true when it exists afterwards.
bool PlatformMakeDirectory(const std::string& path);
bool PlatformIsDirectory(const std::string& path);
bool PlatformIsRegularFile(const std::string& path);
// Whether anything stands at the path: a file, a folder, a link (even a dangling one).
bool PlatformPathExists(const std::string& path);
enum class TPlatformRenameResult { Renamed, TargetExists, Failed };
// Renames without ever replacing what stands at the new path.
TPlatformRenameResult PlatformRenameNoReplace(const std::string& from, const std::string& to);
// The names in a folder, "." and ".." left out, in no particular order; empty when the
// folder cannot be read.
std::vector<std::string> PlatformFolderEntries(const std::string& path);

// Size of the primary desktop; false (and 0, 0) when SDL video cannot tell.
bool PlatformDesktopSize(int& width, int& height);

// Whether the desktop makes the window full screen when SDL asks. Under X11 that is the
// window manager's work: without one that supports the full-screen state (bare X, kiosk
// sessions, Xvfb) SDL reports full screen while the window keeps its size and place.
// Elsewhere true.
bool PlatformCanMakeFullscreen(SDL_Window* window);

// Keeps the display and the machine awake while `awake` is true. Talks to SDL only when
// the requested state differs from the last one.
void PlatformKeepAwake(bool awake);
// Forgets the remembered keep-awake state (SDL re-initialisation, tests).
void PlatformResetKeepAwake();

enum class TPlatformOpenResult { Started, Refused, NotStarted };
// Opens an absolute http:// or https:// address in the user's browser without blocking.
// Anything else (other schemes, spaces, control characters) is refused; the caller logs.
TPlatformOpenResult PlatformOpenUrl(const std::string& url);
// The address test on its own.
bool PlatformIsOpenableUrl(const std::string& url);

// Windows builds draw through Direct3D and must reload textures after a device reset;
// this build never does.
constexpr bool kPlatformDirect3D = false;
