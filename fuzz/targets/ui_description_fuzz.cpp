// Window descriptions ("ui/*.xml", "buy.xml"): the input read as start-up reads the global
// description (after "ui/interface.xml"), then built into windows as the screens build
// them: a classic window, a fly-in window and the player-selection dialog (whose holder
// knows its rows and their style), each shown through the window manager, flown in,
// clicked on every control, typed into, drawn and closed; and a window of every global
// window box. The boxes the windows leave to the screens (tutorial tips and their arrows,
// the panel boxes) take their texts, fonts and pictures.

#include <vector>

#include "data/terminology.h"
#include "fuzz_support.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/static_image.h"
#include "ui/classic_window.h"
#include "ui/fly_window.h"
#include "ui/simple_text_selected.h"
#include "ui/ui_panel_boxes.h"
#include "ui/ui_select_user_boxes.h"
#include "ui/ui_tutorial_boxes.h"
#include "ui/window_manager.h"

namespace {

constexpr const char* kInput = "fuzz/ui.xml";

// The player-selection screen's dialog: its holder knows the rows, every row box a row.
class TSelectUserDialog : public TFlyWindow {
public:
    TSelectUserDialog() : TFlyWindow(nullptr, kInput) {}
    std::unique_ptr<TUIInfoHolder> CreateInfoHolder() override { return std::make_unique<TUIInfoHolderSelectUser>(); }
    TMyWindow* CreateControl(TUIBaseBox* box) override {
        if (box != nullptr && box->kind == kUIBoxSelectableText) {
            return CreateSelectableTextFromBox(dynamic_cast<TUITextSelected*>(box), this);
        }
        return TFlyWindow::CreateControl(box);
    }
};

TWindowMouseEvent At(int32_t x, int32_t y, int32_t buttons) {
    TWindowMouseEvent event;
    event.x = event.screenX = x;
    event.y = event.screenY = y;
    event.buttons = buttons;
    return event;
}

// Shown by the manager, flown in, every control clicked (a button may close the window),
// typed into, drawn, and flown out. The target keeps the window, so that it can still
// look at it after the manager has let it go.
void Play(std::unique_ptr<TClassicWindow> owned) {
    TClassicWindow* window = owned.get();
    window->SetAutoDelete(false);
    TMyWindowManager* manager = GetWindowManager();
    manager->AddTopWindow(window, 0.0f);
    for (int step = 0; step < 6; ++step) manager->Update(0.25f);
    std::vector<std::pair<int32_t, int32_t>> points;
    for (size_t i = 0; i < window->GetChildCount(); ++i) {
        const TMyWindow* control = window->GetChild(i);
        points.emplace_back(
            fuzz::ClampToInt(int64_t{window->GetX()} + control->GetX() + control->GetWidth() / 2),
            fuzz::ClampToInt(int64_t{window->GetY()} + control->GetY() + control->GetHeight() / 2));
    }
    manager->Draw();
    for (const auto& [x, y] : points) {
        manager->OnMouseMove(At(x, y, 0));
        manager->OnMouseDown(At(x, y, kMouseButtonLeft));
        manager->OnMouseDrag(At(fuzz::ClampToInt(int64_t{x} + 40), y, kMouseButtonLeft));
        manager->OnMouseUp(At(fuzz::ClampToInt(int64_t{x} + 40), y, kMouseButtonLeft));
        manager->OnTextInput('a');
        manager->Update(0.05f);
    }
    manager->Draw();
    window->Close(0);
    for (int step = 0; step < 6; ++step) manager->Update(0.25f);
    manager->RemoveWindow(window);
}

// What the screens take from the boxes no window builds a control for.
void UseScreenBoxes(const TUIInfoHolder& holder) {
    for (size_t i = 0; i < holder.GetBoxCount(); ++i) {
        TUIBaseBox* box = holder.GetBox(i);
        if (auto* tip = dynamic_cast<TUITutorial*>(box)) {
            GetTerminology()->GetTextW(tip->text1);
            GetTerminology()->GetTextW(tip->text2);
            for (const TUITutorialArrow& arrow : tip->arrows) {
                StaticImage image;
                image.Load(arrow.image);
                image.SetPosition(static_cast<float>(arrow.x), static_cast<float>(arrow.y), false);
                image.Draw(arrow.alphaMax);
            }
        } else if (auto* tipWindow = dynamic_cast<TUITutorialWindow*>(box)) {
            FindFont(tipWindow->font);
        } else if (auto* back = dynamic_cast<TUIBackBox*>(box)) {
            StaticImage image;
            image.Load(back->image);
        } else if (auto* video = dynamic_cast<TRegenerateVideoButton2Info*>(box)) {
            for (const std::string* name : {&video->fill, &video->top, &video->back, &video->over2, &video->over,
                                            &video->blocked}) {
                StaticImage image;
                image.Load(*name);
            }
        } else if (auto* hint = dynamic_cast<TUIHintBox*>(box)) {
            FindFont(hint->font);
        } else if (auto* list = dynamic_cast<TUIListBox*>(box)) {
            FindFont(list->font);
        } else if (auto* tools = dynamic_cast<TUIToolHolder*>(box)) {
            FindFont(tools->font);
        } else if (auto* task = dynamic_cast<TUITaskBox*>(box)) {
            FindFont(task->font);
        }
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsTexts, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(std::string("assets/") + kInput, data, size);

    TUIInfoHolder& global = GlobalUIHolder();
    global.Clear();
    global.LoadFile("ui/interface.xml");
    global.LoadFile(kInput);
    UseScreenBoxes(global);
    for (size_t i = 0; i < global.GetBoxCount(); ++i) {
        const TUIBaseBox* box = global.GetBox(i);
        if (dynamic_cast<const TUIClassicWindow*>(box) == nullptr) continue;
        auto window = MakeWindow<TClassicWindow>(TGlobalWindowBox{box->name});
        window->OnShow();
        window->Update(0.1f);
        window->PlaceAt(683, 384);
        window->Draw();
    }

    auto classic = MakeWindow<TClassicWindow>(kInput);
    UseScreenBoxes(*classic->GetHolder());
    Play(std::move(classic));
    Play(MakeWindow<TFlyWindow>(nullptr, kInput));
    auto dialog = MakeWindow<TSelectUserDialog>();
    UseScreenBoxes(*dialog->GetHolder());
    Play(std::move(dialog));
    global.Clear();
    return 0;
}
