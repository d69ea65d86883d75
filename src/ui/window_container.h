#pragma once
// The tree part of every window: name, id, rectangle, alpha, start delay, and the child
// windows it owns (the last child is the topmost). TMyWindow adds drawing and input on
// top; the container is never used on its own.
//
// A window is not copyable. A copy of the old memberwise kind shared its parent's and its
// children's pointers, so two owners deleted the same windows. A window that needs a twin
// makes one with Clone (TMyWindow), which copies the values and none of the tree links.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMyWindow;

class TMyWindowContainer {
public:
    TMyWindowContainer();
    TMyWindowContainer& operator=(const TMyWindowContainer&) = delete;
    virtual ~TMyWindowContainer();

    virtual int32_t GetType() const { return 0; }
    // Updates every child (with 0.016 s where its fixed-step flag is set); answers the
    // container's own finished flag. Visibility and pausing are not tested here.
    virtual bool Update(float seconds);
    // The direct child of that name; hiding it also clears its hovered flag.
    virtual void SetChildVisible(const std::string& name, bool visible);
    virtual void SetAlpha(float alpha) { mAlpha = alpha; }
    // The product of the ancestors' alphas, the window's own excluded.
    virtual float GetParentAlpha() const;
    virtual bool IsDelayOver() const { return mStartDelay == 0.0f; }
    // Counts the start delay down (never below 0); answers IsDelayOver.
    virtual bool UpdateDelay(float seconds);
    virtual void ReloadTextures();
    virtual void ReleaseTextures();

    // The first direct child with that exact name, or null.
    TMyWindow* FindChild(const std::string& name) const;
    TMyWindow* FindChildById(int32_t id) const;
    // True when the window is a child or, recursively, a descendant of this one. Compares
    // pointers only, so it is safe with a window that no longer exists.
    bool IsDescendant(const TMyWindow* window) const;
    // Empties the child list from the front: each child loses its parent (with recursive,
    // its own children are removed the same way first) and, with destroy, is deleted.
    // Children removed without destroy belong to whoever kept a pointer to them.
    void RemoveChildren(bool destroy, bool recursive);
    // x and y plus those of every ancestor.
    void GetAbsolutePosition(int32_t& x, int32_t& y) const;
    // Sets the disabled flag of every descendant.
    void SetChildrenDisabled(bool disabled);

    // Takes the child over (out of its old parent's list first) and appends it; answers it.
    TMyWindow* AddChild(std::unique_ptr<TMyWindow> child);
    size_t GetChildCount() const { return mChildren.size(); }
    TMyWindow* GetChild(size_t index) const { return mChildren[index].get(); }
    TMyWindow* GetParent() const { return mParent; }

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    int32_t GetId() const { return mId; }
    void SetId(int32_t id) { mId = id; }
    float GetAlpha() const { return mAlpha; }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsDisabled() const { return mDisabled; }
    void SetDisabled(bool disabled) { mDisabled = disabled; }
    bool IsAutoDelete() const { return mAutoDelete; }
    void SetAutoDelete(bool autoDelete) { mAutoDelete = autoDelete; }
    bool IsFinished() const { return mFinished; }
    void SetFinished(bool finished) { mFinished = finished; }
    float GetStartDelay() const { return mStartDelay; }
    void SetStartDelay(float seconds) { mStartDelay = seconds; }
    bool IsAutoDraw() const { return mAutoDraw; }
    void SetAutoDraw(bool autoDraw) { mAutoDraw = autoDraw; }
    bool IsHovered() const { return mHovered; }
    void SetHovered(bool hovered) { mHovered = hovered; }
    bool IsFixedStep() const { return mFixedStep; }
    void SetFixedStep(bool fixed) { mFixedStep = fixed; }
    bool IsAbsolute() const { return mAbsolute; }
    void SetAbsolute(bool absolute) { mAbsolute = absolute; }
    int32_t GetDrawOriginX() const { return mDrawOriginX; }
    int32_t GetDrawOriginY() const { return mDrawOriginY; }
    void SetDrawOrigin(int32_t x, int32_t y) {
        mDrawOriginX = x;
        mDrawOriginY = y;
    }

protected:
    struct TCloneTag {};
    // The values of another window, outside any tree: no parent, no children, not
    // hovered, draw origin 0.
    TMyWindowContainer(const TMyWindowContainer& source, TCloneTag);
    // Appends a window built with this one as its parent, unless it is listed already.
    void AdoptChild(TMyWindow* child);
    // Takes the child out of the list without deleting it; null when it is not listed.
    std::unique_ptr<TMyWindow> ReleaseChild(TMyWindow* child);
    // Moves a child to the end of the list.
    void MoveChildToEnd(TMyWindow* child);
    // Deletes every child while this window is still whole.
    void DestroyChildren() { RemoveChildren(true, false); }

    std::string mName;
    int32_t mId = -1;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mDrawOriginX = 0;
    int32_t mDrawOriginY = 0;
    bool mAbsolute = false;
    bool mVisible = true;
    bool mDisabled = false;
    bool mAutoDelete = false;
    bool mFinished = false;
    float mStartDelay = 0.0f;
    float mAlpha = 1.0f;
    bool mAutoDraw = true;
    bool mHovered = false;
    bool mFixedStep = false;

private:
    // A copy would share the tree; only the tagged constructor copies values.
    TMyWindowContainer(const TMyWindowContainer&) = delete;

    TMyWindow* mParent = nullptr;
    std::vector<std::unique_ptr<TMyWindow>> mChildren;
};
