#pragma once
// The cursor set. Until the cursor service lands it only tracks the pointer: it is never
// in drawn mode, so the system pointer stays visible.

class TGameCursors {
public:
    virtual ~TGameCursors() = default;
    void Update(float dt);
    void SetInside(bool inside) { mInside = inside; }
    bool IsInside() const { return mInside; }
    void SetPosition(int x, int y) {
        mX = x;
        mY = y;
    }
    int GetX() const { return mX; }
    int GetY() const { return mY; }
    // Drawn-cursor mode: the game draws its own cursor and hides the system's.
    bool IsDrawnMode() const { return false; }
    // Draws the current cursor when the pointer is inside and the set is visible.
    void Draw();

private:
    bool mInside = true;
    int mX = 0;
    int mY = 0;
};

TGameCursors* GetGameCursors();
bool GameCursorsExist();
void DestroyGameCursors();
