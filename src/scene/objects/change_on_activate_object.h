#pragma once
// Dials turned by activation. TChangeOnActivateObject fades its picture out when it is
// activated and the next one (the first after the last) in; an activation during the
// fade-out changes nothing. TChangeOnActivateParentObject watches such children and,
// once each shows the picture its index list asks for, fires event 0 and locks itself.
// Neither adds to the base state record.

#include <memory>
#include <vector>

#include "gfx/static_image.h"
#include "scene/objects/object.h"

class TChangeOnActivateObject : public TObject {
public:
    // The base draw, then the picture shown.
    void Draw(float alpha) override;
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindChangeOnActivate; }
    void LoadTextures() override;
    void UnloadTextures() override;
    // "alpha_time" (seconds of each fade), `img` children (image descriptions), "cur_idx"
    // (the picture shown first; -1 or one outside the pictures shows the first).
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;

    // The picture shown, -1 without pictures.
    int32_t GetCurrentIndex() const { return mImages.empty() ? -1 : mCurrent; }
    const std::vector<std::unique_ptr<AlphaStaticImage>>& GetImages() const { return mImages; }

private:
    AlphaStaticImage* Current() const;

    float mAlphaTime = 0.1f;
    std::vector<std::unique_ptr<AlphaStaticImage>> mImages;
    int32_t mCurrent = 0;
};

class TChangeOnActivateParentObject : public TObject {
public:
    // The base update; then, unlocked and with every watched child matching, event 0 and
    // the lock.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindChangeOnActivateParent; }
    // "idxs": the wanted picture of each watched child, in child order.
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The change-on-activate children are watched.
    void AfterLoad() override;

    // Watched children exist and each shows its wanted picture; a child without a wanted
    // index never matches.
    bool AllMatch() const;

private:
    std::vector<int32_t> mWanted;
    std::vector<TChangeOnActivateObject*> mWatched;
};
