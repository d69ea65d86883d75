#pragma once
// The tiles of a map page. A tile (TLayoutItem) stands for one level of the stage shown: a
// card with the level's picture on it as far as the player has painted it, and a mark once
// every colour is done. The picture is read off the main thread: each tile of the group
// shown starts a worker that loads the picture's preview images and the player's progress
// into pixel surfaces (no renderer call); the main thread polls the tile's ready flag on
// every update and, once it is set, makes the textures and renders the preview into the
// tile's image. Until then the tile shows a loading clock that rocks gently. A picture
// that did not load shows the text "MapPictureMissing" in place of the preview.
//
// The hand-over: the worker writes the picture and the two flags, then sets the ready
// flag with a release store; the main thread reads the flag with an acquire load and only
// then reads what the worker wrote, and it writes none of it while the flag is clear.
// Ownership: what a worker writes (TTilePreview) is shared between the tile and the
// worker's entry in the pool (TPreviewWorkers), so a tile can go (its page rebuilt, the map
// left) while its worker still runs; the pool keeps the result until it has joined the
// worker, on the main thread, so the picture and its textures are always freed there. Every
// worker still alive is joined before shutdown frees anything.
//
// A worker is handed the picture's path and the player's folder name; it reads no settings
// and nothing else shared.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/color_by_number.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"

// What a tile's worker writes. Made on the main thread (the picture loads its number
// sheets there); the worker owns the picture and the complete flag until it sets ready.
struct TTilePreview {
    TColorByNumber picture;
    bool complete = false;
    // The picture did not load: the tile says so instead of showing it.
    bool missing = false;
    std::atomic<bool> ready{false};
};

// How a worker loads a preview: the picture, its path and the player's folder name. The
// game's loader is TColorByNumber::LoadPreview; tests install slower ones.
using TPreviewLoader = std::function<void(TColorByNumber&, const std::string&, const std::string&)>;
// Null puts the game's loader back. Workers already started keep the loader they took.
void SetPreviewLoader(TPreviewLoader loader);

// The workers of the map tiles. Main thread only.
class TPreviewWorkers {
public:
    TPreviewWorkers() = default;
    TPreviewWorkers(const TPreviewWorkers&) = delete;
    TPreviewWorkers& operator=(const TPreviewWorkers&) = delete;
    ~TPreviewWorkers();

    // Loads the preview on a new thread; when no thread can be started, here and now.
    void Start(std::shared_ptr<TTilePreview> preview, const std::string& picturePath,
               const std::string& playerFolder);
    // Joins the workers that have published their result, and lets go of it.
    void Reap();
    // Waits for every worker.
    void JoinAll();
    size_t GetCount() const { return mWorkers.size(); }

private:
    struct TWorker {
        std::thread thread;
        std::shared_ptr<TTilePreview> preview;
    };
    std::vector<TWorker> mWorkers;
};

TPreviewWorkers& GetPreviewWorkers();
// Shutdown: every worker joined before anything they might read is freed.
void JoinPreviewWorkers();

class TLayoutItem : public IncValueListener {
public:
    // The tile side, in both directions.
    static constexpr int32_t kSize = 200;

    // The shared images belong to the tile set.
    TLayoutItem(int32_t levelIndex, std::string picturePath, int32_t previewX, int32_t previewY,
                StaticImage* background, StaticImage* hoverFrame);
    ~TLayoutItem() override;
    TLayoutItem(const TLayoutItem&) = delete;
    TLayoutItem& operator=(const TLayoutItem&) = delete;

    // The loading tween starts over.
    void OnTweenFinished(TTween& tween) override;

    // Starts the worker of this tile.
    void StartPreview(const std::string& playerFolder);
    // For a new renderer: when no worker runs, the textures go (here, on the main thread)
    // and the preview loads again.
    void RestartPreview(const std::string& playerFolder);
    // The upload once the worker is done, then the tween.
    void UpdatePreview(float seconds);
    // At the tile's place plus (x, y).
    void Draw(int32_t originX, int32_t originY);
    bool Holds(int32_t px, int32_t py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = kSize;
    int32_t height = kSize;
    bool hovered = false;
    bool pressed = false;

    int32_t GetLevelIndex() const { return mLevelIndex; }
    const std::string& GetPicturePath() const { return mPicturePath; }
    bool IsReady() const { return mPreview->ready.load(std::memory_order_acquire); }
    bool IsUploaded() const { return mUploaded; }
    bool IsComplete() const { return mComplete; }
    // Known once the preview is uploaded; such a tile opens no board.
    bool IsMissing() const { return mMissing; }
    const TTween& GetTween() const { return mTween; }
    StaticImage& GetTileImage() { return mTileImage; }
    const std::shared_ptr<TTilePreview>& GetPreview() const { return mPreview; }

private:
    void DrawMissingText(int32_t centreX, int32_t centreY);

    int32_t mLevelIndex;
    std::string mPicturePath;
    int32_t mPreviewX;
    int32_t mPreviewY;
    StaticImage* mBackground;
    StaticImage* mHoverFrame;
    StaticImage mTileImage;
    StaticImage mCompleteMark;
    bool mUploaded = false;
    // Copied from the preview at the upload.
    bool mComplete = false;
    bool mMissing = false;
    std::shared_ptr<TTilePreview> mPreview;
    TTween mTween;
};

// The tiles of the page shown, in groups of at most eight; group 0 is the one shown. It
// holds the images every tile shares.
class TLayoutItemSet {
public:
    static constexpr size_t kGroupSize = 8;
    static constexpr int32_t kColumns = 4;

    TLayoutItemSet();

    // The tiles of stage `stage` of the mode's list (mode 1 the second list, any other the
    // first), laid out, the workers of group 0 started for the player's folder.
    void Build(int32_t stage, int32_t mode, int32_t previewX, int32_t previewY, const std::string& playerFolder);
    void Clear();
    void UpdatePreviews(float seconds);
    void RestartPreviews(const std::string& playerFolder);
    void Draw(int32_t originX, int32_t originY);

    // Group 0's tile under the point, or null.
    TLayoutItem* HitTest(int32_t px, int32_t py) const;
    void OnPress(int32_t px, int32_t py);
    void OnMove(int32_t px, int32_t py);
    void OnRelease();

    const std::vector<std::vector<std::unique_ptr<TLayoutItem>>>& GetGroups() const { return mGroups; }
    // Group 0, or an empty list.
    const std::vector<std::unique_ptr<TLayoutItem>>& ShownGroup() const;
    StaticImage& GetBackground() { return mBackground; }

private:
    std::vector<std::vector<std::unique_ptr<TLayoutItem>>> mGroups;
    StaticImage mBackground;
    StaticImage mHoverFrame;
    StaticImage mGoldStar;
    StaticImage mGrayStar;
};
