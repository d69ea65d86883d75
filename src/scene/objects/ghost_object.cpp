/*
 * Mouse moves start a wander tween when none is running, and Update advances it before the video's
 * own update. Drawing depends on the lens state held by the player, which SetLens and ClearLens
 * change. Clicks and moves pass the held-tool check before the base class sees them. A handled
 * click sets the caught flag, which LoadTextures reads and the state record carries.
 */
#include "scene/objects/ghost_object.h"

#include <algorithm>
#include <cmath>

#include "data/buffer.h"
#include "scene/game_space.h"
#include "scene/engine_context.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "scene/tool.h"

// Cuts the reach about home to the span from 0 to the limit. Home 100 with limit 1000 gives 0 to
// 299; home 900 gives 700 to 999.
int32_t WanderCoordinate(int32_t home, int32_t limit) {
    const int32_t low = std::max(0, home - kWanderReach);
    const int32_t high = std::min(home + kWanderReach, limit);
    // Near an edge with a large object the range can be empty: the object keeps to its low end.
    if (high <= low) return low;
    // The return above also keeps the divisor of the remainder above 0.
    return low + SceneRand() % (high - low);
}

bool HoldsObjectTool(const TObject& object, const TSceneMouseEvent& event) {
    const TNameList& tools = object.GetToolList();
    // The null and empty checks come before front(). An object with an empty tool list never
    // matches, so such a ghost can neither be caught nor made to wander.
    return event.tool != nullptr && !tools.empty() && event.tool->GetActiveId() == tools.front();
}

bool StartWander(TObject& object, TPointTween& move, int32_t x, int32_t y, float speed) {
    if (speed == 0.0f) return false;
    const float fromX = std::trunc(object.GetScreenX());
    const float fromY = std::trunc(object.GetScreenY());
    const float distance = std::hypot(static_cast<float>(x) - fromX, static_cast<float>(y) - fromY);
    // The time grows with the distance, so long and short wanders go at the same average speed:
    // 500 pixels at speed 2 take 500 * 0.5 * 0.002 = 0.5 seconds. The zero check above protects
    // the division.
    move.StartSegment(fromX, fromY, static_cast<float>(x), static_cast<float>(y), distance * (1.0f / speed) * 0.002f,
                      0.0f, 0, false);
    return true;
}

void AdvanceWander(TObject& object, TPointTween& move, float seconds) {
    if (!move.active) return;
    move.Update(seconds);
    object.SetPosition(move.currentX, move.currentY, true);
}

TGhostObject::TGhostObject() = default;

TGhostObject::~TGhostObject() = default;

void TGhostObject::LoadFromXml(const TiXmlElement* e, const std::string& textureFolder) {
    TVideoObject::LoadFromXml(e, textureFolder);
    mFlags[kAfterTool].push_back({TObjectFlagRef{"findghost", 0, ""}});
    holdToolAfterUse = 1;
    mToolSound.clear();
    // Home is fixed at load and no wander changes it, so repeated wanders stay about one point
    // instead of drifting across the screen.
    mHomeX = static_cast<int32_t>(GetScreenX());
    mHomeY = static_cast<int32_t>(GetScreenY());
}

void TGhostObject::SetLens(int32_t offsetX, int32_t offsetY, const TTextureHandle& lens) {
    if (mPlayer) mPlayer->SetLens(lens, offsetX, offsetY);
}

void TGhostObject::ClearLens() {
    if (!mPlayer) return;
    mPlayer->SetLens(TTextureHandle(), 0, 0);
    // The hit is dropped with the lens, because Draw relies on it to decide whether to show the
    // ghost.
    mPlayer->ClearLensHit();
}

void TGhostObject::Draw(float alpha) {
    if (underLens && mPlayer && mPlayer->IsLensHit()) TVideoObject::Draw(alpha);
}

bool TGhostObject::Update(float seconds) {
    AdvanceWander(*this, mWanderMove, seconds);
    return TVideoObject::Update(seconds);
}

bool TGhostObject::OnClick(TSceneMouseEvent& event) {
    if (!HoldsObjectTool(*this, event)) return false;
    const bool handled = TVideoObject::OnClick(event);
    if (handled) mCaught = true;
    return handled;
}

void TGhostObject::PickWanderTarget(int32_t& x, int32_t& y) const {
    y = WanderCoordinate(mHomeY, kWanderScreenHeight - 2 * GetHeight());
    x = WanderCoordinate(mHomeX, kWanderScreenWidth - GetWidth());
}

bool TGhostObject::OnMouseMove(TSceneMouseEvent& event, bool& firstReported) {
    if (!HoldsObjectTool(*this, event)) return false;
    if (!TVideoObject::OnMouseMove(event, firstReported)) return false;
    // A wander under way keeps its target; the move still counts as handled.
    if (mWanderMove.active) return true;
    const TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry;
    const float speed = registry != nullptr ? registry->GhostSpeed() : 0.0f;
    if (speed == 0.0f) return true;
    int32_t x = 0;
    int32_t y = 0;
    PickWanderTarget(x, y);
    StartWander(*this, mWanderMove, x, y, speed);
    return true;
}

void TGhostObject::LoadTextures() {
    // A movie that has already played is not opened again unless loadIfPlayed is set.
    if (mCaught || (mPlayed && !loadIfPlayed)) return;
    OpenMovie(mImageName, stretch, loop, withAlpha);
    if (firstFrameOnLoad) DecodeFirstFrame();
}

void TGhostObject::SaveState(TBaseBuffer& buffer) {
    TVideoObject::SaveState(buffer);
    buffer.WriteByte(mCaught ? 1 : 0);
}

void TGhostObject::RestoreState(TBaseBuffer& buffer) {
    TVideoObject::RestoreState(buffer);
    mCaught = buffer.ReadByte() != 0;
}
