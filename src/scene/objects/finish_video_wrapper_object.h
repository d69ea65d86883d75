#pragma once
// TFinishVideoWrapperObject ("finish_video_wrapper", kind 78): a container that fires
// event 0 when the video object it holds (its first child) completes a pass after the
// wrapper was activated; one activation gives at most one event, on the update after the
// pass. The video may be of any video class (a ghost too); a wrapper whose first child is
// no video object never fires.
//
// State, after the base record: armed, finish pending (bytes).

#include "scene/objects/object.h"
#include "scene/objects/video_object.h"

class TFinishVideoWrapperObject : public TObject, public TVideoObjectListener {
public:
    ~TFinishVideoWrapperObject() override;

    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindFinishVideoWrapper; }
    void RestoreState(TBaseBuffer& buffer) override;
    // Listens to its first child when that is a video object.
    void AfterLoad() override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t n, int32_t x, int32_t y) override;
    using TObject::Activate;
    void OnVideoLoop(int32_t passes) override;

    bool IsArmed() const { return mArmed; }
    bool IsFinishPending() const { return mFinishPending; }

private:
    TVideoObject* mVideo = nullptr;
    bool mArmed = false;
    bool mFinishPending = false;
};
