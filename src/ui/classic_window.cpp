/*
 * Builds a window from a parsed description and runs its fade and its closing. Load picks the
 * source, stores the window box in mWindowBox, loads the background and then derives the size,
 * which may depend on that picture; only a window with its own file also builds controls. From
 * then on mAlphaTween is the source of the alpha, and mAlpha is a copy refreshed after each
 * change. Close merely raises a flag, which Update hands to its caller.
 */
#include "ui/classic_window.h"

#include <cmath>

#include "core/display.h"
#include "gfx/screen_cache.h"
#include "gfx/texture.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/my_edit_window.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_text_boxes.h"

namespace {

// The board window's id.
constexpr int32_t kGlobalBoxWindowId = 4;

}  // namespace

TClassicWindow::TClassicWindow(std::string path) : mPath(std::move(path)) {
    mAlphaTween.SetValue(1.0f);
    mAutoDelete = true;
}

TClassicWindow::TClassicWindow(TGlobalWindowBox box) : mPath(std::move(box.name)), mFromGlobalBox(true) {
    mAlphaTween.SetValue(1.0f);
    mId = kGlobalBoxWindowId;
}

TClassicWindow::~TClassicWindow() {
    // The controls go while the holder their boxes came from is still there.
    DestroyChildren();
}

void TClassicWindow::Load() {
    if (!mFromGlobalBox) {
        LoadFromXml(mPath, true);
        return;
    }
    // The box belongs to the global holder, so this window must not outlive it. A box of another
    // kind casts to null, and placement then falls back to the background's or the screen's size.
    mWindowBox = dynamic_cast<TUIClassicWindow*>(GlobalUIHolder().FindBox(mPath));
    ApplyWindowBox(mWindowBox);
    PlaceFromWindowBox();
}

void TClassicWindow::LoadFromXml(const std::string& path, bool) {
    // The pointer leads into the old holder, so it is cleared before that holder is destroyed.
    mWindowBox = nullptr;
    mHolder.reset();
    mHolder = CreateInfoHolder();
    mHolder->LoadFile(path);
    mAlphaTween.SetValue(1.0f);
    mAlpha = 1.0f;
    // A box named "window" of another kind describes no window.
    mWindowBox = dynamic_cast<TUIClassicWindow*>(mHolder->FindBox("window"));
    ApplyWindowBox(mWindowBox);
    // The returned pointers can be dropped, because each control made is a child of this window.
    for (size_t i = 0; i < mHolder->GetBoxCount(); ++i) CreateControl(mHolder->GetBox(i));
    PlaceFromWindowBox();
}

std::unique_ptr<TUIInfoHolder> TClassicWindow::CreateInfoHolder() { return std::make_unique<TUIInfoHolder>(); }

// Works on mWindowBox and not on the argument, so a caller has to store the box first, as both
// loading paths do.
void TClassicWindow::ApplyWindowBox(TUIClassicWindow*) {
    if (mWindowBox == nullptr) return;
    // Backgrounds keep no alpha copy: they never take part in pixel hit tests.
    TextureAlphaCopy = false;
    mBackground.Load(mWindowBox->image);
    // The flag is global: left at false, it would also apply to the control pictures loaded next.
    TextureAlphaCopy = true;
    mBackground.SetPosition(0.0f, 0.0f, false);
    if (mWindowBox->alphaTime == 0.0f) mAlphaTween.SetValue(1.0f);
    mAlpha = mAlphaTween.value;
}

// Width and height fall back separately. A box at (400, 300) with w 200 and h 0, over a background
// 150 high, gives 200 x 150 with its corner at (300, 225). The background must be loaded by now,
// or its size cannot be used.
void TClassicWindow::PlaceFromWindowBox() {
    const TUIClassicWindow* box = mWindowBox;
    if (box != nullptr && box->w > 0) {
        mWidth = box->w;
    } else {
        mWidth = mBackground.GetWidth() > 0 ? mBackground.GetWidth() : GetBaseWidth();
    }
    if (box != nullptr && box->h > 0) {
        mHeight = box->h;
    } else {
        mHeight = mBackground.GetHeight() > 0 ? mBackground.GetHeight() : GetBaseHeight();
    }
    mX = box != nullptr ? box->x - mWidth / 2 : 0;
    mY = box != nullptr ? box->y - mHeight / 2 : 0;
}

float TClassicWindow::AlphaTime() const { return mWindowBox != nullptr ? mWindowBox->alphaTime : 0.0f; }

