#pragma once
// A list of pictures ("names") of which one shows at a time, each at its own place
// ("poss", same index). A switch moves on to the next picture (wrapping when "animtype"
// is "looped" or empty, else stopping at the last), cross-fading over "speed" seconds or
// at once when "speed" is 0. Switches come from activation, from clicks (with "onclick"),
// every "delay" seconds once started (when "runtype" is "run" or empty), and once at
// refresh with "activate". A switcher that does not loop switches once by activation.
//
// The object stands where its shown picture stands and takes that picture's size; a
// picture without a place stands at the object's own position. The switcher has no
// image of its own to test clicks against: a clickable one is tested by its rectangle
// ("cob"). Its pictures load and unload with the room's textures; children stay.
// Nothing is saved beyond the base record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/xml.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TSwitcherObject : public TObject {
public:
    TSwitcherObject();
    ~TSwitcherObject() override;

    // The pictures, then the object's own image and children.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindSwitcher; }
    void LoadTextures() override;
    void UnloadTextures() override;
    // "names", "startcadr", "onclick" (default off), "poss", "speed", "delay", "animtype",
    // "runtype", "activate".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void Refresh() override;
    using TObject::Activate;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    void OnCountedClick(int32_t n, int32_t x, int32_t y) override;
    void Restart() override;
    void ReleaseAll() override;
    // The picture shown, or during a cross-fade the shown one fading out over the next.
    virtual void DrawImages(float alpha);
    // One picture per name from the folder ("textures/" when it is empty), at its place.
    virtual void LoadImages(const std::string& textureFolder);

    void StartSwitch();
    int32_t GetShownIndex() const { return mShownIndex; }
    int32_t GetNextIndex() const { return mNextIndex; }
    int32_t GetImageCount() const { return static_cast<int32_t>(mImages.size()); }
    bool IsCrossFading() const { return mCrossFading; }
    const TTween& GetCrossFade() const { return mCrossFade; }
    const StaticImage* GetPicture(int32_t index) const;

private:
    void NextIndex();
    // The shown index takes the next one.
    void EndSwitch();
    // The place of picture i: its "poss" entry, else the object's position.
    TPoint PlaceOf(int32_t index) const;

    bool mRunMode = true;
    bool mLooped = true;
    std::vector<std::unique_ptr<StaticImage>> mImages;
    TNameList mNames;
    std::string mFolder;
    float mSpeed = 0.0f;
    float mDelay = 0.0f;
    TTween mDelayCountdown;
    int32_t mShownIndex = 0;
    int32_t mNextIndex = 0;
    std::vector<TPoint> mPositions;
    TTween mCrossFade;
    bool mCrossFading = false;
    bool mStarted = false;
    bool mActivateOnRefresh = false;
};
