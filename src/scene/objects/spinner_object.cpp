/*
 * Three cooperating objects: a spinner that slides from one picture to the one before it, a
 * sequence that compares its child spinners with a list of indices, and an echo that draws its own
 * picture for another spinner's index. Sequence and echo both read GetShownIndex, which reports
 * the old picture until a slide is over. In a spinner, mCurrent is already the destination while
 * mLeaving names the picture going out, or is -1 when there is none.
 */
#include "scene/objects/spinner_object.h"

#include <cmath>

#include "data/buffer.h"
#include "data/saturate.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

namespace {
// Gives nullptr for an index outside the list, so an mLeaving of -1 or an empty list needs no test
// of its own.
template <class Image>
Image* PictureAt(const std::vector<std::unique_ptr<Image>>& images, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < images.size() ? images[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

// Spinner.

TSpinnerObject::~TSpinnerObject() = default;

TClippingImage* TSpinnerObject::At(int32_t i) { return PictureAt(mImages, i); }

const TClippingImage* TSpinnerObject::GetImage(int32_t i) const { return PictureAt(mImages, i); }

int32_t TSpinnerObject::GetShownIndex() const { return mLeaving >= 0 ? mLeaving : mCurrent; }

void TSpinnerObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TSpinnerObject> kAttributes[] = {
        {"dy", "", 0, &TSpinnerObject::mDy},
        {"time", "", 0.2f, &TSpinnerObject::mTime},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    const int32_t current = XmlAttrInt(element, "cur", 0);
    int32_t clip[4] = {0, 0, 0, 0};
    XmlAttrInt4(clip, ",", element, "rect");

    mImages.clear();
    mSlide = TTween();
    mLeaving = -1;
    std::vector<const TiXmlElement*> pictures;
    XmlChildElements(element, "img", pictures);
    for (const TiXmlElement* picture : pictures) {
        auto image = std::make_unique<TClippingImage>();
        ReadImageElement(textureFolder, picture, *image, "spinner picture");
        image->SetClipRect(clip[0], clip[1], clip[2], clip[3]);
        image->SetVisible(false);
        mImages.push_back(std::move(image));
    }
    // Set before Select, so a "cur" that names no picture falls back to the first.
    mCurrent = 0;
    Select(current);
}

void TSpinnerObject::Select(int32_t index) {
    // An index that names no picture keeps the one shown.
    if (At(index) == nullptr) {
        if (TClippingImage* shown = At(mCurrent)) shown->SetVisible(true);
        return;
    }
    // Hiding comes first so that selecting the current picture again leaves it visible.
    if (TClippingImage* shown = At(mCurrent)) shown->SetVisible(false);
    mCurrent = index;
    At(mCurrent)->SetVisible(true);
}

void TSpinnerObject::LoadTextures() {
    TObject::LoadTextures();
    for (auto& image : mImages) LoadImageTexture(*image);
}

void TSpinnerObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (auto& image : mImages) image->ReleaseTexture();
}

bool TSpinnerObject::HitTestSelf(int32_t x, int32_t y) {
    if (TObject::HitTestSelf(x, y)) return true;
    const TClippingImage* shown = At(mCurrent);
    return shown != nullptr && shown->IsVisible() && ImageHitAt(*shown, x, y);
}

bool TSpinnerObject::OnClick(TSceneMouseEvent& event) {
    if (!TObject::OnClick(event)) return false;
    if (!IsSliding()) Spin();
    return true;
}

void TSpinnerObject::Spin() {
    const int32_t count = GetImageCount();
    // With fewer than two pictures, leaving and coming would be the same or missing; past this
    // point both exist.
    if (count < 2) return;
    TClippingImage* leaving = At(mCurrent);
    mLeaving = mCurrent;
    // Steps backwards and wraps: with three pictures the order from 0 is 2, 1, 0.
    mCurrent = mCurrent > 0 ? mCurrent - 1 : count - 1;
    TClippingImage* coming = At(mCurrent);
    const float x = static_cast<float>(TruncToInt32(leaving->GetBaseX()));
    const float y = static_cast<float>(TruncToInt32(leaving->GetBaseY()));
    coming->SetVisible(true);
    coming->SetPosition(x, y - static_cast<float>(mDy), coming->IsPositionCentre());
    // The tween carries the coming picture's y. With y 100 and mDy 40 it goes from 60 to 100 while
    // the other goes from 100 to 140. A negative mTime counts by its size.
    mSlide.Start(y - static_cast<float>(mDy), y, std::fabs(mTime), true);
}

// Both indices must name pictures, as they do during a slide; neither pointer is tested here.
void TSpinnerObject::PlaceSliding(float y) {
    TClippingImage* coming = At(mCurrent);
    TClippingImage* leaving = At(mLeaving);
    coming->SetPosition(coming->GetBaseX(), y, coming->IsPositionCentre());
    leaving->SetPosition(leaving->GetBaseX(), y + static_cast<float>(mDy), leaving->IsPositionCentre());
}

bool TSpinnerObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!IsSliding()) return false;
    mSlide.Update(seconds);
    PlaceSliding(mSlide.value);
    if (mSlide.finished) {
        At(mLeaving)->SetVisible(false);
        mLeaving = -1;
    }
    return false;
}

