#pragma once
// A counted handle whose boxes are shared by its copies: the use box counts the handles
// that own the object, the holder box counts the TSharedCount values sharing the use box.

#include <cstdint>

class TSharedCount {
public:
    TSharedCount() = default;
    TSharedCount(const TSharedCount&) = delete;
    TSharedCount& operator=(const TSharedCount&) = delete;
    ~TSharedCount() { Release(); }

    // Takes one from the holder count; frees both boxes with the last holder.
    void Release() {
        if (mUse == nullptr) return;
        if (--*mHolder == 0) {
            delete mUse;
            delete mHolder;
            mUse = nullptr;
            mHolder = nullptr;
        }
    }
    // Forgets the boxes without touching them (after Release freed or left them).
    void Drop() {
        mUse = nullptr;
        mHolder = nullptr;
    }
    void Reset(int32_t* use) {
        if (use == mUse) return;
        Release();
        Drop();
        mUse = use;
        if (mUse != nullptr) mHolder = new int32_t(1);
    }
    void Assign(const TSharedCount& other) {
        if (other.mUse == mUse) return;
        Release();
        Drop();
        mUse = other.mUse;
        if (mUse == nullptr) return;
        if (other.mHolder != nullptr) {
            mHolder = other.mHolder;
            ++*mHolder;
        } else {
            mHolder = new int32_t(1);
        }
    }
    int32_t* UseBox() const { return mUse; }
    int32_t* HolderBox() const { return mHolder; }

private:
    int32_t* mUse = nullptr;
    int32_t* mHolder = nullptr;
};

template <typename T>
class TCountedHandle {
public:
    TCountedHandle() = default;
    explicit TCountedHandle(T* object) : mObject(object) {
        if (mObject != nullptr) mCount.Reset(new int32_t(1));
    }
    TCountedHandle(const TCountedHandle& other) : mObject(other.mObject) {
        if (mObject != nullptr) {
            mCount.Assign(other.mCount);
            ++*mCount.UseBox();
        }
    }
    TCountedHandle& operator=(const TCountedHandle& other) {
        Assign(other);
        return *this;
    }
    ~TCountedHandle() { Release(); }

    void Assign(const TCountedHandle& other) {
        if (other.mObject == mObject) return;
        Release();
        mObject = other.mObject;
        if (mObject != nullptr) {
            mCount.Assign(other.mCount);
            ++*mCount.UseBox();
        }
    }
    void Reset(T* object) {
        // The object already held must not get a second count box: the old one would
        // delete it under the new one.
        if (object == mObject) return;
        TCountedHandle temp(object);
        Assign(temp);
    }
    void Release() {
        if (mObject == nullptr) return;
        int32_t* use = mCount.UseBox();
        if (use != nullptr && --*use == 0) {
            delete mObject;
        }
        mCount.Release();
        mCount.Drop();
        mObject = nullptr;
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    int32_t UseCount() const { return mCount.UseBox() ? *mCount.UseBox() : 0; }

private:
    T* mObject = nullptr;
    TSharedCount mCount;
};
