#pragma once
// A back picture and up to two cloud layers that scroll endlessly through a rectangle
// ("rect"): each layer moves by its speed in pixels per second, sideways or (with "up")
// vertically, and is drawn as copies side by side that cover the rectangle, so it repeats
// without a seam. With "setcliprect" (the default) nothing is drawn outside the
// rectangle. The object's own image and children are neither loaded nor drawn. Nothing is
// saved beyond the base record.

#include <array>
#include <cstdint>
#include <string>

#include "gfx/static_image.h"
#include "scene/objects/object.h"

class TCloudsObject : public TObject {
public:
    // No layer is drawn as more copies than this, whatever its picture and rectangle.
    static constexpr int32_t kMaxCopies = 1024;

    ~TCloudsObject() override;

    void Draw(float alpha) override;
    // While visible, every loaded layer moves on and wraps.
    bool Update(float seconds) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    // "rect" (x,y,w,h), "imgback", "udf", "imgclouds", "speed", "imgclouds2", "speed2", "up",
    // "canusefilter", "setcliprect".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    float GetOffset(int32_t layer) const { return mLayers[static_cast<size_t>(layer)].offset; }
    const int32_t* GetArea() const { return mArea; }

private:
    struct TLayer {
        std::string name;
        float loadedSpeed = 0.0f;
        float speed = 0.0f;
        float offset = 0.0f;
        StaticImage image;
    };
    // The loaded settings become the running ones.
    void ApplySettings();
    void DrawLayer(TLayer& layer, float alpha);

    std::string mBackName;
    StaticImage mBack;
    std::array<TLayer, 2> mLayers;
    int32_t mLoadedRect[4] = {0, 0, 0, 0};
    int32_t mArea[4] = {0, 0, 0, 0};
    bool mLoadedUp = false;
    bool mUp = false;
    bool mCanUseFilter = false;
    bool mLoadedCanUseFilter = false;
    bool mClip = true;
};
