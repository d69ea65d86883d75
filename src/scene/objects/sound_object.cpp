#include "scene/objects/sound_object.h"

#include "scene/objects/object_class_support.h"

void TSoundObject::Refresh() {
    TObject::Refresh();
    if (!mLocked) PlayManagedSound(mName);
}

void TSoundObject::OnHide() {
    TObject::OnHide();
    StopManagedSound(mName);
}

void TSoundObject::Unlock() {
    TObject::Unlock();
    PlayManagedSound(mName);
}

void TSoundObject::Lock() {
    TObject::Lock();
    StopManagedSound(mName);
}
