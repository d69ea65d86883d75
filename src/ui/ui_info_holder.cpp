/*
 * Turns a parsed XML description into boxes and named styles that the holder owns, and looks them
 * up by name. Load asks the virtual CreateStyle and CreateBox for an object of each element's
 * type, lets that object read its element, and applies the named style to the box. The base
 * versions of those two calls search the tables below. Because a style may come from
 * GlobalUIHolder, the global description has to be loaded before any holder that relies on it.
 */
#include "ui/ui_info_holder.h"

#include "core/global_context.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_panel_boxes.h"
#include "ui/ui_text_boxes.h"
#include "ui/ui_tutorial_boxes.h"

namespace {

// Gives each record type a factory whose signature depends only on Base, so that factories for
// different records fit in one table of function pointers.
template <class Record, class Base>
std::unique_ptr<Base> Make() {
    return std::make_unique<Record>();
}

struct TBoxKind {
    const char* type;
    std::unique_ptr<TUIBaseBox> (*make)();
};

// The box kinds by "type". An absent type is a plain box.
const TBoxKind kBoxKinds[] = {
    {"image", &Make<TUIMyImage, TUIBaseBox>},
    {"button", &Make<TUIMyButton, TUIBaseBox>},
    {"slider", &Make<TUIBaseSlider, TUIBaseBox>},
    {"lockinterfbtn", &Make<TUILockInterfButton, TUIBaseBox>},
    {"text", &Make<TUIText, TUIBaseBox>},
    {"imagetext", &Make<TUIImageText, TUIBaseBox>},
    {"edit", &Make<TUIEdit, TUIBaseBox>},
    {"window", &Make<TUIClassicWindow, TUIBaseBox>},
    {"flywindow", &Make<TUIFlyWindow, TUIBaseBox>},
    {"tutorial", &Make<TUITutorial, TUIBaseBox>},
    {"tutorialwindow", &Make<TUITutorialWindow, TUIBaseBox>},
    {"hintbox", &Make<TUIHintBox, TUIBaseBox>},
    {"backbox", &Make<TUIBackBox, TUIBaseBox>},
    {"taskbox", &Make<TUITaskBox, TUIBaseBox>},
    {"listbox", &Make<TUIListBox, TUIBaseBox>},
    {"toolholder", &Make<TUIToolHolder, TUIBaseBox>},
    {"regenerbutton2", &Make<TUIRegenerateButton2Info, TUIBaseBox>},
    {"regenervideobutton2", &Make<TRegenerateVideoButton2Info, TUIBaseBox>},
    {"rect", &Make<TUIBaseBox, TUIBaseBox>},
    {"", &Make<TUIBaseBox, TUIBaseBox>},
};

struct TStyleKind {
    const char* type;
    std::unique_ptr<TUIStyle> (*make)();
};

// Text boxes accept the plain style made for an absent type, but button and slider boxes refuse
// it, as their ApplyStyle casts to a style kind of their own.
const TStyleKind kStyleKinds[] = {
    {"", &Make<TUIStyle, TUIStyle>},
    {"text", &Make<TUITextStyle, TUIStyle>},
    {"button", &Make<TUIButtonStyle, TUIStyle>},
    {"slider", &Make<TUISliderStyle, TUIStyle>},
};

// The return type follows the table's make, so one search serves both boxes and styles. Names must
// match exactly, including case, and an unlisted one gives an empty pointer.
template <class Kind, size_t N>
auto MakeByType(const Kind (&kinds)[N], const std::string& type) -> decltype(kinds[0].make()) {
    for (const Kind& kind : kinds) {
        if (type == kind.type) return kind.make();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<TUIBaseBox> TUIInfoHolder::CreateBox(const std::string& type) const {
    return MakeByType(kBoxKinds, type);
}

std::unique_ptr<TUIStyle> TUIInfoHolder::CreateStyle(const std::string& type) const {
    return MakeByType(kStyleKinds, type);
}

void TUIInfoHolder::Load(const TiXmlElement* root) {
    if (root == nullptr) return;
    std::vector<const TiXmlElement*> styles;
    XmlChildElements(root, "style", styles);
    for (const TiXmlElement* element : styles) {
        const std::string name = XmlAttrString(element, "name", std::string());
        std::unique_ptr<TUIStyle> style = CreateStyle(XmlAttrString(element, "type", std::string()));
        if (style == nullptr) continue;
        style->Load(element);
        // A name already taken, even by an earlier Load, keeps its first style; the new one is
        // then destroyed at the end of this pass.
        mStyles.try_emplace(name, std::move(style));
    }

    std::vector<const TiXmlElement*> objects;
    XmlChildElements(root, "object", objects);
    for (const TiXmlElement* element : objects) {
        std::unique_ptr<TUIBaseBox> box = CreateBox(XmlAttrString(element, "type", std::string()));
        if (box == nullptr) continue;
        box->Load(element);
        if (!box->style.empty()) {
            const TUIStyle* style = FindStyle(box->style);
            // The global holder has just searched itself, so it skips the second search. A style
            // found in neither place leaves the box as it was read.
            if (style == nullptr && this != &GlobalUIHolder()) style = GlobalUIHolder().FindStyle(box->style);
            if (style != nullptr) box->ApplyStyle(*style);
        }
        box->name = XmlAttrString(element, "name", std::string());
        mBoxes.push_back(std::move(box));
    }
}

bool TUIInfoHolder::LoadFile(const std::string& path) {
    const TiXmlElement* root = LoadXmlFile(path);
    Load(root);
    // The element tree may go only after Load has finished with it, so no box or style may keep a
    // pointer to an element.
    delete gGlobalContext.currentDocument;
    gGlobalContext.currentDocument = nullptr;
    return root != nullptr;
}

TUIBaseBox* TUIInfoHolder::FindBox(const std::string& name) const {
    // Boxes may share a name, and the later ones are then reachable only by index. The holder
    // keeps ownership of the result; further loads leave it valid, because growing the vector
    // moves the owning pointers and not the boxes.
    for (const auto& box : mBoxes) {
        if (box->name == name) return box.get();
    }
    return nullptr;
}

const TUIStyle* TUIInfoHolder::FindStyle(const std::string& name) const {
    auto it = mStyles.find(name);
    return it != mStyles.end() ? it->second.get() : nullptr;
}

void TUIInfoHolder::Clear() {
    // Pointers obtained earlier from FindBox, GetBox or FindStyle dangle after this.
    mBoxes.clear();
    mStyles.clear();
}

TUIInfoHolder& GlobalUIHolder() {
    static TUIInfoHolder holder;
    return holder;
}