TMyWindow* TClassicWindow::CreateControl(TUIBaseBox* box) {
    if (box == nullptr || !box->create) return nullptr;
    // The kind selects the case and the cast then confirms the box's class; for a button, text,
    // slider or edit box, a mismatch gives null rather than a control. Buttons, sliders and edit
    // boxes get this window as listener here, so a screen needs no wiring of its own.
    switch (box->kind) {
        case kUIBoxButton:
            if (auto* buttonBox = dynamic_cast<TUIMyButton*>(box)) {
                TMyButton* button = CreateButtonFromBox(buttonBox, this);
                button->SetButtonListener(this);
                return button;
            }
            return nullptr;
        case kUIBoxImageText:
            if (auto* textBox = dynamic_cast<TUIImageText*>(box)) return CreateTextFromBox(textBox, this);
            return nullptr;
        case kUIBoxSlider:
            if (auto* sliderBox = dynamic_cast<TUIBaseSlider*>(box)) {
                TBaseSlider* slider = CreateSliderFromBox(sliderBox, this);
                slider->SetSliderListener(this);
                return slider;
            }
            return nullptr;
        case kUIBoxEdit:
            if (auto* editBox = dynamic_cast<TUIEdit*>(box)) {
                TMyEditWindow* edit = CreateEditFromBox(editBox, this);
                edit->SetEditListener(this);
                return edit;
            }
            return nullptr;
        case kUIBoxImage:
            return CreateImageFromBox(dynamic_cast<TUIMyImage*>(box), this);
        default:
            return nullptr;  // the screens read those boxes themselves
    }
}

// Replaces the listener set by CreateControl: with another listener given, those buttons' clicks
// no longer come to this window.
void TClassicWindow::SetButtonsListener(TMyButtonListener* listener) {
    for (size_t i = 0; i < GetChildCount(); ++i) {
        TMyWindow* child = GetChild(i);
        if (child->GetType() != kWindowKindButton) continue;
        if (auto* button = dynamic_cast<TMyButton*>(child)) button->SetButtonListener(listener);
    }
}

// Nothing is deleted here, so a control's own handler can call this and still return into a living
// control. A second call before the removal overwrites the result.
void TClassicWindow::Close(int32_t result) {
    mResult = result;
    mFinished = true;
}

bool TClassicWindow::Update(float seconds) {
    TMyWindow::Update(seconds);
    mAlphaTween.Update(seconds);
    // An mAlpha set from outside lasts only until this line.
    mAlpha = mAlphaTween.value;
    // The fade does not delay this: a closed window reports finished in its next update, even in
    // the middle of a fade.
    return mFinished;
}

void TClassicWindow::DrawSelf() {
    if (mBackgroundCache != nullptr) {
        mBackgroundCache->Draw(mBackground, mAlphaTween.value);
    } else {
        mBackground.Draw(mAlphaTween.value);
    }
}

void TClassicWindow::SetBackgroundCached(bool cached) {
    if (!cached) {
        mBackgroundCache.reset();
    } else if (mBackgroundCache == nullptr) {
        // Made only when there is none, so asking twice keeps the existing cache.
        mBackgroundCache = std::make_unique<TScreenCache>();
    }
}

void TClassicWindow::ReloadTextures() {
    TMyWindow::ReloadTextures();
    // Without this the cache would go on showing the picture it took before the reload.
    if (mBackgroundCache != nullptr) mBackgroundCache->Invalidate();
}

void TClassicWindow::OnShow() {
    TMyWindow::OnShow();
    const float time = AlphaTime();
    if (time > 0.0f) {
        // Starts from 0 even when a fade-out is still under way. A time of 0 or less shows the
        // window at once.
        mAlphaTween.Start(0.0f, 1.0f, std::fabs(time), true);
    } else {
        mAlphaTween.SetValue(1.0f);
    }
    mAlpha = mAlphaTween.value;
    SelectDefaultWindowCursor();
}

void TClassicWindow::OnHide() {
    TMyWindow::OnHide();
    const float time = AlphaTime();
    if (time > 0.0f) {
        const float from = mAlphaTween.value;
        // Scaling the time by the current alpha keeps the speed constant: with a time of 2 seconds
        // and the fade at 0.25, the rest takes 0.5 seconds.
        mAlphaTween.Start(from, 0.0f, std::fabs(from * time), true);
    } else {
        mAlphaTween.SetValue(0.0f);
    }
    mAlpha = mAlphaTween.value;
}

void TClassicWindow::PlaceAt(int32_t x, int32_t y) {
    // Uses the size found while loading, so it belongs after Load. A window of 200 x 100 placed at
    // (400, 300) gets its corner at (300, 250), while the background takes the centre itself.
    SetRect(x - mWidth / 2, y - mHeight / 2, mWidth, mHeight);
    mBackground.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
}
