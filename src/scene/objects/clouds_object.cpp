/*
 * Scrolls picture layers through a rectangle by keeping one running offset per layer. LoadFromXml
 * fills the loaded settings and ApplySettings copies them to the running ones, which the other
 * methods read. Update moves and wraps the offsets, and DrawLayer turns an offset into a row of
 * copies through FirstCopy. Since only the remainder of the offset by the picture size matters for
 * drawing, Update may add or take off whole pictures without a visible jump.
 */
#include "scene/objects/clouds_object.h"

#include <cmath>

#include "core/log.h"
#include "gfx/texture.h"
#include "scene/clip_scope.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_paths.h"

namespace {
struct TLayerAttr {
    const char* image;
    const char* speed;
};
constexpr TLayerAttr kLayerAttrs[] = {{"imgclouds", "speed"}, {"imgclouds2", "speed2"}};

// The first place of a row of copies `step` apart that starts at `start` + `offset` and
// covers from `start` on: within one step before `start`.
float FirstCopy(float start, float offset, float step) {
    // fmod keeps the sign of the offset, so a positive remainder is moved back one step and the
    // result lies above start - step and at most at start. With step 100, offset 250 gives 50,
    // then -50; offset -30 stays -30. The step must not be zero, which DrawLayer checks first.
    float phase = std::fmod(offset, step);
    if (phase > 0.0f) phase -= step;
    return start + phase;
}
}  // namespace

TCloudsObject::~TCloudsObject() = default;

void TCloudsObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    if (!XmlAttrInt4(mLoadedRect, ",", element, "rect")) {
        LogPrintf(GetLog(), "cloud %s: no rect, nothing scrolls", mName.c_str());
    }
    const std::string folder = textureFolder.empty() ? std::string("textures/") : textureFolder;
    mBackName = SafeAssetName(XmlAttrString(element, "imgback", ""), "cloud picture");
    if (!mBackName.empty()) mBackName = folder + mBackName;
    const std::string layerFolder = XmlAttrBool(element, "udf", true) ? folder : std::string("textures/");
    for (size_t i = 0; i < mLayers.size(); ++i) {
        TLayer& layer = mLayers[i];
        layer.name = SafeAssetName(XmlAttrString(element, kLayerAttrs[i].image, ""), "cloud picture");
        // An empty name stays empty, so the folder alone is never taken for a picture path. The
        // folder is joined without a separator and has to end in one.
        if (!layer.name.empty()) layer.name = layerFolder + layer.name;
        layer.loadedSpeed = XmlAttrFloat(element, kLayerAttrs[i].speed, 0.0f);
    }
    static const TObjectAttr<TCloudsObject> kAttributes[] = {
        {"up", "", false, &TCloudsObject::mLoadedUp},
        {"canusefilter", "", false, &TCloudsObject::mLoadedCanUseFilter},
        {"setcliprect", "", true, &TCloudsObject::mClip},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Has to come after the attributes are read, since it copies mLoadedUp and
    // mLoadedCanUseFilter. The offsets are left as they are.
    ApplySettings();
}

void TCloudsObject::ApplySettings() {
    for (int32_t i = 0; i < 4; ++i) mArea[i] = mLoadedRect[i];
    for (TLayer& layer : mLayers) layer.speed = layer.loadedSpeed;
    mUp = mLoadedUp;
    mCanUseFilter = mLoadedCanUseFilter;
}

void TCloudsObject::LoadTextures() {
    mBack.Load(mBackName);
    mBack.SetPosition(static_cast<float>(mArea[0]), static_cast<float>(mArea[1]), false);
    // The flag outlives this call, so it is set for the layer pictures only and put back to true
    // for whatever loads next.
    TextureAlphaCopy = !boundsOnly;
    for (TLayer& layer : mLayers) layer.image.Load(layer.name);
    TextureAlphaCopy = true;
}

void TCloudsObject::UnloadTextures() {
    mBack.ReleaseTexture();
    // Offsets and names stay, so after another LoadTextures the layers go on from where they were.
    for (TLayer& layer : mLayers) layer.image.ReleaseTexture();
}

bool TCloudsObject::Update(float seconds) {
    // A hidden object stands still: its offsets do not advance, and it resumes from the same place
    // when shown.
    if (!mVisible) return false;
    for (TLayer& layer : mLayers) {
        // A picture without width never tiles.
        if (!layer.image.GetTexture() || layer.image.GetWidth() <= 0 || layer.image.GetHeight() <= 0) continue;
        const float width = static_cast<float>(layer.image.GetWidth());
        const float height = static_cast<float>(layer.image.GetHeight());
        layer.offset += layer.speed * seconds;
        if (!mUp && layer.speed > 0.0f) {
            // Example: area width 800, picture width 300, offset 805 becomes 505. Both leave 205
            // over whole pictures, so the first copy stays 95 pixels left of the edge.
            if (layer.offset > static_cast<float>(mArea[2])) layer.offset -= width;
        } else if (!mUp) {
            if (layer.offset < 0.0f) layer.offset += width;
        } else if (layer.speed > 0.0f) {
            if (layer.offset > height) layer.offset -= height;
        } else if (layer.offset < height) {
            layer.offset += height;
        }
    }
    return false;
}

void TCloudsObject::DrawLayer(TLayer& layer, float alpha) {
    StaticImage& image = layer.image;
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    if (!image.GetTexture() || width <= 0 || height <= 0 || mArea[2] <= 0 || mArea[3] <= 0) return;
    const float left = static_cast<float>(mArea[0]) + GetOwnerOffsetX();
    const float top = static_cast<float>(mArea[1]) + GetOwnerOffsetY();
    const float step = static_cast<float>(mUp ? height : width);
    const float start = mUp ? top : left;
    const float end = start + static_cast<float>(mUp ? mArea[3] : mArea[2]);
    image.SetAlphaValue(mAlpha);
    image.GetParams().blendMode = blendMode == 2 ? kBlendAdd : blendMode == 3 ? kBlendModulate : kBlendAlpha;
    float at = FirstCopy(start, layer.offset, step);
    // Example: left 100, area width 800, picture width 300, offset 805. Copies go to 5, 305 and
    // 605, and the next place, 905, is past the end at 900. The copy limit bounds the loop for
    // tiny pictures in a large rectangle.
    for (int32_t copies = 0; at < end && copies < kMaxCopies; ++copies, at += step) {
        image.SetPosition(mUp ? left : at, mUp ? at : top, false);
        image.Draw(alpha);
    }
}

void TCloudsObject::Draw(float alpha) {
    if (!mVisible) return;
    int32_t clip[4] = {0, 0, 0, 0};
    if (mClip) {
        clip[0] = CoordinateOf(static_cast<float>(mArea[0]) + GetOwnerOffsetX());
        clip[1] = CoordinateOf(static_cast<float>(mArea[1]) + GetOwnerOffsetY());
        clip[2] = mArea[2];
        clip[3] = mArea[3];
    }
    // A local that lives to the end of Draw, so the back picture and both layers are drawn while
    // it is in force.
    const TClipScope scope(clip);
    if (mBack.GetTexture()) {
        mBack.SetPosition(static_cast<float>(mArea[0]) + GetOwnerOffsetX(),
                          static_cast<float>(mArea[1]) + GetOwnerOffsetY(), false);
        // The back picture is drawn first, beneath the layers, and at full strength: the alpha
        // passed in reaches only the layers.
        mBack.Draw(1.0f);
    }
    for (TLayer& layer : mLayers) DrawLayer(layer, alpha);
}
