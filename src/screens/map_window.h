#pragma once
// The map of pictures: one page per stage of the current game mode, each page a set of
// tiles (at most eight) with live previews of the stage's pictures, the page buttons, the
// page dots, the button back to the main menu and the two mode tabs. A click on a tile
// plays that picture on the board window. Three tutorial tips belong here: how to start,
// how to go on to the next stage, and that the later stages stay locked until every
// picture of the first one is done.
//
// The page count is the current mode's stage count; the page shown and the stage index
// read from the profile are kept inside it. The mode tabs are not drawn with the other
// children: the window draws them under their labels, in the look decided here (the shown
// set's tab normal, the other's disabled), so that the tabs show which set is shown.

#include <cstdint>
#include <string>

#include "screens/layout_item.h"
#include "ui/classic_window.h"

class TMyButton;
class TPointPageShower;

inline constexpr int32_t kMapWindowId = 6;

class TMapWindow : public TClassicWindow, public TMyWindowListener, public TPointPageShowerListener {
public:
    TMapWindow();
    ~TMapWindow() override;

    void LoadFromXml(const std::string& path, bool loadFile) override;
    // Children and fade, the previews, then the tips' timers; never finishes.
    bool Update(float seconds) override;
    // After a render-target reset: the controls and the cached background, as every
    // classic window, then the shown tiles' previews loaded anew.
    void ReloadTextures() override;
    // The background, then the tiles.
    void DrawSelf() override;
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnMouseMove(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    // The pointer went onto a control or out of the window: no card stays outlined.
    void OnMouseLeave() override;
    void OnMouseDrag(const TWindowMouseEvent&) override {}
    // In place of the fade-in: the page of the profile's stage, the tips' timers, music.
    void OnShow() override;
    // The tip closes; no fade-out.
    void OnHide() override;
    // Keys do not reach the buttons.
    bool OnKeyUp(const TWindowKeyEvent&) override { return false; }

    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    bool GetStateOverride(TMyButton* button, int32_t* state) override;
    // The page dots ask before they turn a page.
    bool CanChangePage() override;
    // The page dots tell of a click on a dot.
    void OnMouseUp(TMyWindow* window, const TWindowMouseEvent& event) override;

    int32_t GetCurrentPage() const { return mCurrentPage; }
    // The current mode's stage count.
    int32_t GetPageCount() const;
    TLayoutItemSet& GetTiles() { return mTiles; }
    TPointPageShower* GetPageDots() const { return mPageDots; }
    float GetTipTimerA() const { return mTipTimerA; }
    float GetTipTimerB() const { return mTipTimerB; }

    using TClassicWindow::OnMouseDown;
    using TClassicWindow::OnMouseMove;
    using TClassicWindow::OnMouseUp;
    using TMyWindowListener::OnMouseDown;
    using TMyWindowListener::OnMouseMove;

private:
    // Page p (kept inside the page count) of the current mode: tiles, dots, page buttons.
    void GoToPage(int32_t page);
    void UpdatePageButtons();
    // Whether every picture of the current mode's first stage has a result; otherwise the
    // locked tip shows.
    bool FirstStageDoneOrTip();
    void SelectTile(const TLayoutItem& tile);

    TMyButton* mNextPage = nullptr;
    TMyButton* mPrevPage = nullptr;
    TMyButton* mMenu = nullptr;
    TMyButton* mMixed = nullptr;
    TMyButton* mUsual = nullptr;
    TPointPageShower* mPageDots = nullptr;
    int32_t mPreviewX = 0;
    int32_t mPreviewY = 0;
    int32_t mCurrentPage = 0;
    TLayoutItemSet mTiles;
    float mTipTimerA = 0.0f;
    float mTipTimerB = 0.0f;
};
