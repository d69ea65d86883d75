#pragma once
// The board on a stage of its own, inside the drawing sandbox: generated pictures, a
// "stages.xml" and a global description with the board's boxes written into the sandbox,
// a player with a save folder, a host window (window 4) shown in the window manager that
// forwards everything to the board as the board window does, stand-in screens that make
// plain fly windows and remember what the board asked for, and a sound manager whose
// requests are written down. Time comes only from the updates the tests make.
//
// Pictures are one row of 2 x 2 pixel regions; the view (200 x 20 at 100, 100) shows them
// at zoom 10. The palette's swatches are 56 pixels: colour c's swatch is at
// (300 + 58 (c mod 4), 100 + 58 (c div 4)), two rows a page.
//
//   stage 0   duo (colours 0 0 1 1), duo1 (0 1), duo2 (0 0 1 1 1)
//   stage 1   many (eight regions of colour 0, one of colour 1), maxerrors 3
//   stage 2   last (0 1)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_log_fixture.h"
#include "audio/sound_manager.h"
#include "core/environment.h"
#include "core/log.h"
#include "data/terminology.h"
#include "game/board_mahjong.h"
#include "game/mosaic_star.h"
#include "game/picture_format.h"
#include "game/profile_keys.h"
#include "game/reward.h"
#include "game/settings.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "game/user_info.h"
#include "game_data_fixture.h"
#include "gfx/video_fixture.h"
#include "ui/classic_window.h"
#include "ui/fly_window.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"

namespace boardtest {

constexpr uint32_t Abgr(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}
inline uint32_t KeyOf(int region) { return Abgr(20 + 10 * static_cast<uint32_t>(region), 200, 40); }
inline uint32_t ColorOf(int color) { return color == 0 ? Abgr(220, 60, 40) : Abgr(40, 90, 220); }

// The board window of the game in small: window 4, the board's host.
class TTestHost : public TClassicWindow, public TGameBaseListener {
public:
    TTestHost() : TClassicWindow(TGlobalWindowBox{"board"}) {}
    void OnNextLevel(TGameBase*) override { ++nextLevelCalls; }
    bool Update(float seconds) override {
        TBoardMahjong* board = GetBoard();
        board->Update(seconds);
        if (board->pauseCount > 0) return false;
        return TClassicWindow::Update(seconds);
    }
    void DrawSelf() override {
        TClassicWindow::DrawSelf();
        GetBoard()->Draw();
    }
    void DrawOver() override { GetBoard()->DrawOverlay(); }
    void OnMouseDown(const TWindowMouseEvent& e) override { GetBoard()->OnMouseDown(e); }
    void OnMouseUp(const TWindowMouseEvent& e) override { GetBoard()->OnMouseUp(e); }
    void OnMouseMove(const TWindowMouseEvent& e) override { GetBoard()->OnMouseMove(e); }
    void OnMouseDrag(const TWindowMouseEvent& e) override { GetBoard()->OnDrag(e); }
    void OnMouseWheel(const TWindowMouseEvent& e) override { GetBoard()->OnWheel(e); }
    void OnDoubleClick(const TWindowMouseEvent& e) override { GetBoard()->OnDoubleClick(e); }
    // The board decides what a pause means; the host keeps updating.
    void SetPaused(bool paused) override { GetBoard()->SetPaused(paused); }

