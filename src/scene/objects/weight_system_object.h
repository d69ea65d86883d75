#pragma once
// A balance scale with two pans. The player holds a weight, a tool whose id is the id of
// a scene object of the same space, and clicks a pan: the object moves into the pan (it
// becomes the pan's child), the pan lines its weights up on its plate, and the beam swings
// to an angle set by the difference of the pans' loads (an object's weight is its `tag`).
// When the beam has come to rest and both pans together hold `completevalue` the scale is
// solved and runs its after-tool action lists.
//
// Scales never call each other: a scale that took a weight posts "WeightNeedBalance" on
// the message bus, and every scale, subscribed from construction to destruction,
// rebalances when it arrives. The parts of a scale are its descendants "arrow", "left",
// "right" and "cover", and "coverleft" and "coverright", which follow the pans; a pan
// that is not a TWeightPartObject is no pan.
//
// Sums are compared to the complete value within half a thousandth; a maximum angle or
// weight difference of 0 keeps the beam level; a tool that names no object of the space,
// or the scale or the pan itself, moves nothing.
//
// A weight carried into a pan keeps its record where the room file put it: the records of
// the parent (or space) it left and of the pan hold the children they had before (see
// TObject::RecordChildren), so no record changes its shape with play. The scale's own
// record says where its weights are, and restoring it carries them into their pans again:
// after the base record, for every tool id of the scale and its parts (in the order of
// their `tool` lists, each once), the pan holding that weight (byte: 0 none, 1 left,
// 2 right) and its place in the pan (int32). The pan adds nothing; the beam is set again
// by the rebalance that follows.

#include <cstdint>
#include <string>
#include <vector>

#include "core/message_bus.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TWeightPartObject : public TObject {
public:
    void Draw(float alpha) override;
    // The base's, then the weights and the cover follow the pan.
    void SetPosition(float x, float y, bool moveChildren) override;
    TObjectKind GetObjectType() const override { return kKindWeightPart; }
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The base's, then the weights are lined up again.
    void Refresh() override;
    // Visible, not transparent, and the point inside the pan's rectangle.
    bool HitTestSelf(int32_t x, int32_t y) override;
    // A weight under the point (the last first), else the pan's rectangle, shown or not.
    bool HitTest(int32_t x, int32_t y, bool forClick) override;
    bool WantsTool(const TTool* tool) const override;
    // Takes the object in unless it is already below the pan, and lines the weights up.
    void AddChild(TObject* child) override;
    bool RemoveChild(TObject* child) override;
    TFloatRect GetRect() const override;

    // The tags of the visible weights.
    float SumWeights();
    float GetTotal() const { return mTotal; }
    void SetCover(TObject* cover) { mCover = cover; }
    // The rectangle alone decides hits while the player carries a tool; otherwise the
    // room file's choice.
    void SetToolHits(bool withTool) { boundsOnly = withTool || mBoundsOnlyLoaded; }
    // A maximum above 0 that the pan already holds.
    bool IsFull() const;

private:
    // Each weight's offset on the plate: side by side, centred, standing on the plate line.
    void LayoutWeights();
    void PlaceWeights();

    int32_t mPlateX = 0;
    int32_t mPlateY = 0;
    int32_t mPlateWidth = 0;
    int32_t mMaxWeights = 2;
    float mTotal = 0.0f;
    TObject* mCover = nullptr;
    bool mBoundsOnlyLoaded = false;
};

class TWeightSystemObject : public TObject, public TMyMessageListener {
public:
    static constexpr const char* kBalanceMessage = "WeightNeedBalance";

    TWeightSystemObject();
    ~TWeightSystemObject() override;

    void Draw(float alpha) override;
    // Swings the beam, hangs the pans, arrow and cover on it, then checks completion.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindWeightSystem; }
    bool OnClick(TSceneMouseEvent& event) override;
    // The base's, then the parts are bound and the beam set.
    void LoadTextures() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    // The ids of the weights the scale and its parts take, for its record.
    void AfterLoad() override;
    // The base record, then where each weight is; restoring carries the weights there.
    void SaveState(TBaseBuffer& buffer) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // The base test, else a child under the point, even while the scale is hidden or locked.
    bool HitTest(int32_t x, int32_t y, bool forClick) override;
    bool AcceptsTools() const override;
    bool WantsTool(const TTool* tool) const override;
    TFloatRect GetRect() const override;

    void OnMessage(SharedPtr<TMyMessage> message) override;

    // The beam's target from the pans' loads.
    void Rebalance();
    float TotalWeight();
    const TTween& GetBeam() const { return mBeam; }
    TWeightPartObject* GetLeft() const { return mLeft; }
    TWeightPartObject* GetRight() const { return mRight; }
    float GetMaxAngle() const { return mMaxAngle; }

private:
    // Moves the weight the tool names into the pan; false when nothing moved.
    bool PutWeight(TWeightPartObject& pan, const TTool& tool);
    // The weight leaves its parent (or its space's list) for the pan; the records of both
    // keep the children they had.
    void CarryInto(TWeightPartObject& pan, TObject& weight);
    TWeightPartObject* FindPanAt(int32_t x, int32_t y);
    TWeightPartObject* Pan(const char* id);

    // The beam's angle in radians; the object's own angle follows it.
    TTween mBeam;
    float mMaxAngle = 0.0f;
    float mMaxWeightDif = 45.0f;
    int32_t mShoulder = 45;
    float mCompleteValue = 0.0f;
    bool mKeepOrder = false;
    bool mCheckCoords = true;
    bool mGroup = false;
    TObject* mArrow = nullptr;
    TWeightPartObject* mLeft = nullptr;
    TWeightPartObject* mRight = nullptr;
    TObject* mCover = nullptr;
    std::vector<std::string> mWeightIds;
};
