#pragma once
// A list of drawables, each started after its own delay. Started items are updated and
// drawn in list order; an owning list deletes each drawable as soon as it reports that it
// has finished, and deletes all of them when it goes. A listener hears of additions,
// starts, removals and the list running empty.

#include <string>
#include <vector>

#include "gfx/draw_object.h"

class TTimedDrawList;

class TTimedDrawListListener {
public:
    virtual ~TTimedDrawListListener() = default;
    virtual void OnItemAdded(DrawObject*) {}
    virtual void OnItemRemoved(DrawObject*) {}
    virtual void OnListEmpty(TTimedDrawList&) {}
    virtual void OnItemStarted(DrawObject*) {}
};

class TTimedDrawList {
public:
    struct TItem {
        float elapsed = 0.0f;
        float delay = 0.0f;
        DrawObject* drawable = nullptr;
        bool started = false;
    };

    explicit TTimedDrawList(bool owning = true) : mOwning(owning) {}
    TTimedDrawList(const TTimedDrawList&) = delete;
    TTimedDrawList& operator=(const TTimedDrawList&) = delete;
    ~TTimedDrawList();

    // Started at once unless the delay is above 0 (OnItemStarted first), then OnItemAdded.
    void Add(float delay, DrawObject* drawable);
    // Takes the first item holding the drawable out of the list without deleting the
    // drawable: OnItemRemoved, and OnListEmpty when nothing is left.
    bool Remove(DrawObject* drawable);
    // Counts the delays down; updates the started items; an owning list deletes the
    // drawables that have finished.
    void Update(float seconds);
    // Every started drawable at parent alpha 1, in list order.
    void Draw();
    // Empties the list without callbacks; an owning list deletes the drawables.
    void Clear();
    // The first drawable with that name, else null.
    DrawObject* FindByName(const std::string& name) const;

    void SetListener(TTimedDrawListListener* listener) { mListener = listener; }
    TTimedDrawListListener* GetListener() const { return mListener; }
    bool IsOwning() const { return mOwning; }
    void SetOwning(bool owning) { mOwning = owning; }
    size_t Size() const { return mItems.size(); }
    bool IsEmpty() const { return mItems.empty(); }
    const TItem& GetItem(size_t index) const { return mItems[index]; }

private:
    std::vector<TItem> mItems;
    bool mOwning;
    TTimedDrawListListener* mListener = nullptr;
};
