#pragma once
// The dialog that flies in over the board when a picture is finished. It shows the
// finished picture at the size class of the level (normal, big, or big and 1.5 as wide as
// high: the description holds an image, its background and its frame for each), and
// reveals the stars earned one after the other, each with two rings that grow and fade
// behind it and the sound "gotstar". Its buttons (repeat 1, main menu 2, next level 3)
// close it with their id; the board, its fly listener, acts on the result.
//
// The stars are those of the level's star list for the player's difficulty that the star
// registry knows, in the list's order: for each a label with its text, an empty star
// shape, and the star itself, hidden until it is revealed; they stand in a column from the
// description's box "stars" (its x and y the first star's middle, its h the step down to
// the next, its w the width of the labels right of the stars). The stars revealed are the
// ones earned, whichever places they hold in the list: a star whose condition the level's
// statistics fail stays an empty shape beside its text.
//
// Reveal states: 4 flying in, 2 revealing, 3 every earned star shown, 0 nothing to reveal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/level_result.h"
#include "data/xml.h"
#include "gfx/static_image.h"
#include "gfx/timed_draw_list.h"
#include "ui/fly_window.h"

class TLevelInfoMosaic;
class TMyButton;
class TMyImage;
class TSimpleTextImage;

inline constexpr int32_t kLevelCompleteId = 314;

enum : int32_t {
    kRevealNone = 0,
    kRevealRunning = 2,
    kRevealDone = 3,
    kRevealWaiting = 4,
};

class TLevelCompleteWindow : public TFlyWindow {
public:
    // Copies the result; the level and the statistics are read while it is built. The
    // picture is the board's.
    TLevelCompleteWindow(const TLevelResult& result, const TLevelInfoMosaic* level, const TLevelStats* stats,
                         TFlyWindowListener* listener);
    // The picture control's shared texture goes first, then the rings.
    ~TLevelCompleteWindow() override;

    void LoadFromXml(const std::string& path, bool loadFile) override;
    // The flight, then the reveal and the rings (nothing once the window is done).
    bool Update(float seconds) override;
    // The panel, the rings, then the stars; the labels and buttons follow as children.
    void DrawSelf() override;
    void DrawOver() override {}
    void OnArrived(TFlyWindow* window, int32_t id) override;
    void OnFlyOutStarted(TFlyWindow* window, int32_t id) override;

    const TLevelResult& GetResult() const { return mResult; }
    int32_t GetRevealState() const { return mRevealState; }
    int32_t GetNextStar() const { return mNextStar; }
    TMyImage* GetPictureControl() const { return mPicture; }
    const std::vector<TSimpleTextImage*>& GetStarLabels() const { return mStarLabels; }
    const std::vector<std::unique_ptr<StaticImage>>& GetStarShapes() const { return mStarShapes; }
    const std::vector<std::unique_ptr<StaticImage>>& GetStarImages() const { return mStarImages; }
    const TTimedDrawList& GetRings() const { return mRings; }
    TMyButton* GetNextLevelButton() const { return mNextLevel; }
    // Whether the level earned rewards new in this run; the board tells it.
    void SetNewRewards(bool earned) { mNewRewards = earned; }
    bool HasNewRewards() const { return mNewRewards; }

private:
    // The controls of the preview type shown, the others hidden.
    void ShowSizeClass();
    void RenderPicture();
    void BuildStars();
    // The place in the list of the n-th earned star (from 0); the list's size when there is
    // no such star.
    size_t EarnedStar(int32_t n) const;
    void RevealStar();
    // A star's middle on screen.
    float StarX(size_t index) const;
    float StarY(size_t index) const;

    TLevelResult mResult;
    const TLevelInfoMosaic* mLevel;
    const TLevelStats* mStats;
    TMyButton* mNextLevel = nullptr;
    TMyButton* mMainMenu = nullptr;
    TMyButton* mRepeat = nullptr;
    TMyImage* mPicture = nullptr;
    bool mNewRewards = false;
    StaticImage mRenderTarget;
    int32_t mRevealState = kRevealWaiting;
    float mRevealTimer = 0.0f;
    float mRevealInterval = 0.5f;
    int32_t mNextStar = 0;
    // Index-aligned: star i of the list.
    std::vector<TSimpleTextImage*> mStarLabels;
    std::vector<std::unique_ptr<StaticImage>> mStarShapes;
    std::vector<std::unique_ptr<StaticImage>> mStarImages;
    // Each star's middle, relative to the window.
    std::vector<TPoint> mStarPlaces;
    // Whether the statistics earn star i (every star, without statistics).
    std::vector<bool> mStarEarned;
    TTimedDrawList mRings;
};
