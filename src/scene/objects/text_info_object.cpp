/*
 * Loads, draws, hit-tests and saves objects that carry a text, one kind of which also shows one of
 * two images. That pair sits in a switcher whose flag picks the image for drawing and hit-testing
 * alike, so a toggle changes both at once. Loading from XML sets texture names and positions,
 * which LoadTextures then relies on. Only the switcher's two flags go into the saved state;
 * everything else here comes back from the XML.
 */
#include "scene/objects/text_info_object.h"

#include "data/buffer.h"
#include "data/xml.h"
#include "scene/objects/object_class_support.h"

// The switcher.

void TImageSwitcher::LoadState(TBaseBuffer& buffer) {
    // The bytes must be read in the order SaveState writes them: 1 then 0 means the second image,
    // switched off.
    mSecond = buffer.ReadByte() != 0;
    mEnabled = buffer.ReadByte() != 0;
}

void TImageSwitcher::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteByte(mSecond ? 1 : 0);
    buffer.WriteByte(mEnabled ? 1 : 0);
}

TPoint TImageSwitcher::GetCentre() const {
    // Halves are whole numbers: a first image at x 10 with width 5 gives 12. The answer does not
    // move when the second image is on show.
    const StaticImage& first = mImages[0];
    return TPoint{static_cast<int32_t>(first.GetX()) + first.GetWidth() / 2,
                  static_cast<int32_t>(first.GetY()) + first.GetHeight() / 2};
}

void TImageSwitcher::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    if (element == nullptr) return;
    mSecond = XmlAttrBool(element, "flag", false);
    const TiXmlElement* image = element->FirstChildElement("image");
    // With a single `image` child the second image keeps the name and place it had, and a third
    // child is ignored.
    for (StaticImage& target : mImages) {
        if (image == nullptr) break;
        target.SetTextureName(FolderImageName(folder, XmlAttrString(image, "filename", ""), "switcher image"));
        target.SetPosition(static_cast<float>(XmlAttrInt(image, "x", 0)), static_cast<float>(XmlAttrInt(image, "y", 0)),
                           false);
        image = image->NextSiblingElement("image");
    }
}

bool TImageSwitcher::Toggle() {
    mSecond = !mSecond;
    return true;
}

// The objects.

void TTextInfoObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    mText = XmlAttrString(element, "text", "");
}

void TTextInfoSwitchImageObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TTextInfoObject::LoadFromXml(element, textureFolder);
    // The element must not be null here. The switcher gets the folder as passed; the "textures/"
    // fallback below serves the preview alone.
    mSwitcher.LoadFromXml(element->FirstChildElement("image_switcher"), textureFolder);
    const std::string folder = textureFolder.empty() ? std::string("textures/") : textureFolder;
    mPreview.SetTextureName(FolderImageName(folder, XmlAttrString(element, "preview", ""), "preview image"));
    mPreview.SetPosition(static_cast<float>(XmlAttrInt(element, "previewx", 0)),
                         static_cast<float>(XmlAttrInt(element, "previewy", 0)), false);
}

void TTextInfoSwitchImageObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mSwitcher.First());
    LoadImageTexture(mSwitcher.Second());
    LoadImageTexture(mPreview);
}

void TTextInfoSwitchImageObject::UnloadTextures() {
    mPreview.ReleaseTexture();
    TObject::UnloadTextures();
    mSwitcher.First().ReleaseTexture();
    mSwitcher.Second().ReleaseTexture();
}

bool TTextInfoSwitchImageObject::HitTestSelf(int32_t x, int32_t y) { return ImageHitAt(mSwitcher.Shown(), x, y); }

void TTextInfoSwitchImageObject::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible && mSwitcher.IsEnabled()) mSwitcher.Shown().Draw(1.0f);
}

void TTextInfoSwitchImageObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mSwitcher.SaveState(buffer);
}

void TTextInfoSwitchImageObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mSwitcher.LoadState(buffer);
}
