/*
 * Builds a button from its box, follows the mouse over it and draws the picture that fits.
 * SetupFromBox sets the geometry, the state rectangles and the caption. The mouse handlers keep
 * mPressed and mHovered up to date, GetState turns those flags into a state, and DrawState cuts
 * that state's picture out of the image. OnMouseUp decides whether a press becomes a click, and
 * the listener may stop it there. MoveTo and MoveBack only start mMoveTween; Update then carries
 * the corner along.
 */
#include "ui/my_button.h"

#include <algorithm>

#include "data/saturate.h"
#include "ui/simple_text_image.h"
#include "ui/ui_button_boxes.h"

namespace {

TWindowRect FromBoxRect(const TUIRect& rect) { return TWindowRect{rect[0], rect[1], rect[2], rect[3]}; }

}  // namespace

TMyButton::TMyButton(TMyWindow* parent) : TMyWindow(parent) {
    mHoverCursor = true;
    mId = 0;
}

TMyButton::~TMyButton() = default;

void TMyButton::SetupFromBox(TUIMyButton* box) {
    if (box == nullptr) return;
    mStateImage.Load(box->image);
    // The alignment has to be known before SetRectWithStates, which places the button and takes
    // its home from the result.
    SetAlignment(box->valign, box->halign);
    // A "states" of 0 or less from a description means one picture, not a division by 0.
    const int32_t states = std::max(box->states, 1);
    const TTextureHandle texture = mStateImage.GetTexture();
    // The image must be loaded by now, as its size fills in for a missing one: 100 x 240 with 4
    // states gives 100 x 60. Without a texture the size stays 0.
    if (box->w == 0) box->w = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    if (box->h == 0) box->h = (texture ? static_cast<int32_t>(texture->GetHeight()) : 0) / states;
    // Worked out only after w and h are filled in, so centring also works for a box without a
    // size. A width of 101 shifts the button 50 to the left.
    const int32_t dx = box->asCenter ? -(box->w / 2) : 0;
    const int32_t dy = box->asCenter ? -(box->h / 2) : 0;
    SetRectWithStates(box->x + dx, box->y + dy, box->w, box->h, states);
    // A normal rectangle with a width replaces all four default cuts, so the other three must be
    // given too. This has to follow SetRectWithStates, which would overwrite them.
    if (box->normalRect[2] != 0) {
        mStateRects[kButtonNormal] = FromBoxRect(box->normalRect);
        mStateRects[kButtonOver] = FromBoxRect(box->overRect);
        mStateRects[kButtonDown] = FromBoxRect(box->downRect);
        mStateRects[kButtonDisabled] = FromBoxRect(box->disabledRect);
    }
    mDisabled = box->disabled;
    mCheckBox = box->checkbox;
    mId = box->id;
    mName = box->name;
    mCaptionAsHint = box->textAsHint;
    mHintX = box->hintX;
    mHintY = box->hintY;
    mCaptionX = box->captionOffsetX;
    mCaptionY = box->captionOffsetY;
    SetSounds(box->soundMouseEnter, box->soundMouseLeave, box->soundMouseDown);
    mTextRect = FromBoxRect(box->textRect);
    mTextFlags = box->flags;
    mMinAlpha = box->minAlpha;
    mVh = box->vh;
    mVw = box->vw;
    mVisible = box->visible;
    mScale = box->scale;
    mInputEnabled = box->allowMouseReaction;

    // Without text mCaption stays null, which DrawCaption takes as nothing to draw.
    if (box->text.empty()) return;
    mCaption = std::make_unique<TSimpleTextImage>();
    mCaption->SetFont(box->font);
    mCaption->SetTextKey(box->text);
    if (mTextRect.w != 0) {
        mCaption->SetSize(mTextRect.w, mTextRect.h);
    } else {
        mCaption->SetSize(mWidth, mHeight);
    }
    mCaption->SetTextFlags(mTextFlags);
    mCaption->SetWrapped(box->wrapped);
    mDownTextOffset = box->downTextOffset;
    mCaption->SetColor(box->color);
}

void TMyButton::SetRectWithStates(int32_t x, int32_t y, int32_t w, int32_t h, int32_t states) {
    // SetRect may shift the corner by the alignment, so the position is read back with GetX and
    // GetY below instead of using x and y.
    SetRect(x, y, w, h);
    // Home is where the button stands, so that a glide back ends where it was built.
    mHomeX = GetX();
    mHomeY = GetY();
    // With h 30 the over, down and disabled pictures start at 0, 0, 0 for one state, at 30, 30, 30
    // for two, at 30, 60, 60 for three and at 30, 60, 90 for four.
    const int32_t overY = states >= 2 ? h : 0;
    const int32_t downY = states > 2 ? 2 * h : (states == 2 ? h : 0);
    const int32_t disabledY = states >= 4 ? 3 * h : downY;
    mStateRects[kButtonNormal] = TWindowRect{0, 0, w, h};
    mStateRects[kButtonOver] = TWindowRect{0, overY, w, h};
    mStateRects[kButtonDown] = TWindowRect{0, downY, w, h};
    mStateRects[kButtonDisabled] = TWindowRect{0, disabledY, w, h};
    mMoveTween.SetPoint(GetX(), GetY());
}

