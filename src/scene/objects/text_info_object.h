#pragma once
// Objects that hold an information text for their host. TTextInfoSwitchImageObject adds
// an image switcher, a small component that shows one of two images and can be switched
// off, and a preview image that is loaded and placed but not drawn. The object is hit and
// drawn through the shown switcher image only.
//
// State record of the switch object after the base record: the switcher's shown image
// (byte, 1 for the second) and its enabled flag (byte).

#include <string>

#include "gfx/static_image.h"
#include "scene/objects/object.h"

class TBaseBuffer;
struct TPoint;

// A piece a mini-game can toggle.
class TMinigameTool {
public:
    virtual ~TMinigameTool() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual TPoint GetCentre() const = 0;
    virtual bool Toggle() = 0;
};

// A piece that keeps its state in a record of its own.
class TSaveable {
public:
    virtual ~TSaveable() = default;
    virtual void LoadState(TBaseBuffer& buffer) = 0;
    virtual void SaveState(TBaseBuffer& buffer) const = 0;
};

class TImageSwitcher : public TMinigameTool, public TSaveable {
public:
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) const override;
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    bool IsEnabled() const override { return mEnabled; }
    // The first image's centre, in whole pixels.
    TPoint GetCentre() const override;
    // "flag" (show the second image), then the first `image` child and its next sibling:
    // "filename" (with the folder in front), "x", "y" (top-left).
    void LoadFromXml(const TiXmlElement* element, const std::string& folder);
    // The other image; always true.
    bool Toggle() override;

    StaticImage& First() { return mImages[0]; }
    StaticImage& Second() { return mImages[1]; }
    StaticImage& Shown() { return mImages[mSecond ? 1 : 0]; }
    bool ShowsSecond() const { return mSecond; }

private:
    StaticImage mImages[2];
    bool mSecond = false;
    bool mEnabled = true;
};

class TTextInfoObject : public TObject {
public:
    TObjectKind GetObjectType() const override { return kKindTextInfo; }
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    const std::string& GetText() const { return mText; }

protected:
    std::string mText;
};

class TTextInfoSwitchImageObject : public TTextInfoObject {
public:
    // The base draw, then the shown switcher image while the switcher is enabled.
    void Draw(float alpha) override;
    TObjectKind GetObjectType() const override { return kKindTextInfoSwitchImage; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    // The text, then the first `image_switcher` child, then "preview" (with the folder,
    // or "textures/", in front), "previewx", "previewy".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool HitTestSelf(int32_t x, int32_t y) override;

    TImageSwitcher& Switcher() { return mSwitcher; }
    const StaticImage& Preview() const { return mPreview; }

private:
    StaticImage mPreview;
    TImageSwitcher mSwitcher;
};
