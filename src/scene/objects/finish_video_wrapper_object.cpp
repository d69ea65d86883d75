/*
 * Turns the end of a video pass into event 0 by way of two flags: Activate arms, the loop callback
 * turns armed into pending, and the next Update fires. AfterLoad has to run first, since it
 * registers the wrapper as the video's listener.
 */
#include "scene/objects/finish_video_wrapper_object.h"

#include "data/buffer.h"

// The video is the wrapper's own child and dies with it.
TFinishVideoWrapperObject::~TFinishVideoWrapperObject() = default;

void TFinishVideoWrapperObject::AfterLoad() {
    // Any video object, a ghost included.
    mVideo = mChildren.empty() ? nullptr : dynamic_cast<TVideoObject*>(mChildren.front().get());
    if (mVideo != nullptr) mVideo->videoListener = this;
}

void TFinishVideoWrapperObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mArmed = true;
}

void TFinishVideoWrapperObject::OnVideoLoop(int32_t) {
    // A pass that ends while the wrapper is not armed leaves no trace.
    if (!mArmed) return;
    mArmed = false;
    mFinishPending = true;
}

bool TFinishVideoWrapperObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mFinishPending) {
        // Cleared before the event, so that a new pending mark set while the event runs is not
        // wiped.
        mFinishPending = false;
        FireEvent(0);
    }
    return false;
}

void TFinishVideoWrapperObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(mArmed ? 1 : 0);
    buffer.WriteByte(mFinishPending ? 1 : 0);
}

void TFinishVideoWrapperObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mArmed = buffer.ReadByte() != 0;
    mFinishPending = buffer.ReadByte() != 0;
}
