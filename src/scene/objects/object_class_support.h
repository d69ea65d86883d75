#pragma once
// What the scene-object classes share beside the base: the table that reads a class's own
// attributes, the images a class owns besides its base image (named from a room file,
// loaded with the object, hit at a scene point), and the sounds a class plays through the
// sound manager rather than through its space.
//
// A class reads its attributes after TObject::LoadFromXml with one table of (name, field,
// default, alias) rows, declared inside its own LoadFromXml so that it may name the
// class's protected fields:
//
//   static const TClassAttr<TSliderObject> kAttributes[] = {
//       {"length", &TSliderObject::mLength, 0},
//       {"slide_sound", &TSliderObject::mSlideSound},
//   };
//   ReadClassAttributes(element, *this, kAttributes);
//
// The rules are the base loader's: a text is taken when present (even empty), a number or
// flag under its name when present and not empty, else under the alias, else the default;
// a row marked kKeep keeps the field's value as its default.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/xml.h"

class AlphaStaticImage;
class StaticImage;
class TObject;
class TiXmlElement;

// A default that is the field's value before the read.
inline constexpr double kKeep = 1e300;

template <typename T>
struct TClassAttr {
    const char* name;
    std::variant<int32_t T::*, float T::*, bool T::*, std::string T::*> field;
    // Numbers and flags (any value but 0 is true); kKeep keeps the field's value.
    double def = 0.0;
    // Texts.
    const char* text = "";
    const char* alias = "";
};

template <typename T, size_t N>
void ReadClassAttributes(const TiXmlElement* e, T& object, const TClassAttr<T> (&table)[N]) {
    for (const TClassAttr<T>& a : table) {
        const bool keep = a.def == kKeep;
        if (const auto* f = std::get_if<int32_t T::*>(&a.field)) {
            object.**f = XmlAttrInt(e, a.name, keep ? object.**f : static_cast<int32_t>(a.def), a.alias);
        } else if (const auto* g = std::get_if<float T::*>(&a.field)) {
            object.**g = XmlAttrFloat(e, a.name, keep ? object.**g : static_cast<float>(a.def), a.alias);
        } else if (const auto* b = std::get_if<bool T::*>(&a.field)) {
            object.**b = XmlAttrBool(e, a.name, keep ? object.**b : a.def != 0.0, a.alias);
        } else if (const auto* s = std::get_if<std::string T::*>(&a.field)) {
            object.**s = XmlAttrString(e, a.name, a.text);
        }
    }
}

// An image name of a room file inside the asset tree, with the folder in front; empty
// for an empty or unsafe name (logged as `what`).
std::string FolderImageName(const std::string& folder, const std::string& name, const char* what);
// ReadStaticImageXml with the room's folder; an element without a file name, or with one
// that leaves the asset tree, names no texture. A null element changes nothing.
void ReadImageElement(const std::string& folder, const TiXmlElement* element, StaticImage& image);
// One image per child element of that name, in order, read as ReadImageElement reads it;
// the list is emptied first.
void ReadImageElements(const std::string& folder, const TiXmlElement* element, const char* childName,
                       std::vector<std::unique_ptr<AlphaStaticImage>>& images);
void LoadImageTextures(const std::vector<std::unique_ptr<AlphaStaticImage>>& images);
void ReleaseImageTextures(const std::vector<std::unique_ptr<AlphaStaticImage>>& images);
// Loads the image's texture by its name; without alpha copy the texture keeps none of its
// pixels (a bounds-only object hit-tests rectangles).
void LoadImageTexture(StaticImage& image, bool alphaCopy = true);
// The image covers the scene point: the point is taken into the image's own pixels (its
// position, rotation and scale undone, about its centre when it is placed by its centre)
// and its alpha there must reach 63. An image without a texture covers nothing.
bool ImageHitAt(const StaticImage& image, int32_t x, int32_t y);
// The image's rectangle as whole numbers, from its top-left corner.
void ImageRect(const StaticImage& image, int32_t& x, int32_t& y, int32_t& w, int32_t& h);

// Sounds by id through the sound manager. An empty id does nothing, and stopping asks no
// manager into being.
void PlayManagedSound(const std::string& id);
void StopManagedSound(const std::string& id);
// Starts the sound unless it is playing already (a sound that follows a drag).
void KeepManagedSoundPlaying(const std::string& id);

// The object's "tools" entry at the index, reported as a clock or a multi-tool hands it
// out on its last click: a copy joins the used tool entries, an entry of a mode other than
// 0 goes to the listener as taken, and the listener hears the object was clicked. The
// entry itself stays unused. False, and nothing reported, without such an entry.
bool ReportToolEntryAt(TObject& object, int32_t index);

// Offers an event to the children from the last (drawn on top) to the first until one
// answers true; answers whether one did.
template <typename Call>
bool OfferFromTop(const std::vector<std::unique_ptr<TObject>>& children, Call call) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (call(**it)) return true;
    }
    return false;
}
