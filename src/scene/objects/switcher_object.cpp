/*
 * Steps through a list of pictures with two indices, the shown one and the next, which are equal
 * while no cross-fade runs. Loading reads names, places and timings; LoadTextures builds the
 * pictures later in the order of the names, so one index serves both. Refresh, Activate, a counted
 * click and the delay countdown can each lead to StartSwitch, which advances the next index and
 * either arrives at once or starts a fade. Update runs both timers and calls EndSwitch when the
 * fade is over, and DrawImages blends whatever the two indices name.
 */
#include "scene/objects/switcher_object.h"

#include "data/string_utils.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_paths.h"

TSwitcherObject::TSwitcherObject() { Restart(); }

TSwitcherObject::~TSwitcherObject() = default;

// Names, places and folder survive, but speed and delay drop to 0, so until the attributes are
// read again a switch is immediate and starts no countdown.
void TSwitcherObject::Restart() {
    mShownIndex = 0;
    mNextIndex = 0;
    mImages.clear();
    mSpeed = 0.0f;
    mDelay = 0.0f;
    mCrossFading = false;
    clickable = false;
    mStarted = false;
    mActivateOnRefresh = false;
    mRunMode = true;
    mLooped = true;
    mDelayCountdown.SetValue(0.0f);
}

void TSwitcherObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    mFolder = textureFolder;
    mNames.clear();
    XmlAttrSplit(element, "names", ';', mNames);
    for (std::string& name : mNames) name = SafeAssetName(name, "switcher picture");
    static const TObjectAttr<TSwitcherObject> kAttributes[] = {
        {"onclick", "", false, &TSwitcherObject::clickable},
        {"activate", "", false, &TSwitcherObject::mActivateOnRefresh},
        {"speed", "", 0.0f, &TSwitcherObject::mSpeed},
        {"delay", "", 0.0f, &TSwitcherObject::mDelay},
        {"startcadr", "", 0, &TSwitcherObject::mShownIndex},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    const std::string looped = XmlAttrString(element, "animtype", "");
    mLooped = looped.empty() || looped == "looped";
    const std::string run = XmlAttrString(element, "runtype", "");
    mRunMode = run.empty() || run == "run";
    // A first picture outside the list would show nothing until the first switch.
    const int32_t count = static_cast<int32_t>(mNames.size());
    if (mShownIndex < 0 || mShownIndex >= count) mShownIndex = 0;
    // Equal indices are the resting state. StartSwitch counts on from the next index, so with five
    // names a "startcadr" of 2 makes the first switch go to 3.
    mNextIndex = mShownIndex;
    mPositions.clear();
    std::vector<std::string> items;
    XmlAttrSplit(element, "poss", ';', items);
    for (const std::string& item : items) {
        int32_t xy[2] = {0, 0};
        if (ScanXmlInts(item, ",", xy, 2)) mPositions.push_back(TPoint{xy[0], xy[1]});
    }
}

TPoint TSwitcherObject::PlaceOf(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < mPositions.size()) return mPositions[static_cast<size_t>(index)];
    return TPoint{CoordinateOf(mBaseX), CoordinateOf(mBaseY)};
}

const StaticImage* TSwitcherObject::GetPicture(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= mImages.size()) return nullptr;
    return mImages[static_cast<size_t>(index)].get();
}

void TSwitcherObject::LoadImages(const std::string& textureFolder) {
    mImages.clear();
    for (size_t i = 0; i < mNames.size(); ++i) {
        auto image = std::make_unique<StaticImage>();
        // An empty name still gets a picture object, only without a load. Skipping it would shift
        // the later ones: of three names with the second empty, the last must stay at index 2.
        if (!mNames[i].empty()) image->Load((textureFolder.empty() ? std::string("textures/") : textureFolder) + mNames[i]);
        const TPoint place = PlaceOf(static_cast<int32_t>(i));
        image->SetPosition(static_cast<float>(place.x), static_cast<float>(place.y), false);
        mImages.push_back(std::move(image));
    }
}

void TSwitcherObject::LoadTextures() {
    TObject::LoadTextures();
    LoadImages(mFolder);
}

void TSwitcherObject::UnloadTextures() {
    TObject::UnloadTextures();
    mImages.clear();
}

void TSwitcherObject::ReleaseAll() {
    TObject::ReleaseAll();
    mImages.clear();
}

