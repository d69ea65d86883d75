#pragma once
// Linked weights: each weight stands on one point of its track and, when clicked, slides
// one point further in its direction, turning back at either end; every weight it names
// in `objs` takes one step of its own at the same time (but does not pass it on). A
// parent holds weights as its children and, once all of them stand on the point
// `cor_pos`, fires event 0 and locks itself and them. The parent judges the current
// points, which change when a step starts, so it fires as soon as the last needed step
// begins.
//
// A track of fewer than two points takes no step, and a starting index outside the track
// is brought onto it. Neither class adds anything to the state record.

#include <cstdint>
#include <string>
#include <vector>

#include "data/xml.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"
#include "scene/objects/transparent_object.h"

class TConjunctWeightObject : public TObject {
public:
    // Runs the slide, the weight and its children following it.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindConjunctWeight; }
    // A counted click steps the weight and its linked weights.
    bool OnClick(TSceneMouseEvent& event) override;
    // The base's, then the weight stands on its current point.
    void LoadTextures() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Finds the linked weights by name in the root space (a room also searches its
    // pockets); a name that finds no weight leaves an empty entry. Not the base's.
    void Refresh() override;
    // The base test, and never while the weight slides.
    bool HitTestSelf(int32_t x, int32_t y) override;

    // One point on in the weight's direction, turning at the ends; nothing while sliding.
    void Step();
    void StepLinked();
    int32_t GetPoint() const { return mPoint; }
    bool IsForward() const { return mForward; }
    bool IsSliding() const { return mMover.active; }
    const std::vector<TConjunctWeightObject*>& GetLinked() const { return mLinked; }

private:
    void PlaceAt(const TPoint& point);

    bool mForward = true;
    float mMoveTime = 0.2f;
    TPointTween mMover;
    std::vector<std::string> mLinkedNames;
    std::vector<TConjunctWeightObject*> mLinked;
    std::vector<TPoint> mPoints;
    int32_t mPoint = 0;
};

class TConjunctWeightParentObject : public TTransparentObject {
public:
    // Fires event 0 and locks itself and its weights once all stand on `cor_pos`.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindConjunctWeightParent; }
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // Collects the direct children that are weights, in child order.
    void AfterLoad() override;

    // True also without weights: an unlocked parent without weights fires at once.
    bool AllAtPosition() const;
    const std::vector<TConjunctWeightObject*>& GetWeights() const { return mWeights; }

private:
    int32_t mTarget = 0;
    std::vector<TConjunctWeightObject*> mWeights;
};