bool TMyButton::Update(float seconds) {
    const bool finished = mMoveTween.Update(seconds);
    // On its last update the tween may no longer be active, so finished is tested as well;
    // otherwise the end point could be missed. The listener is told afterwards and finds the
    // button at its goal.
    if (mMoveTween.active || finished) ApplyMovePosition();
    if (finished && mButtonListener != nullptr) mButtonListener->OnMoveFinished(this);
    return false;
}

void TMyButton::ReleaseTextures() { mStateImage.ReleaseTexture(); }

int32_t TMyButton::GetState() {
    if (mButtonListener != nullptr) {
        int32_t state = kButtonNormal;
        if (mButtonListener->GetStateOverride(this, &state)) return state;
    }
    // Asked before mDisabled, so a disabled check box that is checked still shows the down
    // picture.
    if (mForcedDown || mChecked || IsPressedOver()) return kButtonDown;
    if (mDisabled) return kButtonDisabled;
    if (mHovered || mPressed) return kButtonOver;
    return kButtonNormal;
}

bool TMyButton::IsPressedOver() const { return mPressed && mHovered && !mDisabled; }

void TMyButton::DrawSelf() {
    if (!mVisible) return;
    DrawState(GetState(), 0);
    DrawCaption();
}

void TMyButton::DrawState(int32_t state, int32_t widthOverride) {
    // A state a listener made up has no picture of its own.
    TWindowRect rect = state >= 0 && state < kButtonStateCount ? mStateRects[state] : mStateRects[kButtonNormal];
    if (widthOverride != 0) rect.w = widthOverride;
    // With an image 60 high and pictures of 30, a down picture at 60 lies past the end and gives
    // way to the normal one, while an over picture at 30 is still drawn.
    const TTextureHandle texture = mStateImage.GetTexture();
    // A picture that starts below the image's end is not there: the normal one stands in.
    if (texture && rect.y >= static_cast<int32_t>(texture->GetHeight())) rect = mStateRects[kButtonNormal];
    mStateImage.SetScale(mScale);
    mStateImage.SetPosition(static_cast<float>(GetX() + mDrawOriginX), static_cast<float>(GetY() + mDrawOriginY), false);
    mStateImage.GetParams().SetSourceRect(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                          static_cast<float>(rect.w), static_cast<float>(rect.h));
    mStateImage.Draw(GetParentAlpha() * mAlpha);
}

void TMyButton::DrawCaption() {
    if (mCaption == nullptr) return;
    if (mCaptionAsHint) {
        if (!mHovered) return;
        mCaption->SetPosition(GetX() + mHintX + mDrawOriginX, GetY() + mHintY + mDrawOriginY);
    } else {
        const int32_t push = mPressed ? mDownTextOffset : 0;
        // A text rectangle with a width takes the place of the caption offsets, by the same test
        // that chose the caption's size in SetupFromBox.
        const int32_t offsetX = mTextRect.w != 0 ? mTextRect.x : mCaptionX;
        const int32_t offsetY = mTextRect.w != 0 ? mTextRect.y : mCaptionY;
        mCaption->SetPosition(GetX() + push + offsetX + mDrawOriginX, GetY() + push + offsetY + mDrawOriginY);
    }
    mCaption->SetAlpha(GetParentAlpha() * mAlpha);
    mCaption->DrawSelf();
}

bool TMyButton::ContainsPoint(int32_t x, int32_t y) const {
    int32_t left = mX;
    int32_t top = mY;
    int32_t width = mWidth;
    int32_t height = mHeight;
    if (mVw != 0 || mVh != 0) {
        // A button 40 wide with vw 60 gains 10 on each side. A vw below the width changes nothing,
        // and an odd difference is rounded down: 45 against 40 gives 44.
        const int32_t ex = std::max(mVw - mWidth, 0) / 2;
        const int32_t ey = std::max(mVh - mHeight, 0) / 2;
        left -= ex;
        top -= ey;
        width += 2 * ex;
        height += 2 * ey;
    }
    // The scale stretches the area to the right and down from its top-left corner. The far edges
    // are excluded, so two buttons that touch do not share a pixel.
    const int32_t areaW = static_cast<int32_t>(static_cast<float>(width) * mScale);
    const int32_t areaH = static_cast<int32_t>(static_cast<float>(height) * mScale);
    return x >= left && x < left + areaW && y >= top && y < top + areaH;
}

bool TMyButton::PixelTest(int32_t x, int32_t y) const {
    // At 0 the whole rectangle reacts and the image is not looked at. Otherwise the limit is
    // scaled to 0..255, so 0.5 becomes 127.
    if (mMinAlpha == 0.0f) return true;
    // The description's "minalpha" may lie far outside 0..1.
    return mStateImage.HitTestAlpha(x, y, TruncToInt32(mMinAlpha * 255.0f));
}

