/*
 * Implements a pocket, a small room opened over an owner space, with zoom effects on showing and
 * hiding. Show loads the textures, which also fits the pocket's rectangle, and then starts the
 * zooms that depend on that rectangle; Hide runs the pocket's own zoom back to the start point and
 * closes what is open inside. The effector list is borrowed from the owner when there is one. The
 * back button is shared through the engine context, so the pocket only shifts and draws it.
 */
#include "scene/pocket.h"

#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "core/renderer.h"
#include "data/xml.h"
#include "game/user_info.h"
#include "gfx/fader.h"
#include "scene/effector_factory.h"
#include "scene/engine_context.h"
#include "scene/objects/object.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_paths.h"

namespace {
// The renderers this engine was first written for count y upwards: the zoom's start point
// is mirrored for every other one.
float ZoomY(float y) {
    const TRenderer* renderer = GetRenderer();
    return renderer != nullptr && renderer->IsDirect3D() ? y : -y;
}

// Only these two kinds of owner take part in the zoom when a pocket opens over them.
bool IsZoomedSpace(const TGameSpace& space) {
    return space.GetSpaceType() == kSpaceTypeRoom || space.GetSpaceType() == kSpaceTypeItemsRoom;
}
}  // namespace

TPocket::TPocket() {
    mCanShowBackHint = false;
    mShowSound = "showpocket";
    mHideSound = "hidepocket";
}

TPocket::~TPocket() = default;

// Null when the pocket has no effector of its own or one of another type; Show and Hide then skip
// the pocket's zoom.
TShowPocketEffector* TPocket::GetZoom() const { return dynamic_cast<TShowPocketEffector*>(GetOwnEffector()); }

void TPocket::LoadAttributes(const TiXmlElement* e) {
    TRoom::LoadAttributes(e);
    // Without an element the names set in the constructor stay in force.
    if (e == nullptr) return;
    mCanShowBackHint = XmlAttrBool(e, "canshowbackhint", false);
    mShowSound = XmlAttrString(e, "showsound", "showpocket");
    mHideSound = XmlAttrString(e, "hidesound", "hidepocket");
    mLoadTexturesOnLoadOwner = XmlAttrBool(e, "loadtexturesonloadowner", false);
    XmlAttrSplit(e, "toolstoclosepocket", ',', mToolsToClosePocket);
    mBoxObject = XmlAttrString(e, "boxobj", "");
    mBackImageX = XmlAttrInt(e, "backimagex", 0);
    mBackImageY = XmlAttrInt(e, "backimagey", 0);
    if (XmlAttrBool(e, "alloweffectorshow", true)) {
        // A type the factory does not know leaves the pocket without zoom.
        SetOwnEffector(CreateSceneEffector(XmlAttrString(e, "effector", "showpocket")));
    }
    mActivateShadow = XmlAttrBool(e, "activateshadow", true);
    mFrameName = SafeAssetName(XmlAttrString(e, "frame", ""), "pocket frame");
    startX = XmlAttrFloat(e, "startx", kUnset);
    startY = XmlAttrFloat(e, "starty", kUnset);
    if (!mFrameName.empty()) {
        mFrame.SetTextureName(mFrameName);
        mFrame.SetPosition(static_cast<float>(XmlAttrInt(e, "framex", 0)), static_cast<float>(XmlAttrInt(e, "framey", 0)),
                           false);
    }
    // A pocket without a frame name hides the frame object, which is what Draw tests.
    mFrame.SetVisible(!mFrameName.empty());
    mAppearTime = XmlAttrFloat(e, "appeartime", 0.3f);
    mDisappearTime = XmlAttrFloat(e, "disappeartime", 0.3f);
}

// Adds to the position the button has at the moment, so each further call shifts it again. The
// pocket's x and y take part, and FitRect may change them.
void TPocket::PlaceBackButton(const TiXmlElement*) {
    TPocketBackButton* button = GetEngineContext().pocketBackButton;
    if (button != nullptr) button->SetPosition(button->x + mBackImageX + x, button->y + mBackImageY + y);
}

// Looks at this pocket and those directly in it, not deeper; null when neither has the name.
TGameSpace* TPocket::FindPocket(const std::string& name) {
    if (GetName() == name) return this;
    for (auto& pocket : mPockets) {
        if (pocket->GetName() == name) return pocket.get();
    }
    return nullptr;
}

