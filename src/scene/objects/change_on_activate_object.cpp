/*
 * Steps a dial through its pictures by fading, and lets a parent compare several dials with wanted
 * indices. Activate only starts the fade-out; Update notices its end, moves mCurrent on and starts
 * the fade-in. The parent polls its dials in its own Update, so it sees a new index as soon as
 * that picture begins to appear.
 */
#include "scene/objects/change_on_activate_object.h"

#include <cstdlib>

#include "data/saturate.h"
#include "data/string_utils.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

// Dial.

void TChangeOnActivateObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TChangeOnActivateObject> kAttributes[] = {
        {"alpha_time", "", 0.1, &TChangeOnActivateObject::mAlphaTime},
        {"cur_idx", "", -1, &TChangeOnActivateObject::mCurrent},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    ReadImageElements(textureFolder, element, "img", mImages);
    // Keeps mCurrent a valid index whenever there are pictures, which Current relies on.
    if (mCurrent < 0 || static_cast<size_t>(mCurrent) >= mImages.size()) mCurrent = 0;
}

AlphaStaticImage* TChangeOnActivateObject::Current() const {
    return mImages.empty() ? nullptr : mImages[static_cast<size_t>(mCurrent)].get();
}

void TChangeOnActivateObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    AlphaStaticImage* current = Current();
    // A dial still fading, in or out, ignores the activation, so quick repeats skip no picture.
    if (current != nullptr && current->IsFinished()) current->Fade(current->GetAlpha(), 0.0f, mAlphaTime);
}

bool TChangeOnActivateObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    AlphaStaticImage* current = Current();
    if (current == nullptr || current->IsFinished()) return finished;
    current->Update(seconds);
    // Both fades end here; alpha 0 marks the fade-out, so the end of a fade-in does not turn the
    // dial again. With three pictures index 2 goes to 0, and a single picture fades back in
    // itself.
    if (current->IsFinished() && current->GetAlpha() == 0.0f) {
        mCurrent = (mCurrent + 1) % static_cast<int32_t>(mImages.size());
        Current()->Fade(0.0f, 1.0f, mAlphaTime);
    }
    return finished;
}

void TChangeOnActivateObject::Draw(float) {
    TObject::Draw(1.0f);
    AlphaStaticImage* current = Current();
    if (mVisible && current != nullptr) current->Draw(1.0f);
}

void TChangeOnActivateObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTextures(mImages);
}

void TChangeOnActivateObject::UnloadTextures() {
    TObject::UnloadTextures();
    ReleaseImageTextures(mImages);
}

// Parent.

void TChangeOnActivateParentObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    std::vector<std::string> parts;
    XmlAttrSplit(element, "idxs", ',', parts);
    mWanted.clear();
    for (const std::string& part : parts) {
        // Text that is not a number reads as 0 and still takes its place in the list, so later
        // entries keep their dials.
        mWanted.push_back(ClampToInt32(std::strtoll(part.c_str(), nullptr, 10)));
    }
}

void TChangeOnActivateParentObject::AfterLoad() {
    mWatched.clear();
    for (auto& child : mChildren) {
        if (child->GetObjectType() != kKindChangeOnActivate) continue;
        // The kind test above makes this cast valid; the pointers are borrowed from mChildren and
        // do not outlive it.
        mWatched.push_back(static_cast<TChangeOnActivateObject*>(child.get()));
    }
}

bool TChangeOnActivateParentObject::AllMatch() const {
    if (mWatched.empty() || mWanted.size() < mWatched.size()) return false;
    for (size_t i = 0; i < mWatched.size(); ++i) {
        if (mWatched[i]->GetCurrentIndex() != mWanted[i]) return false;
    }
    return true;
}

bool TChangeOnActivateParentObject::Update(float seconds) {
    const bool finished = TObject::Update(seconds);
    if (!mLocked && AllMatch()) {
        FireEvent(0);
        // Without the lock the event would fire again on each update while the dials match.
        Lock();
    }
    return finished;
}
