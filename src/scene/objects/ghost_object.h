#pragma once
// TGhostObject ("ghost", kind 22): a video object seen only through the ghost catcher's
// lens. The room hands it the lens while its rectangle lies under the lens and updates it
// only then; it plays and composes its alpha movie through the lens, wanders away from the
// pointer when the right tool moves over it (at the speed the host's space registry gives;
// without one it stays put) and is caught by a click with that tool. Once caught it no
// longer opens its movie.
//
// State, after the video object's record: caught (byte).

#include <cstdint>

#include "gfx/texture.h"
#include "gfx/tween.h"
#include "scene/objects/video_object.h"

// The logical screen a wandering object stays inside.
constexpr int32_t kWanderScreenWidth = 1366;
constexpr int32_t kWanderScreenHeight = 768;
constexpr int32_t kWanderReach = 200;

// A draw from [low, high) about the home coordinate; an empty range gives its lower end.
int32_t WanderCoordinate(int32_t home, int32_t limit);

class TGhostObject : public TVideoObject {
public:
    TGhostObject();
    ~TGhostObject() override;

    // The movie's frame, only under the lens and while the lens leaves some of it visible.
    void Draw(float alpha) override;
    // The wander move, then the video object's update.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindGhost; }
    // Only with the first tool of its `tool` list held.
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    void LoadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // The video object's, then the "findghost" flag after a tool, no drop sound, the tool
    // held after use, and the home point.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;

    // The player composes through the lens at this offset.
    void SetLens(int32_t offsetX, int32_t offsetY, const TTextureHandle& lens);
    void ClearLens();
    // Picks a target about the home point (y drawn first, then x).
    void PickWanderTarget(int32_t& x, int32_t& y) const;

    bool IsCaught() const { return mCaught; }
    const TPointTween& GetWanderMove() const { return mWanderMove; }
    int32_t GetHomeX() const { return mHomeX; }
    int32_t GetHomeY() const { return mHomeY; }

    bool underLens = false;

private:
    bool mCaught = false;
    TPointTween mWanderMove;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
};

// Whether the event holds the tool that the object's first `tool` entry names.
bool HoldsObjectTool(const TObject& object, const TSceneMouseEvent& event);
// Starts a wander from the object's screen position to the point at the speed (pixels per
// 0.002 s per unit); answers false for a speed of 0.
bool StartWander(TObject& object, TPointTween& move, int32_t x, int32_t y, float speed);
// Advances a running wander and places the object (with its children) on it.
void AdvanceWander(TObject& object, TPointTween& move, float seconds);
