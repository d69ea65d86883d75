/*
 * Each override runs the base's step first, then starts or stops the sound named by mName; only
 * Refresh checks mLocked.
 */
#include "scene/objects/sound_object.h"

#include "audio/shared_ops.h"
#include "scene/objects/object_class_support.h"

void TSoundObject::Refresh() {
    TObject::Refresh();
    if (!mLocked) PlaySoundIfNamed(mName);
}

void TSoundObject::OnHide() {
    TObject::OnHide();
    StopManagedSound(mName);
}

void TSoundObject::Unlock() {
    TObject::Unlock();
    PlaySoundIfNamed(mName);
}

void TSoundObject::Lock() {
    TObject::Lock();
    StopManagedSound(mName);
}
