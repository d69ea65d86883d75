#pragma once
// A window onto the object's image given in texture units: (u1, v1) to (u2, v2), where 0
// to 1 spans the image once and the texture repeats beyond its edges. The window is cut at
// every whole number into cells, each drawn as one piece of the image with its own source
// rectangle, side by side from the image's position and turned with the object. Pieces
// start and end at fractions of a texel, which only the platform's geometry draw honours.
// An empty window draws nothing; a window wider or taller than kMaxCuts repeats is cut
// down to that many.
//
// TUVSpinObject scrolls its window by one texture height every "time" seconds, towards
// growing v ("asc", the default) or shrinking v, for ever, after "stime" seconds of rest.
//
// Nothing is saved beyond the base record.

#include <cstdint>
#include <string>
#include <vector>

#include "data/timer.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

// One piece of the window: the image's source rectangle and where its corner goes.
struct TUVPiece {
    float srcX = 0.0f;
    float srcY = 0.0f;
    float srcW = 0.0f;
    float srcH = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

class TUVObject : public TObject {
public:
    // At most this many cells along each axis.
    static constexpr int32_t kMaxCuts = 16;

    ~TUVObject() override;

    // The pieces at full alpha; neither the parent's alpha nor the children are drawn.
    void Draw(float alpha) override;
    TObjectKind GetObjectType() const override { return kKindUV; }
    // "u1", "v1", "u2", "v2".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    // The cells of the window, each (start u, start v, end u, end v), u outer, v inner.
    struct TCell {
        double u0, v0, u1, v1;
    };
    std::vector<TCell> SplitWindow() const;
    // The cells placed for an image of w x h at (x, y), turned by `angle` radians and
    // scaled.
    std::vector<TUVPiece> PlacePieces(int32_t x, int32_t y, int32_t w, int32_t h, float angle, float scaleX,
                                      float scaleY) const;

    float u1 = 0.0f;
    float v1 = 0.0f;
    float u2 = 1.0f;
    float v2 = 1.0f;
};

class TUVSpinObject : public TUVObject {
public:
    ~TUVSpinObject() override;

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindUVSpin; }
    // The window, then "time", "stime", "asc".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void StartScroll();

    const TTween& GetScroll() const { return mScroll; }
    const TTimer& GetStartDelay() const { return mStartDelay; }

private:
    float mTime = 15.0f;
    float mStartTime = 0.0f;
    bool mAscending = true;
    float mRestV1 = 0.0f;
    float mRestV2 = 1.0f;
    TTween mScroll;
    TTimer mStartDelay;
};
