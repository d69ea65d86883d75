/*
 * Builds the level tiles of a map page, loads their pictures on worker threads and draws them.
 * TLayoutItemSet::Build places the tiles and starts workers for the first group through the shared
 * TPreviewWorkers pool. Each UpdatePreviews call joins finished workers and lets every shown tile
 * upload its result once. Mouse calls only change the hovered and pressed flags, which Draw reads.
 * RestartPreviews sends ready tiles through the same loading path again.
 */
#include "screens/layout_item.h"

#include <mutex>
#include <system_error>
#include <utility>

#include "audio/shared_ops.h"
#include "core/log.h"
#include "data/terminology.h"
#include "game/stages.h"
#include "gfx/fonts/font_registry.h"
#include "ui/ui_info_holder.h"
#include "ui/window.h"

namespace {

constexpr const char* kLoadingTexture = "textures/map/clock";
constexpr const char* kCompleteTexture = "textures/tilesets/complete";
constexpr float kPi = 3.141592653589793f;
constexpr float kRadiansPerDegree = 0.017453292f;
// What a tile whose picture did not load says, centred where the preview would be.
constexpr const char* kMissingText = "MapPictureMissing";
constexpr const char* kMissingFont = "default";
constexpr uint32_t kMissingColour = 0xFF5A4A3Au;
// The rendered preview sits inside the card's border.
constexpr float kTilePictureScale = 0.84f;

// An empty function stands for the game's own loader, which LoadPreview falls back to.
TPreviewLoader& Loader() {
    static TPreviewLoader loader;
    return loader;
}

void LoadPreview(const TPreviewLoader& loader, TTilePreview& preview, const std::string& picturePath,
                 const std::string& playerFolder) {
    if (loader) {
        loader(preview.picture, picturePath, playerFolder);
    } else {
        preview.picture.LoadPreview(picturePath, playerFolder);
    }
    // Both flags are taken from the picture here, on the loading thread, so they must be written
    // before the release store that publishes them.
    preview.complete = preview.picture.IsComplete();
    preview.missing = !preview.picture.IsLoaded();
    // Everything above happens before the main thread sees the flag.
    preview.ready.store(true, std::memory_order_release);
}

}  // namespace

void SetPreviewLoader(TPreviewLoader loader) { Loader() = std::move(loader); }

// ---- the workers --------------------------------------------------------------------------

TPreviewWorkers::~TPreviewWorkers() { JoinAll(); }

void TPreviewWorkers::Start(std::shared_ptr<TTilePreview> preview, const std::string& picturePath,
                            const std::string& playerFolder) {
    if (preview == nullptr) return;
    Reap();
    // Taken before the pointer is moved into the worker's entry, which leaves the parameter null.
    // The entry keeps the target alive until the thread is joined.
    TTilePreview* target = preview.get();
    TWorker worker;
    worker.preview = std::move(preview);
    try {
        // The loader and both strings are captured by copy, because the thread can outlast this
        // call and the references it was given.
        worker.thread = std::thread([loader = Loader(), target, picturePath, playerFolder] {
            LoadPreview(loader, *target, picturePath, playerFolder);
        });
    } catch (const std::system_error& error) {
        // The map shows the preview all the same, a little later.
        LogPrintf(GetLog(), "no thread for the preview of %s (%s): loaded at once", picturePath.c_str(), error.what());
        // This runs on the calling thread, so the preview is ready on return. No entry goes into
        // the pool, as there is no thread to join.
        LoadPreview(Loader(), *target, picturePath, playerFolder);
        return;
    }
    mWorkers.push_back(std::move(worker));
}

