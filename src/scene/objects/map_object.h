#pragma once
// A room's marker on a map screen: the room of the same name in the host's space registry
// tells whether it is the current room, has tasks left, or is still unavailable (never
// entered), and the marker shows the matching picture. A click on an available marker
// closes the host's map window (id 6) and leads to the room, unless it is the current one.
// This game installs no registry, so the marker shows its unavailable picture and its
// click is a plain one. Nothing is added to the base state record.

#include <memory>
#include <string>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TRoom;
class TSimpleTextImage;

class TMapObject : public TObject {
public:
    TMapObject();
    ~TMapObject() override;

    // The base draw at full alpha; then the unavailable picture, or the out picture and,
    // for the current room, the current picture.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindMap; }
    bool OnClick(TSceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    // "soundmouseenter" ("mapmouseenter" by default), the `cur_img`, `task_img`,
    // `unav_img`, `out_img` and `prev_img` children (image descriptions), "out_time",
    // "prev_time", "prev_offset"; the label names the room ("room" + id).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Asks the registry about the room again; the out and preview pictures and the label
    // start transparent.
    void Refresh() override;
    void OnHide() override;
    // The task picture, for a room with tasks that is available, with a scene profile.
    void DrawExtra() override;
    void SetAlpha(float alpha) override;

    bool IsCurrent() const { return mCurrent; }
    bool HasTasks() const { return mHasTasks; }
    bool IsUnavailable() const { return mUnavailable; }
    const TSimpleTextImage& GetLabel() const { return *mLabel; }

private:
    bool mCurrent = false;
    bool mHasTasks = false;
    bool mUnavailable = true;
    bool mHidden = false;
    StaticImage mCurrentImage;
    StaticImage mTaskImage;
    StaticImage mUnavailableImage;
    AlphaStaticImage mOutImage;
    AlphaStaticImage mPreviewImage;
    int32_t mLabelOffsetX = 15;
    int32_t mLabelOffsetY = 115;
    // Read and kept.
    float mOutTime = 0.3f;
    float mPreviewTime = 0.3f;
    int32_t mPreviewOffset = 10;
    int32_t mPreviewX = 0;
    int32_t mPreviewY = 0;
    // Nothing starts it; while it ran, the preview and the label would follow it.
    TPointTween mPreviewMove;
    std::unique_ptr<TSimpleTextImage> mLabel;
    TRoom* mRoom = nullptr;
};