void TMyButton::OnMouseMove(const TWindowMouseEvent& event) {
    if (mButtonListener != nullptr) mButtonListener->OnRawMouseMove(this);
    bool ignore = false;
    if (mDisabled) {
        // A disabled button without a listener ignores the pointer; with one, the listener decides
        // whether it may still be hovered.
        ignore = mButtonListener == nullptr || mButtonListener->IgnoreDisabledHover(GetParentId(), GetParent(), mId, this);
    }
    if (!mVisible || ignore) return;
    if (!mHovered) {
        // mHovered is set after this call, so it is still false while the enter calls run.
        OnMouseEnter();
        mHovered = true;
    }
    if (mListener != nullptr) mListener->OnMouseMove(this, event);
    if ((mPropagation & kPassMouseMove) != 0 && GetParent() != nullptr) GetParent()->OnMouseMove(event);
}

void TMyButton::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mButtonListener != nullptr) mButtonListener->OnEnter(GetParentId(), GetParent(), mId, this);
    SelectWindowCursor("handspot");
}

void TMyButton::OnMouseLeave() {
    SelectDefaultWindowCursor();
    TMyWindow::OnMouseLeave();
    // Both flags are cleared before OnLeave, so a listener that asks for the state there no longer
    // finds the button hovered.
    mPressed = false;
    mHovered = false;
    if (mButtonListener != nullptr) mButtonListener->OnLeave(GetParentId(), GetParent(), mId, this);
}

void TMyButton::OnMouseDown(const TWindowMouseEvent& event) {
    if (mButtonListener != nullptr) mButtonListener->OnRawMouseDown(this);
    if (!mVisible) return;
    if (mDisabled) {
        // Taken without a sound or a press, so that the release can tell the listener of
        // the click on a disabled button.
        mPressed = true;
        mHovered = true;
        return;
    }
    TMyWindow::OnMouseDown(event);
    mPressed = true;
    // A click clears mHovered until the pointer moves. Setting it here lets a second click on the
    // same spot count without a move in between.
    mHovered = true;
    if (mButtonListener != nullptr) mButtonListener->OnPress(GetParentId(), GetParent(), mId, this);
}

void TMyButton::OnMouseUp(const TWindowMouseEvent& event) {
    if (mButtonListener != nullptr) mButtonListener->OnRawMouseUp(this);
    if (!mVisible || !mPressed) return;
    if (mListener != nullptr) mListener->OnMouseUp(this, event);
    if ((mPropagation & kPassMouseUp) != 0 && GetParent() != nullptr) GetParent()->OnMouseUp(event);
    // Released elsewhere: the press stays until the pointer leaves or comes back.
    if (!mHovered) return;
    if (mDisabled) {
        if (mButtonListener != nullptr) mButtonListener->OnDisabledClick(GetParentId(), GetParent(), mId, this);
        return;
    }
    bool allow = true;
    // A listener that clears allow ends the press here, before the check mark changes and before
    // OnClick.
    if (mButtonListener != nullptr) mButtonListener->OnBeforeClick(GetParentId(), GetParent(), mId, this, &allow);
    if (!allow) {
        mPressed = false;
        mHovered = false;
        return;
    }
    // Toggled before OnClick, so the listener reads the new value from IsChecked.
    if (mCheckBox) mChecked = !mChecked;
    if (mButtonListener != nullptr) mButtonListener->OnClick(GetParentId(), GetParent(), mId, this);
    // These members are written after OnClick returns, so the listener must not delete the button
    // during that call.
    mPressed = false;
    mHovered = false;
}

void TMyButton::MoveTo(int32_t x, int32_t y, float seconds) {
    // The glide starts at the current corner, so a new goal in mid-glide causes no jump.
    mMoveTween.StartSegment(static_cast<float>(GetX()), static_cast<float>(GetY()), static_cast<float>(x),
                            static_cast<float>(y), seconds, 0.0f, 0, false);
    if (mButtonListener != nullptr) mButtonListener->OnMoveStarted(this);
}

void TMyButton::MoveBack(float seconds) {
    // Home changes only in SetRectWithStates, so after several MoveTo calls this still leads back
    // to the first place.
    mMoveTween.StartSegment(static_cast<float>(GetX()), static_cast<float>(GetY()), static_cast<float>(mHomeX),
                            static_cast<float>(mHomeY), seconds, 0.0f, 0, false);
}

void TMyButton::ApplyMovePosition() {
    // The glide moves the corner itself: placing it through the alignment again would
    // shift an aligned button off the glide's line.
    mX = static_cast<int32_t>(mMoveTween.currentX);
    // The fraction stays in the tween, so a glide slower than one pixel a frame still gets ahead.
    mY = static_cast<int32_t>(mMoveTween.currentY);
}

TMyButton* CreateButtonFromBox(TUIMyButton* box, TMyWindow* parent) {
    auto* button = new TMyButton(parent);  // without a parent the caller owns it
    // A null box changes nothing, and the caller still gets a button with the constructor's
    // values.
    button->SetupFromBox(box);
    return button;
}