    int nextLevelCalls = 0;
};

// A dialog the stand-in screens make: a plain fly window of that id.
class TStandInDialog : public TFlyWindow {
public:
    TStandInDialog(TFlyWindowListener* listener, int32_t id) : TFlyWindow(listener, std::string()) { mId = id; }
    void LoadFromXml(const std::string&, bool) override {
        mState = kFlyShown;
        mWidth = 200;
        mHeight = 100;
        mX = 583;
        mY = 334;
    }
};

// A screen the board shows in its place.
class TStandInScreen : public TMyWindow {
public:
    explicit TStandInScreen(int32_t id) { mId = id; }
};

struct TStandInScreens : TBoardScreens {
    TMyWindow* MakeMainMenu() override {
        ++mainMenus;
        return new TStandInScreen(5);
    }
    TMyWindow* MakeMapWindow() override {
        ++maps;
        return new TStandInScreen(6);
    }
    TMyWindow* MakeGameMenu(TFlyWindowListener* listener) override { return Dialog(listener, kGameMenuWindowId); }
    TMyWindow* MakeLevelComplete(const TLevelCompleteRequest& request) override {
        completeRequests.push_back(request);
        completeResults.push_back(*request.result);
        return Dialog(request.listener, kLevelCompleteWindowId);
    }
    TMyWindow* MakeMessageBox(TFlyWindowListener* listener, const std::string&, const std::string& message,
                              int32_t id) override {
        messages.push_back(message);
        return Dialog(listener, id);
    }
    // As the tutorial window does: once per player, the pair recorded as it is shown.
    void ShowTutorialHint(bool, const std::string& key, int32_t target, const std::string& sound) override {
        asked.push_back(key);
        if (GetUserInfo()->HasPair(kProfileHelpShown, key)) return;
        shown.push_back(key);
        targets.push_back(target);
        sounds.push_back(sound);
        GetUserInfo()->AddPair(kProfileHelpShown, key);
    }
    void SetTutorialListener(TMyTutorialWindowListener* listener) override { tutorialListener = listener; }
    void CloseTutorial(int32_t) override { ++tutorialCloses; }

    TMyWindow* Dialog(TFlyWindowListener* listener, int32_t id) {
        auto dialog = MakeWindow<TStandInDialog>(listener, id);
        lastDialog = dialog.get();
        return dialog.release();
    }

