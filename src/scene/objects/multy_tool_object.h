#pragma once
// An object that takes several tools and applies each to the child that wants it (the
// first child in order that needs that tool and has not had one, under the pointer with
// "checkcoords"); once every tool-taking child has had its tool the multi-tool is done:
// it runs its own after-tool actions and refuses further clicks. With "keeporder" the
// tools must go to the children in child order. In group mode the tools count on the
// multi-tool itself, and clicks and pointer events also reach the children.
//
// State record after the base record: done (byte).

#include "scene/objects/object.h"

class TMultyToolObject : public TObject {
public:
    bool OnClick(TSceneMouseEvent& event) override;
    // The base handling; in group mode the children after it when it took nothing.
    bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    // Group mode only: the children.
    bool OnMouseDrag(TSceneMouseEvent& event) override;
    void RestoreState(TBaseBuffer& buffer) override;
    // "keeporder", "checkcoords", "group".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Restart() override { mDone = false; }
    bool AcceptsTools() const override;
    bool WantsTool(const TTool* tool) const override;
    // The own rectangle, or, when it has no size, the one that holds the origin and every
    // child's rectangle.
    TFloatRect GetRect() const override;
    // Every tool-taking child has had its tool (never in group mode).
    bool IsSolved() const override;

    bool IsDone() const { return mDone; }

private:
    // The child the held tool goes to, null when none.
    TObject* ToolTarget(const TSceneMouseEvent& event);
    void CountClick(const TSceneMouseEvent& event);

    bool mDone = false;
    bool mKeepOrder = false;
    bool mCheckCoords = false;
    bool mGroup = false;
};
