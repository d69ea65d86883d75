#pragma once
// The mouse pointer: one of a set of named cursors described in "cursors.xml". A cursor is
// drawn by the game (an image, possibly animated from a strip of frames, drawn at the mouse
// position minus its hot spot after everything else) or handed to the system as a colour
// cursor. The player's custom-cursor setting chooses the family; controls switch the
// current cursor by name ("default", "hand", "handspot", "drag", "text") as the pointer
// moves over them.
//
// "cursors.xml": <cursors><cursor name="" filename="" rect="x,y,w,h" hotspot="x,y"
// frames="1" speed="0" system="0"/>...</cursors>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/static_image.h"
#include "gfx/texture.h"

class TGameCursor {
public:
    TGameCursor() = default;
    TGameCursor(const TGameCursor&) = delete;
    TGameCursor& operator=(const TGameCursor&) = delete;
    virtual ~TGameCursor() = default;

    // Loads the image through the texture cache; a strip keeps at most as many frames as
    // the image holds cells.
    virtual void LoadImage();
    // Advances the frame timer; a new frame shows once a frame's time has passed.
    virtual void Update(float seconds);
    // Back to frame 0 with the timer at 0.
    virtual void Activate();
    // Draws with the hot spot at the mouse position.
    virtual void Draw(int32_t mouseX, int32_t mouseY);
    // Draws centred at (x, y).
    virtual void DrawAt(int32_t x, int32_t y);

    // The rectangle of frame i in the image, cut to the image once it is loaded.
    SDL_Rect FrameRect(int32_t index) const;

    std::string name;
    std::string fileName;
    int32_t rectX = 0;
    int32_t rectY = 0;
    int32_t rectW = 0;
    int32_t rectH = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    int32_t frames = 1;
    float speed = 0.0f;
    bool system = false;
    float frameTimer = 0.0f;
    int32_t frame = 0;
    StaticImage image;
};

// The system's colour cursor made from the image file ("assets/" + name, ".png" added when
// the name has no "."). The SDL cursor is made on the first activation and kept until the
// cursor is deleted.
class TSystemGameCursor : public TGameCursor {
public:
    TSystemGameCursor() = default;
    ~TSystemGameCursor() override;

    void Update(float) override {}
    void Activate() override;
    void Draw(int32_t, int32_t) override {}

    SDL_Cursor* GetSdlCursor() const { return mSdlCursor; }

protected:
    // The SDL colour cursor of the image file, or null without a picture (or where the
    // video driver has no cursors).
    virtual SDL_Cursor* MakeSdlCursor();

private:
    SDL_Cursor* mSdlCursor = nullptr;
    bool mMade = false;
};

class TGameCursors {
public:
    TGameCursors() = default;
    TGameCursors(const TGameCursors&) = delete;
    TGameCursors& operator=(const TGameCursors&) = delete;
    virtual ~TGameCursors();

    // Reads the cursors of the file (appending them), loads their images and selects
    // "default". A missing file leaves the set as it was.
    void LoadCursors(const std::string& fileName);
    // The first cursor of that name in the current family (drawn ones in custom mode).
    TGameCursor* Find(const std::string& name) const;
    // Makes the named cursor current and activates it, unless it is current already or
    // the family has none of that name.
    void Select(const std::string& name);
    void SelectDefault();
    // Custom true: drawn cursors and no system pointer; false: the system-cursor family.
    // The current cursor switches to its namesake in the new family when there is one.
    void SetSystemMode(bool custom);

    void Update(float seconds);
    // Draws the current cursor while the pointer is inside the window.
    void Draw();

    void SetInside(bool inside) { mInside = inside; }
    bool IsInside() const { return mInside; }
    void SetPosition(int x, int y) {
        mMouseX = x;
        mMouseY = y;
    }
    int GetX() const { return mMouseX; }
    int GetY() const { return mMouseY; }
    // Drawn-cursor mode: the game draws its own cursors (custom mode).
    bool IsDrawnMode() const { return mCustomMode; }
    bool IsCustomMode() const { return mCustomMode; }
    bool IsEnabled() const { return mEnabled; }
    TGameCursor* GetCurrent() const { return mCurrent; }
    size_t Count() const { return mCursors.size(); }
    TGameCursor* At(size_t index) const { return mCursors[index].get(); }
    // Whether the system pointer should show: outside custom mode, and in custom mode as
    // long as no drawn cursor with an image is current (so there is always a pointer).
    bool WantsSystemPointer() const;

private:
    void ApplyPointerVisibility() const;

    std::vector<std::unique_ptr<TGameCursor>> mCursors;
    TGameCursor* mCurrent = nullptr;
    int mMouseX = 0;
    int mMouseY = 0;
    bool mInside = true;
    bool mEnabled = true;
    bool mCustomMode = true;
};

TGameCursors* GetGameCursors();
bool GameCursorsExist();
void DestroyGameCursors();
