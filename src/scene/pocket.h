#pragma once
// A pocket: a close-up view inside a room, loaded from a `pocket` element of the room
// file. It opens over its owner (the room or pocket whose list holds it) when the player
// clicks an object whose `pocket` names it: it zooms in from the click point (its own
// "showpocket" effector), the owner darkens behind it, and it zooms back into that point
// when it closes. Pockets nest; opening, closing and routing input are the owner's work.
//
// Attributes (after the space and room attributes, which the same element may carry):
// showsound ("showpocket"), hidesound ("hidepocket"), loadtexturesonloadowner,
// toolstoclosepocket, boxobj, backimagex, backimagey, alloweffectorshow (true), effector
// ("showpocket"), activateshadow (true), frame, startx, starty (unset), framey, framex,
// appeartime, disappeartime (0.3; 0 opens or closes without zoom). A rectangle the file
// leaves 0 comes from the box object (`boxobj`, else the first object) while loading, and
// from the visible objects once the textures are in.

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/static_image.h"
#include "scene/room.h"

class TShowPocketEffector;
class TPocket;

// The host's maker of pockets by the element's `type`; none is installed here.
class TPocketFactory {
public:
    virtual ~TPocketFactory() = default;
    virtual std::unique_ptr<TPocket> Create(const std::string& type) = 0;
};

// The host's back button of an open pocket, placed by each pocket while it loads and
// drawn last by the pocket; none is installed here.
class TPocketBackButton {
public:
    virtual ~TPocketBackButton() = default;
    virtual void SetPosition(int32_t px, int32_t py) {
        x = px;
        y = py;
    }
    virtual void Draw() {}
    int32_t x = 0;
    int32_t y = 0;
};

class TPocket : public TRoom {
public:
    // The largest float: the start point has not been set.
    static constexpr float kUnset = FLT_MAX;

    TPocket();
    ~TPocket() override;

    int32_t GetSpaceType() const override { return kSpaceTypePocket; }
    // The room's attributes, then the pocket's; the zoom effector is made here.
    void LoadAttributes(const TiXmlElement* element) override;
    // Loads its textures, shows like a room and zooms out of the start point.
    void Show() override;
    // Zooms back into the start point, closes its own open pockets, hides like a room and
    // records ("PH", owner.pocket).
    int32_t Hide() override;
    // The room's completion, then the pocket's own lists and ("PD", owner.pocket).
    void RunShowActions() override;
    // The room's drawing, the frame image, layer 3, the back button.
    void Draw() override;
    bool OnClick(TSceneMouseEvent& event) override;
    // Only inside the pocket's rectangle; always answers false.
    bool OnMouseMove(TSceneMouseEvent& event) override;
    void LoadTextures(int32_t arg) override;
    void UnloadTextures() override;
    // Its own objects only; nested pockets stay.
    void SetObjectsOffset(int32_t dx, int32_t dy) override;
    // The owner's effectors.
    TEffector* GetEffector(int32_t i) const override;
    int32_t EffectorCount() const override;
    void PlaceBackButton(const TiXmlElement* element) override;
    // Itself by name, else one of its direct nested pockets.
    TGameSpace* FindPocket(const std::string& name) override;
    // Restores the rectangle loaded with the pocket, then fills its zeros from the
    // bounding box of the visible objects.
    void FitRect();

    // The zoom effector, when the pocket has one.
    TShowPocketEffector* GetZoom() const;
    TRoom* GetOwner() const { return mOwner; }
    void SetOwner(TRoom* owner) { mOwner = owner; }
    // The rectangle as loaded, before textures.
    void KeepLoadedRect() { mLoadedRect = {x, y, w, h}; }
    const std::string& GetBoxObject() const { return mBoxObject; }
    void SetBoxObject(const std::string& id) { mBoxObject = id; }
    bool LoadsTexturesWithOwner() const { return mLoadTexturesOnLoadOwner; }
    bool ActivatesShadow() const { return mActivateShadow; }
    float GetAppearTime() const { return mAppearTime; }
    float GetDisappearTime() const { return mDisappearTime; }
    const StaticImage& GetFrame() const { return mFrame; }
    float startX = kUnset;
    float startY = kUnset;

private:
    // The owner's name, a full stop and the pocket's name.
    std::string PairValue() const;

    int32_t mBackImageX = 0;
    int32_t mBackImageY = 0;
    std::string mBoxObject;
    TRoom* mOwner = nullptr;
    bool mActivateShadow = true;
    StaticImage mFrame;
    std::string mFrameName;
    bool mLoadTexturesOnLoadOwner = false;
    float mAppearTime = 0.3f;
    float mDisappearTime = 0.3f;
    struct {
        int32_t x, y, w, h;
    } mLoadedRect = {0, 0, 0, 0};
};
