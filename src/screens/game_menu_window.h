#pragma once
// TGameMenuWindow: the menu the board opens from its menu button while a picture is
// played. It closes with the player's choice, which the board acts on (4 continue, 5
// replay, 3 quit to the main menu, 9 select another level); options, help and the quit
// question open over it, the menu hiding itself until they close, and the difficulty
// dialog opens over it. For a game type that lets the player choose among its tilesets,
// it also pages through them, opening on the current one, and shows the chosen one's
// preview. The board draws no part of a tileset, so the previews are samples of the styles
// the pictures come in: choosing one repaints nothing.
//
// The menu buttons are laid out in the rectangle of the box "gamemenu_box": stacked from
// its top with equal gaps when they fit (a button that would end below the rectangle
// takes the place of the one before it), and across it with equal gaps when they fit
// side by side, else centred on the first button's width. Integer division throughout.
//
// The chosen tileset becomes the board's current one when the menu is built and each time
// the choice changes, never while drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/fly_window.h"

class TMyButton;
struct TGameType;
class TTileSet;

class TGameMenuWindow : public TFlyWindow, public TFlyWindowListener {
public:
    static constexpr int32_t kWindowId = 10;
    static constexpr int32_t kQuitQuestionId = 44;
    enum : int32_t {
        kOptionsId = 1,
        kHelpId = 2,
        kQuitId = 3,
        kContinueId = 4,
        kReplayId = 5,
        kPrevId = 6,
        kNextId = 7,
        kDifficultyId = 8,
        kSelectLevelId = 9,
    };

    // Id 10; the board passes "ui/gamemenu.xml" and itself.
    TGameMenuWindow(const std::string& path, TFlyWindowListener* listener);
    ~TGameMenuWindow() override;

    using TFlyWindow::OnHide;
    using TFlyWindow::OnShow;

    // The description, the layout, the game type's tilesets and the current one's preview.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    // The background, then the chosen tileset's preview.
    void DrawSelf() override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    // A dialog of the menu ended: a confirmed quit closes the menu, anything else brings
    // it back.
    void OnClosed(TFlyWindow* window, int32_t id, int32_t result) override;

    int32_t GetPreviewIndex() const { return mPreviewIndex; }
    const TTileSet* GetPreviewTileSet() const { return mPreviewTileSet; }
    const std::vector<TMyButton*>& GetMenuButtons() const { return mMenuButtons; }

private:
    void LayOutButtons(int32_t x, int32_t y, int32_t w, int32_t h);
    void StepPreview(int32_t delta);
    // The tileset at the preview index becomes current when the game type offers a choice.
    void SelectPreview();
    void HideMenu();

    std::vector<TMyButton*> mMenuButtons;
    const TGameType* mGameType = nullptr;
    int32_t mPreviewX = 0;
    int32_t mPreviewY = 0;
    int32_t mPreviewIndex = 0;
    TTileSet* mPreviewTileSet = nullptr;
    TMyButton* mPrev = nullptr;
    TMyButton* mNext = nullptr;
};