    int mainMenus = 0;
    int maps = 0;
    int tutorialCloses = 0;
    std::vector<TLevelCompleteRequest> completeRequests;
    std::vector<TLevelResult> completeResults;
    std::vector<std::string> messages;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    std::vector<int32_t> targets;
    std::vector<std::string> sounds;
    TMyTutorialWindowListener* tutorialListener = nullptr;
    TFlyWindow* lastDialog = nullptr;
};

using audiotest::TSoundLog;

class BoardTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        WriteAssets();
        GlobalUIHolder().Clear();
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/board.xml"));
        GetTerminology()->Load("termins.xml");
        InitStarRegistry();
        LoadStages("stages.xml");
        GetRewardStats() = TRewardConnector();
        GetUserInfo()->SetListener(nullptr);
        GetUserInfo()->GetPaintSettings() = TBasePaintByNumberSettings();
        CreateSettings("mysettings")->AddUser("Ann");
        GetUserInfo()->SetDifficultyPreset(0);
        auto screens = std::make_unique<TStandInScreens>();
        mScreens = screens.get();
        SetBoardScreens(std::move(screens));
        GetSoundManager()->SetRequestListener(&mSounds);
        mHost = MakeWindow<TTestHost>().release();
        GetWindowManager()->ShowWindow(mHost, false, 0);
    }
    void TearDown() override {
        DestroyBoard();
        DestroyWindowManager();
        if (SoundManagerExists()) DestroySoundManager();
        SetBoardScreens(nullptr);
        GlobalUIHolder().Clear();
        DestroySettings();
        GetUserInfo()->SetListener(nullptr);
        GetUserInfo()->Reset();
        gamedatatest::FreeGameData();
        FreeStarRegistry();
        DestroyTerminology();
        VideoTest::TearDown();
    }

    // ---- assets -----------------------------------------------------------------------
    void SavePng(const std::string& relative, int w, int h, const std::vector<uint32_t>& abgr) {
        Box().WriteFile(relative, "");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = abgr[static_cast<size_t>(y * w + x)];
        }
        ASSERT_EQ(IMG_SavePNG(s, Box().Path(relative).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void SolidPng(const std::string& relative, int w, int h, uint32_t abgr = 0xFFFFFFFFu) {
        SavePng(relative, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), abgr));
    }
    // A row of 2 x 2 regions of the colours, colour indices in order of first use.
    void WritePicture(const std::string& name, const std::vector<int>& colors) {
        const int w = 2 * static_cast<int>(colors.size());
        std::vector<uint32_t> index(static_cast<size_t>(w * 2));
        std::vector<uint32_t> result(index.size());
        std::string xml = "<picture name='assets/pic/img/" + name + "'>";
        for (size_t i = 0; i < colors.size(); ++i) {
            const int x = 2 * static_cast<int>(i);
            for (int py = 0; py < 2; ++py) {
                for (int px = x; px < x + 2; ++px) {
                    index[static_cast<size_t>(py * w + px)] = KeyOf(static_cast<int>(i));
                    result[static_cast<size_t>(py * w + px)] = ScramblePictureResultPixel(ColorOf(colors[i]));
                }
            }
            const uint32_t c = ColorOf(colors[i]);
            const std::string rect = std::to_string(x) + ".0.2.2";
            const uint32_t k = KeyOf(static_cast<int>(i));
            xml += "<rect rect='" + rect + "' prevrect='" + rect + "' numrect='" + rect + "' color='" +
                   std::to_string(c & 0xFF) + "." + std::to_string((c >> 8) & 0xFF) + "." +
                   std::to_string((c >> 16) & 0xFF) + ".255' coloridx='" + std::to_string(colors[i]) +
                   "' infocolor='" + std::to_string(k & 0xFF) + "." + std::to_string((k >> 8) & 0xFF) + "." +
                   std::to_string((k >> 16) & 0xFF) + ".255'/>";
        }
        xml += "</picture>";
        Box().WriteFile("assets/pic/" + name + ".xml", xml);
        SavePng("assets/pic/img/" + name + ".png", w, 2, index);
        SavePng("assets/pic/img/" + name + "result2.png", w, 2, result);
    }
    void WriteAssets() {
        WritePicture("duo", {0, 0, 1, 1});
        WritePicture("duo1", {0, 1});
        WritePicture("duo2", {0, 0, 1, 1, 1});
        WritePicture("many", {0, 0, 0, 0, 0, 0, 0, 0, 1});
        WritePicture("last", {0, 1});
        const std::string stars = " stars='complete,2hint,0error;complete,1hint,0error;complete,0hint;complete,80time'";
        Box().WriteFile("assets/stages.xml",
                        "<stagesinfo><stages folder='pic/'>"
                        "<stage><level filename='duo.xml' laytype='1'" + stars + " sound='picturedone'/>"
                        "<level filename='duo1.xml' laytype='1'" + stars + "/>"
                        "<level filename='duo2.xml' laytype='1'" + stars + "/></stage>"
                        "<stage><level filename='many.xml' laytype='1' maxerrors='3'" + stars + "/></stage>"
                        "<stage><level filename='last.xml' laytype='21'" + stars + "/></stage>"
                        "</stages></stagesinfo>");
        SolidPng("assets/textures/tilesets/color.png", 56, 56);
        SolidPng("assets/textures/gui/button.png", 60, 160);
        SolidPng("assets/textures/gui/track.png", 120, 20);
        SolidPng("assets/textures/gui/thumb.png", 20, 20);
        SolidPng("assets/textures/gui/mark.png", 16, 16);
        Box().WriteFile("assets/ui/board.xml", R"(<interface>
  <style name="btn" type="button" image="textures/gui/button" states="4"/>
  <object name="board" type="window" x="683" y="384" w="1366" h="768"/>
  <object name="paintview" x="100" y="100" w="200" h="20"/>
  <object name="colortable" x="300" y="100" w="230" h="116"/>
  <object name="offsettable" x="600" y="600"/>
  <object name="imageback" type="image" image="textures/gui/mark" x="0" y="700" allowmousereaction="0"/>
  <object name="hintbtn" type="button" style="btn" x="100" y="300"/>
  <object name="menubtn" type="button" style="btn" x="200" y="300"/>
  <object name="rescalebtn" type="button" style="btn" x="300" y="300"/>
  <object name="colorupbtn" type="button" style="btn" x="600" y="100"/>
  <object name="colordownbtn" type="button" style="btn" x="600" y="200"/>
  <object name="scalesld" type="slider" image="textures/gui/track" tumb="textures/gui/thumb" x="100" y="400"/>
  <object name="fillcolorsld" type="slider" image="textures/gui/track" tumb="textures/gui/thumb" x="100" y="450"/>
  <object name="imageerror1" type="image" image="textures/gui/mark" x="700" y="300" allowmousereaction="0"/>
  <object name="imageerror2" type="image" image="textures/gui/mark" x="720" y="300" allowmousereaction="0"/>
  <object name="imageerror3" type="image" image="textures/gui/mark" x="740" y="300" allowmousereaction="0"/>
  <object name="imageerror4" type="image" image="textures/gui/mark" x="760" y="300" allowmousereaction="0"/>
  <object name="GameTypeLbl" type="imagetext" x="700" y="400" w="100" h="20"/>
  <object name="TimerValueLbl" type="imagetext" x="700" y="450" w="100" h="20"/>
</interface>)");
    }

    // ---- playing ----------------------------------------------------------------------
    TBoardMahjong* Board() { return GetBoard(); }
    TModeProgress& Progress() { return GetUserInfo()->GetCurrentModeProgress(); }
    // The host's attach, with the profile on that level.
    TBoardMahjong* Play(int32_t stage, int32_t level) {
        Progress().stageIndex = stage;
        Progress().levelIndex = level;
        AttachBoard(GetBoard(), nullptr, mHost);
        return GetBoard();
    }
    static TWindowMouseEvent At(int32_t x, int32_t y, int32_t buttons = kMouseButtonLeft) {
        TWindowMouseEvent e;
        e.x = e.screenX = x;
        e.y = e.screenY = y;
        e.buttons = buttons;
        return e;
    }
    // The middle of a region of the picture being played.
    TWindowMouseEvent OnRegion(int region) {
        TColorByNumber& picture = Board()->GetPicture();
        const int32_t cell = static_cast<int32_t>(2.0f * picture.GetZoom());
        return At(picture.GetDrawOriginX() + cell * region + cell / 2, picture.GetDrawOriginY() + cell / 2);
    }
    static TWindowMouseEvent OnSwatch(int color) { return At(328 + 58 * (color % 4), 128 + 58 * (color / 4)); }
    // A press and a release through the window manager, as the frame loop delivers them.
    void Click(const TWindowMouseEvent& at) {
        TMyWindowManager* manager = GetWindowManager();
        manager->OnMouseDown(at);
        manager->OnMouseUp(at);
    }
    // The window manager's updates, in steps of 1/60 s.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) GetWindowManager()->Update(1.0f / 60.0f);
    }
    // Closes the open dialog with the result, as its button would, and lets it fly out.
    void CloseDialog(int32_t result) {
        ASSERT_NE(mScreens->lastDialog, nullptr);
        mScreens->lastDialog->Close(result);
        mScreens->lastDialog = nullptr;
        Run(0.1f);
    }
    bool RegionFilled(int region) { return Board()->GetPicture().GetRegions()[static_cast<size_t>(region)]->filled; }
    std::string ProgressFile(const std::string& picture) { return Box().SaveFolder() + "/1/" + picture + ".dat"; }

    TTestHost* mHost = nullptr;
    TStandInScreens* mScreens = nullptr;
    TSoundLog mSounds;
};

}  // namespace boardtest