void TPreviewWorkers::Reap() {
    for (auto it = mWorkers.begin(); it != mWorkers.end();) {
        // The acquire load pairs with the release store in LoadPreview. A worker still loading is
        // passed over, so Reap does not wait for a picture.
        if (!it->preview->ready.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        // The worker has nothing left to do but return.
        if (it->thread.joinable()) it->thread.join();
        // The join comes first because destroying a joinable std::thread ends the program. Erase
        // returns the next entry, so the iterator is not advanced here.
        it = mWorkers.erase(it);
    }
}

// Unlike Reap, this blocks until even unfinished loads are done.
void TPreviewWorkers::JoinAll() {
    for (TWorker& worker : mWorkers) {
        if (worker.thread.joinable()) worker.thread.join();
    }
    mWorkers.clear();
}

TPreviewWorkers& GetPreviewWorkers() {
    static TPreviewWorkers workers;
    return workers;
}

void JoinPreviewWorkers() { GetPreviewWorkers().JoinAll(); }

// ---- a tile -------------------------------------------------------------------------------

TLayoutItem::TLayoutItem(int32_t levelIndex, std::string picturePath, int32_t previewX, int32_t previewY,
                         StaticImage* background, StaticImage* hoverFrame)
    : mLevelIndex(levelIndex),
      mPicturePath(std::move(picturePath)),
      mPreviewX(previewX),
      mPreviewY(previewY),
      mBackground(background),
      mHoverFrame(hoverFrame),
      mPreview(std::make_shared<TTilePreview>()) {
    mTileImage.Load(kLoadingTexture);
    mCompleteMark.Load(kCompleteTexture);
    // The listener makes the swing endless: each time the tween finishes, OnTweenFinished starts
    // it again, until UpdatePreview takes the listener away.
    mTween.Start(0.0f, 1.0f, 1.0f, true);
    mTween.listener = this;
}

TLayoutItem::~TLayoutItem() = default;

void TLayoutItem::OnTweenFinished(TTween& tween) { tween.Start(0.0f, 1.0f, 1.0f, true); }

void TLayoutItem::StartPreview(const std::string& playerFolder) {
    GetPreviewWorkers().Start(mPreview, mPicturePath, playerFolder);
}

void TLayoutItem::RestartPreview(const std::string& playerFolder) {
    if (!IsReady()) return;  // its worker still runs; its result comes as usual
    // The finished worker is joined before the preview counts as loading again.
    GetPreviewWorkers().Reap();
    TColorByNumber& picture = mPreview->picture;
    picture.GetPictureImage().ReleaseTexture();
    picture.GetStrokeImage().ReleaseTexture();
    mTileImage.Load(kLoadingTexture);
    // Relaxed order is enough: no worker is using this preview now, and starting the new thread
    // makes the earlier writes visible to it.
    mPreview->ready.store(false, std::memory_order_relaxed);
    // Lets UpdatePreview upload again once the new worker is done. Until then mComplete and
    // mMissing keep their old values.
    mUploaded = false;
    mTween.listener = this;
    mTween.Start(0.0f, 1.0f, 1.0f, true);
    StartPreview(playerFolder);
}

void TLayoutItem::UpdatePreview(float seconds) {
    // The upload happens once per load. IsReady's acquire load has to come before any read of the
    // preview's other fields.
    if (!mUploaded && IsReady()) {
        mUploaded = true;
        mComplete = mPreview->complete;
        mMissing = mPreview->missing;
        TColorByNumber& picture = mPreview->picture;
        // Textures are made here rather than in the worker, which makes no renderer calls. A
        // surface that is null is skipped.
        if (picture.GetDisplaySurface() != nullptr) picture.GetPictureImage().SetTextureFromSurface(picture.GetDisplaySurface());
        if (picture.GetPreviewStrokeSurface() != nullptr) {
            picture.GetStrokeImage().SetTextureFromSurface(picture.GetPreviewStrokeSurface());
        }
        picture.RenderToTexture(&mTileImage, kSize, kSize);
        // Without the listener the tween is not restarted, and the value 0 gives Draw an angle of
        // 0, so the finished picture stands upright.
        mTween.listener = nullptr;
        mTween.SetValue(0.0f);
    }
    mTween.Update(seconds);
}

void TLayoutItem::Draw(int32_t originX, int32_t originY) {
    // A pressed tile moves 2 pixels right and down as a whole: card, picture, frame and mark all
    // start from left and top.
    const int32_t push = pressed ? 2 : 0;
    const float left = static_cast<float>(originX + x + push);
    const float top = static_cast<float>(originY + y + push);
    if (mBackground != nullptr) {
        mBackground->SetPosition(left, top, false);
        mBackground->Draw(1.0f);
    }
    if (mMissing) {
        DrawMissingText(static_cast<int32_t>(left) + mPreviewX, static_cast<int32_t>(top) + mPreviewY);
    } else {
        // The tween's value times pi is the tilt in degrees: the clock rocks by up to about 3
        // degrees; drawables take radians.
        mTileImage.SetAngle(mTween.value * kPi * kRadiansPerDegree);
        mTileImage.SetScale(kTilePictureScale);
        mTileImage.SetPosition(left + static_cast<float>(mPreviewX), top + static_cast<float>(mPreviewY), true);
        mTileImage.Draw(1.0f);
    }
    if (hovered && mHoverFrame != nullptr) {
        mHoverFrame->SetPosition(left, top, false);
        mHoverFrame->Draw(1.0f);
    }
    if (mComplete) {
        // Puts the mark in the lower right corner. On a tile 200 wide, a mark 48 wide starts at
        // left + 152.
        mCompleteMark.SetPosition(left + static_cast<float>(width - mCompleteMark.GetWidth()),
                                  top + static_cast<float>(height - mCompleteMark.GetHeight()), false);
        mCompleteMark.Draw(1.0f);
    }
}

void TLayoutItem::DrawMissingText(int32_t centreX, int32_t centreY) {
    ImageFont* font = FindFont(kMissingFont);
    if (font == nullptr) return;
    const std::u16string text = GetTerminology()->GetTextW(kMissingText);
    // Half the ascent below the centre puts the letters about midway: with centreY 100 and ascent
    // 20 the baseline is 110. A text 90 wide around centreX 100 starts at 55.
    const int32_t baseline = centreY + font->GetAscent() / 2;
    font->DrawTextW(centreX - font->MeasureStringW(text) / 2, baseline, text, kMissingColour);
}

// ---- the tile set -------------------------------------------------------------------------

TLayoutItemSet::TLayoutItemSet() {
    mBackground.Load("textures/map/level");
    mHoverFrame.Load("textures/map/frame");
    mGoldStar.Load("textures/map/goldstar");
    mGrayStar.Load("textures/map/graystar");
}

void TLayoutItemSet::Clear() { mGroups.clear(); }

void TLayoutItemSet::Build(int32_t stage, int32_t mode, int32_t previewX, int32_t previewY,
                           const std::string& playerFolder) {
    Clear();
    const TStageInfo* info = GetStage(stage, mode == 1);
    const size_t count = info != nullptr ? info->levels.size() : 0;
    // Rounds up: 9 levels give (9 + 7) / 8 = 2 groups, 8 give 1, and an unknown stage with 0
    // levels gives none.
    mGroups.resize((count + kGroupSize - 1) / kGroupSize);
    for (size_t i = 0; i < count; ++i) {
        // The level index runs on across groups, so the first tile of group 1 has index 8. The
        // tiles keep plain pointers to this set's images, so the set must outlive their use.
        mGroups[i / kGroupSize].push_back(std::make_unique<TLayoutItem>(
            static_cast<int32_t>(i), info->levels[i]->fileName, previewX, previewY, &mBackground, &mHoverFrame));
    }

    int32_t originX = 0;
    int32_t originY = 0;
    int32_t gapX = 0;
    int32_t gapY = 0;
    // The box's corner is the grid's origin, but its width and height serve as the gaps between
    // cards. Without the box the cards start at 0, 0 and touch.
    if (const TUIBaseBox* box = GlobalUIHolder().FindBox("mapboardbox")) {
        originX = box->x;
        originY = box->y;
        gapX = box->w;
        gapY = box->h;
    }
    const int32_t cellW = mBackground.GetWidth();
    const int32_t cellH = mBackground.GetHeight();
    for (auto& group : mGroups) {
        for (size_t i = 0; i < group.size(); ++i) {
            // Places restart in each group. With cards 200 by 200 and gaps of 10, tile 5 falls in
            // column 1 of row 1, at originX + 210 and originY + 210.
            const int32_t column = static_cast<int32_t>(i) % kColumns;
            const int32_t row = static_cast<int32_t>(i) / kColumns;
            group[i]->x = originX + (cellW + gapX) * column;
            group[i]->y = originY + (cellH + gapY) * row;
        }
    }
    // Only the shown group starts workers; tiles of later groups are built and placed but load
    // nothing here.
    for (const auto& tile : ShownGroup()) tile->StartPreview(playerFolder);
}

const std::vector<std::unique_ptr<TLayoutItem>>& TLayoutItemSet::ShownGroup() const {
    // Static, so the returned reference stays valid when there are no groups.
    static const std::vector<std::unique_ptr<TLayoutItem>> none;
    return mGroups.empty() ? none : mGroups.front();
}

void TLayoutItemSet::UpdatePreviews(float seconds) {
    // Also collects finished workers whose tiles are already gone. For a tile still shown, its own
    // share of the preview survives for the upload below.
    GetPreviewWorkers().Reap();
    for (const auto& tile : ShownGroup()) tile->UpdatePreview(seconds);
}

void TLayoutItemSet::RestartPreviews(const std::string& playerFolder) {
    for (const auto& tile : ShownGroup()) tile->RestartPreview(playerFolder);
}

void TLayoutItemSet::Draw(int32_t originX, int32_t originY) {
    for (const auto& tile : ShownGroup()) tile->Draw(originX, originY);
}

TLayoutItem* TLayoutItemSet::HitTest(int32_t px, int32_t py) const {
    for (const auto& tile : ShownGroup()) {
        if (tile->Holds(px, py)) return tile.get();
    }
    return nullptr;
}

void TLayoutItemSet::OnPress(int32_t px, int32_t py) {
    // Hovered is set too, so a press with no move before it still shows the frame.
    if (TLayoutItem* tile = HitTest(px, py)) tile->hovered = tile->pressed = true;
}

void TLayoutItemSet::OnMove(int32_t px, int32_t py) {
    // Every shown tile is visited, not just the one under the pointer, so the tile just left loses
    // its flags.
    for (const auto& tile : ShownGroup()) {
        const bool inside = tile->Holds(px, py);
        if (inside) {
            SelectWindowCursor("hand");
            // The sound plays on entry only, because hovered still holds the state from before
            // this move.
            if (!tile->hovered) PlaySoundIfNamed("btnmouseenter");
        } else {
            // Leaving the tile cancels the press, and moving back in does not restore it.
            tile->pressed = false;
        }
        tile->hovered = inside;
    }
}

void TLayoutItemSet::OnRelease() {
    // Hovered goes as well, so the frame disappears until the next move or press sets it again.
    for (const auto& tile : ShownGroup()) tile->hovered = tile->pressed = false;
}