void TSwitcherObject::Refresh() {
    TObject::Refresh();
    if (mActivateOnRefresh) StartSwitch();
}

// With three pictures a looped list runs 0, 1, 2, 0, while the other kind stays at 2, which
// StartSwitch treats as no change. Without the early return an empty list that does not loop would
// get index -1.
void TSwitcherObject::NextIndex() {
    const int32_t count = static_cast<int32_t>(mNames.size());
    if (count == 0) return;
    if (mLooped) {
        mNextIndex = mNextIndex + 1 >= count ? 0 : mNextIndex + 1;
    } else {
        mNextIndex = mNextIndex + 1 >= count ? count - 1 : mNextIndex + 1;
    }
}

void TSwitcherObject::EndSwitch() {
    mCrossFading = false;
    mShownIndex = mNextIndex;
}

void TSwitcherObject::StartSwitch() {
    // Re-arming here is what makes timed switching repeat. A switch by click or activation
    // restarts the wait as well.
    if (mDelay != 0.0f && mRunMode) mDelayCountdown.StartUnit(mDelay);
    // A switch during a cross-fade first lets the fade arrive.
    if (mCrossFading) EndSwitch();
    // Counts from where a running fade was heading: during a fade from 0 to 1 the shown index has
    // just become 1, so the new fade goes from 1 to 2.
    NextIndex();
    if (mSpeed == 0.0f || mNextIndex == mShownIndex) {
        EndSwitch();
        return;
    }
    mCrossFade.Start(1.0f, 0.0f, mSpeed, true);
    mCrossFading = true;
}

void TSwitcherObject::Activate(int32_t, int32_t, int32_t) {
    // Only an activation sets mStarted. A list that does not loop therefore accepts clicks until
    // it is first activated and then refuses both; the countdown ignores the flag.
    if (!mLooped && mStarted) return;
    mStarted = true;
    clickDelayTimer = clickDelay;
    StartSwitch();
}

void TSwitcherObject::OnCountedClick(int32_t, int32_t, int32_t) {
    if (clickable && (mLooped || !mStarted)) StartSwitch();
}

bool TSwitcherObject::Update(float seconds) {
    if (mDelayCountdown.running && mDelayCountdown.Update(seconds) && mRunMode) StartSwitch();
    if (mCrossFading && mCrossFade.Update(seconds)) EndSwitch();
    // During a fade the object stays at the leaving picture's place and jumps when the index
    // arrives.
    if (static_cast<size_t>(mShownIndex) < mPositions.size()) {
        const TPoint place = mPositions[static_cast<size_t>(mShownIndex)];
        SetPosition(static_cast<float>(place.x), static_cast<float>(place.y), true);
    }
    return false;
}

void TSwitcherObject::DrawImages(float alpha) {
    if (const StaticImage* shown = GetPicture(mShownIndex); shown != nullptr && shown->GetTexture()) {
        mWidth = static_cast<float>(shown->GetWidth());
        mHeight = static_cast<float>(shown->GetHeight());
    }
    const float offsetX = GetOwnerOffsetX();
    const float offsetY = GetOwnerOffsetY();
    auto draw = [&](int32_t index, float fade) {
        if (index < 0 || static_cast<size_t>(index) >= mImages.size()) return;
        StaticImage& image = *mImages[static_cast<size_t>(index)];
        const TPoint place = PlaceOf(index);
        // Built from the fixed place at each draw, so the owner's offset never accumulates.
        image.SetPosition(static_cast<float>(place.x) + offsetX, static_cast<float>(place.y) + offsetY, false);
        image.SetAlphaValue(mAlpha * fade);
        image.GetParams().blendMode = blendMode == 2 ? kBlendAdd : blendMode == 3 ? kBlendModulate : kBlendAlpha;
        image.Draw(alpha);
    };
    // The tween falls from 1 to 0: at 0.3 the leaving picture has 0.3 of the object's alpha and
    // the coming one, drawn over it, has 0.7.
    if (mCrossFading) {
        draw(mShownIndex, mCrossFade.value);
        draw(mNextIndex, 1.0f - mCrossFade.value);
    } else {
        draw(mShownIndex, 1.0f);
    }
}

void TSwitcherObject::Draw(float alpha) {
    if (!mVisible) return;
    DrawImages(alpha);
    TObject::Draw(alpha);
}