void TSpinnerObject::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    if (TClippingImage* shown = At(mCurrent)) shown->DrawClipped();
    if (TClippingImage* leaving = At(mLeaving)) leaving->DrawClipped();
}

void TSpinnerObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // During a slide this is already the destination, so a restore shows the slide's result.
    buffer.WriteU32(static_cast<uint32_t>(mCurrent));
}

void TSpinnerObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    const int32_t index = static_cast<int32_t>(buffer.ReadU32());
    // A slide is not part of the record: the one running ends where it was going.
    if (IsSliding()) {
        // Needs mLeaving still set; it puts the coming picture at its resting y.
        PlaceSliding(mSlide.to);
        At(mLeaving)->SetVisible(false);
        mLeaving = -1;
    }
    mSlide = TTween();
    Select(index);
}

// Sequence.

void TSpinnerSequenceObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    ReadObjectIntList(element, "correct", ',', mCorrect);
    mSpinners.clear();
}

void TSpinnerSequenceObject::AfterLoad() {
    mSpinners.clear();
    // The pointers are borrowed from mChildren and kept in child order, which is the order the
    // "correct" list is compared in.
    for (const auto& child : mChildren) {
        if (auto* spinner = dynamic_cast<TSpinnerObject*>(child.get())) mSpinners.push_back(spinner);
    }
}

bool TSpinnerSequenceObject::IsSequenceSet() const {
    // Spinners showing 2 and 0 match "2,0". A spinner without an entry never matches, surplus
    // entries are ignored, and with no spinners the answer is true.
    for (size_t i = 0; i < mSpinners.size(); ++i) {
        if (i >= mCorrect.size() || mSpinners[i]->GetShownIndex() != mCorrect[i]) return false;
    }
    return true;
}

bool TSpinnerSequenceObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mLocked || !IsSequenceSet()) return false;
    FireEvent(0);
    // Locking makes the next Update stop at the mLocked test, so the event does not fire again
    // while the object stays locked.
    Lock();
    for (TSpinnerObject* spinner : mSpinners) spinner->Lock();
    return false;
}

// Echo.

TSpinnerEchoObject::~TSpinnerEchoObject() = default;

void TSpinnerEchoObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TSpinnerEchoObject> kAttributes[] = {
        {"objname", "", "", &TSpinnerEchoObject::mTargetPath},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mImages.clear();
    mTarget = nullptr;
    mResolved = false;
    std::vector<const TiXmlElement*> pictures;
    XmlChildElements(element, "img", pictures);
    for (const TiXmlElement* picture : pictures) {
        auto image = std::make_unique<StaticImage>();
        ReadImageElement(textureFolder, picture, *image, "spinner echo picture");
        mImages.push_back(std::move(image));
    }
}

void TSpinnerEchoObject::LoadTextures() {
    TObject::LoadTextures();
    for (auto& image : mImages) LoadImageTexture(*image);
}

void TSpinnerEchoObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (auto& image : mImages) image->ReleaseTexture();
}

void TSpinnerEchoObject::Refresh() {
    TObject::Refresh();
    // The search runs once per load, whether or not it finds a spinner.
    if (mResolved) return;
    mResolved = true;
    std::vector<std::string> parts;
    SplitString(mTargetPath, '.', parts);
    TGameSpace* space = GetRootOwner();
    // For "a.b.knob" this goes from the root owner into pocket a, then b, and leaves knob for
    // FindObject; a bare name skips the loop. A null space ends it early.
    for (size_t i = 0; space != nullptr && i + 1 < parts.size(); ++i) space = space->FindPocket(parts[i]);
    if (space == nullptr || parts.empty()) return;
    // An object of another kind leaves mTarget null, and then no echo picture is drawn.
    mTarget = dynamic_cast<TSpinnerObject*>(space->FindObject(parts.back()));
}

const StaticImage* TSpinnerEchoObject::GetShownImage() const {
    return mTarget != nullptr ? PictureAt(mImages, mTarget->GetShownIndex()) : nullptr;
}

void TSpinnerEchoObject::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    if (mTarget != nullptr) {
        // A spinner index beyond this object's own pictures draws nothing.
        if (StaticImage* shown = PictureAt(mImages, mTarget->GetShownIndex())) shown->Draw(1.0f);
    }
}
