#pragma once
// What the scene-object classes share beside the base and its attribute tables
// (object_attributes.h): the images a class owns besides its base image (named from a room
// file, loaded with the object, hit at a scene point), and the sounds a class plays through
// the sound manager rather than through its space.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AlphaStaticImage;
class StaticImage;
class TObject;
class TiXmlElement;
struct TFloatRect;

// An image name of a room file inside the asset tree, with the folder in front; empty
// for an empty or unsafe name (logged as `what`).
std::string FolderImageName(const std::string& folder, const std::string& name, const char* what);
// An object's picture name as the object loader makes it from a safe name: the space's
// folder in front when the element uses it ("udf") and the folder is set, else
// "textures/"; empty for an empty name.
std::string ObjectImageName(const std::string& folder, bool useFolder, const std::string& name);
// ReadStaticImageXml with the room's folder; an element without a file name, or with one
// that leaves the asset tree, names no texture (logged as `what`). A null element changes
// nothing.
void ReadImageElement(const std::string& folder, const TiXmlElement* element, StaticImage& image,
                      const char* what = "object image");
// One image per child element of that name, in order, read as ReadImageElement reads it;
// the list is emptied first.
void ReadImageElements(const std::string& folder, const TiXmlElement* element, const char* childName,
                       std::vector<std::unique_ptr<AlphaStaticImage>>& images);
void LoadImageTextures(const std::vector<std::unique_ptr<AlphaStaticImage>>& images);
void ReleaseImageTextures(const std::vector<std::unique_ptr<AlphaStaticImage>>& images);
// Loads the image's texture by its name; without alpha copy the texture keeps none of its
// pixels (a bounds-only object hit-tests rectangles).
void LoadImageTexture(StaticImage& image, bool alphaCopy = true);
// The image covers the scene point, wherever it is drawn and however it is anchored: the
// point is taken into the image's own pixels (its position, rotation and scale undone,
// about its rotation centre: the custom one, else its middle when it is placed by its
// centre, else its top-left corner) and its alpha there must reach 63. An
// image without a texture covers nothing; whether it is shown is the caller's to ask.
bool ImageHitAt(const StaticImage& image, int32_t x, int32_t y);
// The image's rectangle as whole numbers, from its top-left corner.
void ImageRect(const StaticImage& image, int32_t& x, int32_t& y, int32_t& w, int32_t& h);

// The object's own rectangle when it has a size, else the smallest one holding the origin
// and every child's.
TFloatRect RectOrChildren(const TObject& object, const TFloatRect& own);

// Sounds by id through the sound manager (playing one: PlaySoundIfNamed). An empty id does
// nothing, and stopping asks no manager into being.
void StopManagedSound(const std::string& id);
// Starts the sound unless it is playing already (a sound that follows a drag).
void KeepManagedSoundPlaying(const std::string& id);

// The object's "tools" entry at the index, reported as a clock or a multi-tool hands it
// out on its last click: a copy joins the used tool entries, an entry of a mode other than
// 0 goes to the listener as taken, and the listener hears the object was clicked. The
// entry itself stays unused. False, and nothing reported, without such an entry.
bool ReportToolEntryAt(TObject& object, int32_t index);

// Offers an event to the children in list order until one answers true; answers whether
// one did.
template <typename Call>
bool OfferInOrder(const std::vector<std::unique_ptr<TObject>>& children, Call call) {
    for (const auto& child : children) {
        if (call(*child)) return true;
    }
    return false;
}

// Offers an event to the children from the last (drawn on top) to the first until one
// answers true; answers whether one did.
template <typename Call>
bool OfferFromTop(const std::vector<std::unique_ptr<TObject>>& children, Call call) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (call(**it)) return true;
    }
    return false;
}
