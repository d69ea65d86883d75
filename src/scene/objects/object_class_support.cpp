/*
 * Gives scene object classes shared helpers for images, rectangles, managed sounds and tool
 * entries. Reading an image element stores just its settings and texture name; LoadImageTexture
 * later loads by that name, and until a texture is there ImageHitAt reports no hit. The loads
 * share the global TextureAlphaCopy flag, which is switched for a single load and then set to
 * true. The tool entry helper records the entry as used before it tells the object's listener.
 */
#include "scene/objects/object_class_support.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "data/saturate.h"
#include "data/xml.h"
#include "gfx/static_image.h"
#include "gfx/static_image_xml.h"
#include "gfx/texture.h"
#include "scene/object_listener.h"
#include "scene/objects/object.h"
#include "scene/scene_paths.h"

namespace {
// The alpha from which a pixel of an image counts as hit, as in the image's own test.
constexpr int32_t kImageHitAlpha = 63;
}  // namespace

std::string FolderImageName(const std::string& folder, const std::string& name, const char* what) {
    const std::string safe = SafeAssetName(name, what);
    // An empty result stays empty instead of turning into the bare folder path.
    return safe.empty() ? std::string() : folder + safe;
}

std::string ObjectImageName(const std::string& folder, bool useFolder, const std::string& name) {
    if (name.empty()) return std::string();
    // The folder is joined as it stands, so it must end with its own slash. With useFolder off, or
    // no folder, the name "a" becomes "textures/a".
    return (useFolder && !folder.empty() ? folder : std::string("textures/")) + name;
}

void ReadImageElement(const std::string& folder, const TiXmlElement* element, StaticImage& image, const char* what) {
    if (element == nullptr) return;
    ReadStaticImageXml(folder, element, image);
    std::string file = XmlAttrString(element, "filename", "");
    // A filename that is present but empty also falls back to the image attribute.
    if (file.empty()) file = XmlAttrString(element, "image", "");
    // Set after ReadStaticImageXml, so this name replaces any that the call may have stored.
    image.SetTextureName(FolderImageName(folder, file, what));
}

void ReadImageElements(const std::string& folder, const TiXmlElement* element, const char* childName,
                       std::vector<std::unique_ptr<AlphaStaticImage>>& images) {
    images.clear();
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, childName, children);
    for (const TiXmlElement* child : children) {
        // The list holds pointers, so growing it does not move the images already read.
        images.push_back(std::make_unique<AlphaStaticImage>());
        ReadImageElement(folder, child, *images.back());
    }
}

void LoadImageTextures(const std::vector<std::unique_ptr<AlphaStaticImage>>& images) {
    for (const auto& image : images) LoadImageTexture(*image);
}

void ReleaseImageTextures(const std::vector<std::unique_ptr<AlphaStaticImage>>& images) {
    for (const auto& image : images) image->ReleaseTexture();
}

void LoadImageTexture(StaticImage& image, bool alphaCopy) {
    // The flag is global and goes back to true whatever it was before, so a caller that wants it
    // off must pass alphaCopy as false on each load.
    TextureAlphaCopy = alphaCopy;
    image.Load(image.GetTextureName());
    TextureAlphaCopy = true;
}

bool ImageHitAt(const StaticImage& image, int32_t x, int32_t y) {
    if (!image.GetTexture()) return false;
    const double sx = image.GetScaleX();
    const double sy = image.GetScaleY();
    // Both scales are divisors at the end, so zero and non-finite values are turned away first.
    if (sx == 0.0 || sy == 0.0 || !std::isfinite(sx) || !std::isfinite(sy)) return false;
    // The image turns about its rotation centre, which its position names when it has a
    // custom one or is placed by its middle, and which is its top-left corner otherwise:
    // the point is taken back round that centre into the image's own pixels.
    double cx = 0.0;
    double cy = 0.0;
    // The centre is scaled because the turn is done in screen units. A 100 by 50 image at scale 2,
    // placed by its middle, gets cx 100 and cy 50; unturned and without offset, a pointer at its
    // position falls on pixel 50, 25.
    if (image.HasCustomCenter()) {
        cx = static_cast<double>(image.GetParams().centerX) * sx;
        cy = static_cast<double>(image.GetParams().centerY) * sy;
    } else if (image.IsPositionCentre()) {
        cx = static_cast<double>(image.GetWidth()) * sx * 0.5;
        cy = static_cast<double>(image.GetHeight()) * sy * 0.5;
    }
    // The pointer's pixel is hit where its middle falls, as a renderer fills the pixels whose
    // middles a turned picture covers.
    const double a = image.GetAngle();
    const double dx = static_cast<double>(x) + 0.5 - (image.DrawObject::GetX() + image.GetOffsetX());
    const double dy = static_cast<double>(y) + 0.5 - (image.DrawObject::GetY() + image.GetOffsetY());
    // Turning by the negative angle undoes the image's own turn, and adding the centre then
    // measures from the top-left corner.
    const double u = dx * std::cos(-a) - dy * std::sin(-a) + cx;
    const double v = dx * std::sin(-a) + dy * std::cos(-a) + cy;
    // A point left of or above the corner is outside, also where truncation would make 0.
    if (u < 0.0 || v < 0.0) return false;
    return image.HitTestAlpha(TruncToInt32(u / sx), TruncToInt32(v / sy), kImageHitAlpha);
}

// Gives the unscaled, unturned rectangle and leaves out the image's offset. A width of 101 placed
// by its middle at x 200 starts at 150, as the half is rounded down.
void ImageRect(const StaticImage& image, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    w = image.GetWidth();
    h = image.GetHeight();
    x = TruncToInt32(image.DrawObject::GetX());
    y = TruncToInt32(image.DrawObject::GetY());
    if (image.IsPositionCentre()) {
        x -= w / 2;
        y -= h / 2;
    }
}

TFloatRect RectOrChildren(const TObject& object, const TFloatRect& own) {
    // One non-zero side is enough for the object's own rectangle to win.
    if (own.w != 0.0f || own.h != 0.0f) return own;
    // The union starts at the point 0, 0 and so contains it: a single child at 50, 40 of size 10
    // by 10 gives 0, 0, 60, 50. Without children the result is empty.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (const auto& child : object.GetChildren()) {
        const TFloatRect r = child->GetRect();
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    return TFloatRect{left, top, right - left, bottom - top};
}

void StopManagedSound(const std::string& id) {
    if (!id.empty() && SoundManagerExists()) GetSoundManager()->StopSound(id);
}

void KeepManagedSoundPlaying(const std::string& id) {
    // Asking first lets this be called repeatedly without starting a sound that already plays.
    if (!id.empty() && !GetSoundManager()->IsSoundPlaying(id)) GetSoundManager()->PlaySound(id);
}

bool ReportToolEntryAt(TObject& object, int32_t index) {
    const std::vector<TObjectToolEntry>& entries = object.GetToolEntries();
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    const TObjectToolEntry& entry = entries[static_cast<size_t>(index)];
    // Done before the listener test, so the entry counts as used and the result is true even with
    // no listener.
    AddUsedToolEntry(entry);
    TObjectListener* listener = object.GetListener();
    if (listener == nullptr) return true;
    // An entry of mode 0 skips the taking but is still reported as a counted click.
    if (entry.mode != 0) listener->OnToolsTaken({entry}, &object, 0.1f);
    listener->OnObjectClicked(&object);
    return true;
}
