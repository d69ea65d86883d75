#pragma once
// A reference-counted pointer that is nothing but the raw pointer: the counts of all
// objects of one pointee type live in one registry keyed by address, so any raw pointer
// can be wrapped at any time and joins the count its object already has.
// Main thread only: the registries have no lock.

#include <SDL_assert.h>

#include <cstddef>
#include <cstdint>
#include <map>

template <typename T>
class SharedPtr {
public:
    SharedPtr() = default;
    SharedPtr(std::nullptr_t) {}
    explicit SharedPtr(T* object) : mPtr(object) {
        if (mPtr != nullptr) AddRef(mPtr);
    }
    SharedPtr(const SharedPtr& other) : mPtr(other.mPtr) {
        if (mPtr != nullptr) AddRef(mPtr);
    }
    // Moving hands the reference over: the count stays, the source becomes null.
    SharedPtr(SharedPtr&& other) noexcept : mPtr(other.mPtr) { other.mPtr = nullptr; }
    ~SharedPtr() { Reset(); }

    SharedPtr& operator=(const SharedPtr& other) {
        if (other.mPtr == mPtr) return *this;
        T* old = mPtr;
        if (other.mPtr != nullptr) AddRef(other.mPtr);
        mPtr = other.mPtr;
        // The new reference is taken first, so releasing the old object cannot delete
        // the new one when the old one held the last other reference to it.
        if (old != nullptr) Release(old);
        return *this;
    }
    SharedPtr& operator=(SharedPtr&& other) noexcept {
        if (this == &other) return *this;
        T* old = mPtr;
        mPtr = other.mPtr;
        other.mPtr = nullptr;
        // Also right when both held one object: its two references became one.
        if (old != nullptr) Release(old);
        return *this;
    }
    SharedPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    void Reset() {
        T* old = mPtr;
        mPtr = nullptr;
        if (old != nullptr) Release(old);
    }

    T* Get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool operator==(const SharedPtr& other) const { return mPtr == other.mPtr; }
    bool operator==(std::nullptr_t) const { return mPtr == nullptr; }

    static void AddRef(T* object) {
        auto it = mAllPtrs.find(object);
        if (it == mAllPtrs.end()) {
            mAllPtrs.emplace(object, 1);
        } else {
            ++it->second;
        }
    }

    static void Release(T* object) {
        auto it = mAllPtrs.find(object);
        SDL_assert(it != mAllPtrs.end());
        if (it == mAllPtrs.end()) return;
        SDL_assert(it->second > 0);
        if (it->second <= 0) return;
        if (--it->second == 0) {
            // The entry goes first: the object's destructor may release other objects of
            // this type.
            mAllPtrs.erase(it);
            delete object;
        }
    }

    // The number of SharedPtr values holding the object; 0 when none does.
    static int32_t RefCount(const T* object) {
        auto it = mAllPtrs.find(const_cast<T*>(object));
        return it == mAllPtrs.end() ? 0 : it->second;
    }
    static size_t RegistrySize() { return mAllPtrs.size(); }

private:
    T* mPtr = nullptr;

    static inline std::map<T*, int32_t> mAllPtrs;
};
