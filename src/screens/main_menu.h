#pragma once
// TMainMenu: the title screen. Behind it runs the backdrop room; two pictures paint
// themselves on either side; in the middle stand the current player's name and the
// buttons to play, choose a player, set the options, read the help, see more games and
// quit.
//
// Play starts where the player is: the name entry when there is no player yet, the map
// when the current mode has been played, and otherwise a new game. A new game resets the
// profile only when neither mode was ever started, so the other mode's progress is never
// lost.
//
// While the screen fader runs or a dialog is open, the menu opens nothing: a dialog opened
// during the fade would outlive the menu it reports to. Each dialog the menu listens to
// dims the menu behind it while it is shown.
//
// "gamename" sounds on the first main menu of a run only; start-up arms it.

#include <cstdint>
#include <memory>
#include <string>

#include "game/effect_color_by_number2.h"
#include "gfx/fader.h"
#include "scene/effector.h"
#include "scene/room.h"
#include "ui/classic_window.h"

class TMyButton;
class TSimpleTextImage;

class TMainMenu : public TClassicWindow,
                  public TFlyWindowListener,
                  public TMyWindowListener,
                  public TEffectorListener {
public:
    static constexpr int32_t kWindowId = 5;
    static constexpr int32_t kQuitQuestionId = 20;
    static constexpr float kShadowAlpha = 0.6f;

    // Id 5, from "ui/mainmenu.xml".
    TMainMenu();
    ~TMainMenu() override;

    using TClassicWindow::OnHide;
    using TClassicWindow::OnMouseDown;
    using TClassicWindow::OnMouseMove;
    using TClassicWindow::OnMouseUp;
    using TClassicWindow::OnShow;

    // The description, the profile, the room and the two pictures.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    // In place of the fade-in: the dialogs go, the music and the room start, the pictures
    // paint themselves from the beginning.
    void OnShow() override;
    bool Update(float seconds) override;
    // The background, the room, then the two pictures.
    void DrawSelf() override;
    // The dimming shadow over the menu.
    void DrawOver() override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;

    // The "notyoulbl" label opens the player selection.
    void OnMouseUp(TMyWindow* window, const TWindowMouseEvent& event) override;

    void OnClosed(TFlyWindow* window, int32_t id, int32_t result) override;
    void OnShow(TFlyWindow* window, int32_t id) override;
    void OnHide(TFlyWindow* window, int32_t id) override;

    // Mode 0 from its start: the profile back to its defaults unless a mode was played,
    // a difficulty chosen when none was, then the map.
    static void StartNewGame();

    const EffectColorByNumber2& GetLeftPicture() const { return mLeftPicture; }
    const EffectColorByNumber2& GetRightPicture() const { return mRightPicture; }
    const TShadow* GetShadow() const { return mShadow.get(); }
    const TRoom& GetRoom() const { return mRoom; }

private:
    // Neither a change of screen nor a dialog under way.
    static bool CanOpen();

    TMyButton* mPlay = nullptr;
    TMyButton* mHelp = nullptr;
    TMyButton* mOptions = nullptr;
    TMyButton* mExit = nullptr;
    TMyButton* mMoreGames = nullptr;
    TMyButton* mProfiles = nullptr;
    TSimpleTextImage* mNameLabel = nullptr;
    TSimpleTextImage* mNotYouLabel = nullptr;
    // The backdrop: loaded from "mainmenu.xml" with the menu, shown with it, updated and
    // drawn every frame; it gets no mouse input.
    TRoom mRoom;
    EffectColorByNumber2 mLeftPicture;
    EffectColorByNumber2 mRightPicture;
    std::unique_ptr<TShadow> mShadow;
    std::string mShownName;
};

// Start-up arms the "gamename" sound; the first main menu shown plays it and disarms it.
void SetGameNameSoundPending(bool pending);