// Must use the same source as EffectorCount, or an index valid for one list would be used on the
// other.
TEffector* TPocket::GetEffector(int32_t i) const {
    return mOwner != nullptr ? mOwner->GetEffector(i) : TRoom::GetEffector(i);
}

int32_t TPocket::EffectorCount() const { return mOwner != nullptr ? mOwner->EffectorCount() : TRoom::EffectorCount(); }

void TPocket::SetObjectsOffset(int32_t dx, int32_t dy) { TBaseRoom::SetObjectsOffset(dx, dy); }

// A pocket "drawer" in a room "hall" gives "hall.drawer"; without an owner it gives ".drawer".
std::string TPocket::PairValue() const { return (mOwner != nullptr ? mOwner->GetName() : std::string()) + "." + GetName(); }

void TPocket::Show() {
    // Comes first because it ends in FitRect, which sets the x and y the zoom below ends at.
    LoadTextures(0);
    TRoom::Show();
    const float baseWidth = static_cast<float>(GetBaseWidth());
    const float baseHeight = static_cast<float>(GetBaseHeight());
    TShowPocketEffector* ownerZoom =
        mOwner != nullptr ? dynamic_cast<TShowPocketEffector*>(mOwner->GetOwnEffector()) : nullptr;
    // The owner moves only if it has a zoom effector itself, is one of the zoomed kinds and the
    // appear time is above 0.
    if (ownerZoom != nullptr && IsZoomedSpace(*mOwner) && mAppearTime > 0.0f) {
        // The owner zooms towards the pocket's start point.
        const int32_t dx = static_cast<int32_t>(baseWidth * 0.5f - startX);
        const int32_t dy = static_cast<int32_t>(baseHeight * 0.5f - startY);
        const float px = dx < 0 ? static_cast<float>(dx) : 0.0f;
        const float py = dy < 0 ? static_cast<float>(dy) : 0.0f;
        // An offset of 0 keeps the scale at 1 and avoids a division by zero.
        const float scaleX = px != 0.0f ? std::fabs(baseWidth / px) : 1.0f;
        const float scaleY = py != 0.0f ? std::fabs(baseHeight / py) : 1.0f;
        ownerZoom->startX = 0.0f;
        ownerZoom->startY = 0.0f;
        ownerZoom->endX = px;
        ownerZoom->endY = py;
        ownerZoom->startScaleX = 1.0f;
        ownerZoom->startScaleY = 1.0f;
        ownerZoom->endScaleX = scaleX;
        ownerZoom->endScaleY = scaleY;
        ownerZoom->duration = mAppearTime;
        ownerZoom->Start();
        ownerZoom->SetTarget(mOwner);
        ownerZoom->reverse = 0;
        ownerZoom->listener = nullptr;
        SetScaleXY(scaleX, scaleY);
        DrawObject::SetPosition(0.0f, 0.0f, true);
    }
    TShowPocketEffector* zoom = GetZoom();
    // Grows the pocket from a fifth of its size at the start point to full size at its fitted
    // position. With no zoom or a time of 0 it simply stands there at once.
    if (zoom != nullptr && mAppearTime > 0.0f) {
        zoom->startX = startX;
        zoom->startY = ZoomY(startY);
        zoom->endX = static_cast<float>(x);
        zoom->endY = static_cast<float>(y);
        zoom->startScaleX = 0.2f;
        zoom->startScaleY = 0.2f;
        zoom->endScaleX = 1.0f;
        zoom->endScaleY = 1.0f;
        zoom->duration = mAppearTime;
        zoom->Start();
        zoom->SetTarget(this);
        zoom->reverse = 0;
        zoom->listener = nullptr;
        // Takes the starting size and place right away, so the pocket is not seen at full size
        // before the effector's first step.
        SetScale(0.2f);
        DrawObject::SetPosition(startX, startY, true);
    }
}

