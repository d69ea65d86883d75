#pragma once
// The program folder, the save-folder names and the SDL window.

#include <string>

struct SDL_Window;

class TAppEnvironment {
public:
    TAppEnvironment();
    ~TAppEnvironment();
    TAppEnvironment(const TAppEnvironment&) = delete;
    TAppEnvironment& operator=(const TAppEnvironment&) = delete;

    // The program's folder becomes the current directory.
    void SetExeDirCurrent();
    const std::string& GetProgramFolder() const { return mProgramFolder; }

    void SetGameFolderName(const std::string& name) { mGameFolder = name; }
    const std::string& GetGameFolderName() const { return mGameFolder; }
    void SetCompanyFolderName(const std::string& name) { mCompanyFolder = name; }
    const std::string& GetCompanyFolderName() const { return mCompanyFolder; }

    // Application-data folder + "/" + company folder. Empty when there is no
    // application-data folder or no company folder name: nothing is ever written under
    // the file-system root or loose in the application-data folder.
    std::string GetCompanyFolder() const;
    // Company folder + "/" + game folder: the save folder that "user:" names. Empty when
    // the company folder is, or when the game folder has no name yet.
    std::string GetUserFolder() const;
    // Creates the folders up to the save folder; answers whether the save folder is there.
    bool CreateUserFolders();
    void CreateUserSubFolder(const std::string& name);

    // Switches the window between full screen and a window of the given size. Where no
    // window manager makes a window full screen, the window covers its display itself.
    void SetDisplayMode(int width, int height, bool fullscreen);
    // The window covers its display without SDL's full screen (see SetDisplayMode).
    bool WindowCoversDisplay() const { return mCoversDisplay; }

    SDL_Window* GetWindow() const { return mWindow; }
    void SetWindow(SDL_Window* window) {
        mWindow = window;
        mCoversDisplay = false;
    }

private:
    std::string mProgramFolder;
    std::string mGameFolder;
    std::string mCompanyFolder;
    SDL_Window* mWindow = nullptr;
    bool mCoversDisplay = false;
};

TAppEnvironment* GetAppEnvironment();
void DestroyAppEnvironment();

// The user's application-data folder; empty when the platform has none.
std::string GetAppDataFolder();
// The program has no language setting: always empty.
std::string GetLanguageCode();

// A folder name taken from data (the terminology's "gamenamepath") is usable only when it
// cannot climb or leave the application-data folder.
bool IsSafeFolderName(const std::string& name);
