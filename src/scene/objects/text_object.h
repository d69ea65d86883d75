#pragma once
// A text label in a room. The label is a UI text control described inside the object's
// own element, exactly as a window description describes one (`style` and `object`
// children; the box named "text" is the label), and it stands where the box places it:
// the object takes the label's position. Other objects (a finder's counter) set its text.

#include <memory>
#include <string>

#include "scene/objects/object.h"

class TSimpleTextImage;
class TUIInfoHolder;

class TTextObject : public TObject {
public:
    TTextObject();
    ~TTextObject() override;

    // The base draw, then the label.
    void Draw(float alpha) override;
    // The label follows, at whole pixels.
    void SetPosition(float x, float y, bool moveChildren) override;
    TObjectKind GetObjectType() const override { return kKindText; }
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;

    // The bytes as they stand, one character each, without the terminology.
    void SetText(const std::string& text);

    TSimpleTextImage* GetLabel() const { return mLabel.get(); }

private:
    std::unique_ptr<TSimpleTextImage> mLabel;
    std::unique_ptr<TUIInfoHolder> mDescription;
};