int32_t TPocket::Hide() {
    TShowPocketEffector* zoom = GetZoom();
    if (zoom != nullptr && mDisappearTime > 0.0f) {
        zoom->startX = DrawObject::GetX();
        zoom->startY = -DrawObject::GetY();
        zoom->endX = startX;
        zoom->endY = ZoomY(startY);
        zoom->startScaleX = 1.0f;
        zoom->startScaleY = 1.0f;
        zoom->endScaleX = 0.2f;
        zoom->endScaleY = 0.2f;
        zoom->duration = mDisappearTime;
        zoom->reverse = 1;
        // The owner listens to the closing zoom, whereas Show leaves the listener null.
        zoom->listener = mOwner;
        zoom->Start();
        zoom->SetTarget(this);
    }
    // The nested pocket is closed while mOpenPocket is still set, and the pointer is cleared after
    // that.
    ClosePocket(true);
    mOpenPocket = nullptr;
    mShadow.reset();
    // Calls the base room directly, so TRoom's own Hide is not used for a pocket.
    const int32_t result = TBaseRoom::Hide();
    GetUserInfo()->AddPair("PH", PairValue());
    return result;
}

// The pocket's own actions, flags and states follow the room's, in that order.
void TPocket::RunShowActions() {
    TRoom::RunShowActions();
    HandOnSpaceActions(kSpaceOwn, 0);
    ApplySpaceFlagList(0, mSpaceFlags[kSpaceOwn]);
    ApplySpaceStateList(0, mSpaceStates[kSpaceOwn]);
    GetUserInfo()->AddPair("PD", PairValue());
}

// The order sets what covers what: the room, the frame over it, layer 3 over the frame and the
// back button on top.
void TPocket::Draw() {
    TRoom::Draw();
    if (mFrame.IsVisible()) mFrame.Draw(1.0f);
    DrawLayer(3);
    if (TPocketBackButton* button = GetEngineContext().pocketBackButton) button->Draw();
}

// The hover text goes before the click is handled, so it does not linger over what the click
// changes.
bool TPocket::OnClick(TSceneMouseEvent& event) {
    mHoverText.clear();
    return TRoom::OnClick(event);
}

// An open inner pocket takes the move in place of this pocket's objects. The result is false in
// each case, so a caller cannot tell whether the move was used.
bool TPocket::OnMouseMove(TSceneMouseEvent& event) {
    if (!Contains(event.x, event.y) || mInputBlocked) return false;
    if (mOpenPocket != nullptr) {
        mOpenPocket->OnMouseMove(event);
    } else {
        TGameSpace::OnMouseMove(event);
    }
    return false;
}

void TPocket::LoadTextures(int32_t arg) {
    TRoom::LoadTextures(arg);
    // Show calls this each time, so a frame texture that is already there is kept.
    if (!mFrameName.empty() && !mFrame.GetTexture()) mFrame.Load(mFrameName);
    // Runs last, as the objects' rectangles may depend on the textures just loaded.
    FitRect();
}

void TPocket::UnloadTextures() {
    TRoom::UnloadTextures();
    mFrame.ReleaseTexture();
}

// Fills each rectangle value left at 0 in the room file from the box around the visible objects.
// Starting from mLoadedRect every time keeps earlier fits from being mistaken for file values.
// With no visible object those values stay 0.
void TPocket::FitRect() {
    x = mLoadedRect.x;
    y = mLoadedRect.y;
    w = mLoadedRect.w;
    h = mLoadedRect.h;
    TFloatRect box;
    for (auto& object : mObjects) {
        if (!object->IsVisible()) continue;
        const TFloatRect r = object->GetRect();
        // A width of 0 marks the box as still empty, so the first visible object replaces it
        // instead of being joined with the origin.
        if (box.w == 0.0f) {
            box = r;
            continue;
        }
        // The far edges are taken before box.x and box.y move, since they depend on the old
        // corner. Boxes at 100 and 250, 200 and 100 wide, give a right edge of 350 and a width of
        // 250.
        const float right = std::max(box.x + box.w, r.x + r.w);
        const float bottom = std::max(box.y + box.h, r.y + r.h);
        box.x = std::min(box.x, r.x);
        box.y = std::min(box.y, r.y);
        box.w = right - box.x;
        box.h = bottom - box.y;
    }
    if (x == 0) x = static_cast<int32_t>(box.x);
    if (y == 0) y = static_cast<int32_t>(box.y);
    if (w == 0) w = static_cast<int32_t>(box.w);
    if (h == 0) h = static_cast<int32_t>(box.h);
}
