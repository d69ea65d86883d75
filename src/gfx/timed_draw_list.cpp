/*
 * Runs drawables that wait out a delay, then are updated and drawn in list order. Update moves
 * each item from waiting to started and, in an owning list, on to removal and deletion. Listener
 * calls and drawable updates may change the list in the middle of a pass, so positions are checked
 * again after them.
 */
#include "gfx/timed_draw_list.h"

TTimedDrawList::~TTimedDrawList() { Clear(); }

void TTimedDrawList::Add(float delay, DrawObject* drawable) {
    TItem item;
    item.delay = delay;
    item.drawable = drawable;
    // A delay of 0 or below has nothing to wait for; left unstarted it would be updated
    // but never drawn.
    item.started = !(delay > 0.0f);
    mItems.push_back(item);
    if (item.started && mListener != nullptr) mListener->OnItemStarted(drawable);
    if (mListener != nullptr) mListener->OnItemAdded(drawable);
}

bool TTimedDrawList::Remove(DrawObject* drawable) {
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].drawable != drawable) continue;
        // Erased before the callbacks, so the listener sees the list without the item. Deleting
        // the drawable is then up to the caller.
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(i));
        if (mListener != nullptr) {
            mListener->OnItemRemoved(drawable);
            if (mItems.empty()) mListener->OnListEmpty(*this);
        }
        return true;
    }
    return false;
}

void TTimedDrawList::Update(float seconds) {
    // Indices, not iterators: listeners and drawables may add to the list meanwhile.
    size_t i = 0;
    while (i < mItems.size()) {
        TItem& item = mItems[i];
        // The step that ends the delay only starts the item; its drawable gets its first Update on
        // the next call. With delay 0.5 and steps of 0.3, elapsed goes 0.3, 0.6: started on the
        // second step, updated from the third.
        if (item.delay > 0.0f && item.elapsed < item.delay) {
            item.elapsed += seconds;
            if (item.elapsed >= item.delay) {
                item.started = true;
                if (mListener != nullptr) mListener->OnItemStarted(item.drawable);
            }
            ++i;
            continue;
        }
        // Copied out because Update may add items and reallocate the vector, leaving the item
        // reference dangling.
        DrawObject* drawable = item.drawable;
        if (drawable != nullptr) drawable->Update(seconds);
        // The slot is compared before IsFinished is called, so a drawable that has left this slot
        // is not touched again.
        if (i < mItems.size() && mItems[i].drawable == drawable && mOwning && drawable != nullptr &&
            drawable->IsFinished()) {
            if (mListener != nullptr) mListener->OnItemRemoved(drawable);
            // The callback may have changed the list: find the item again before erasing.
            size_t at = i;
            if (at >= mItems.size() || mItems[at].drawable != drawable) {
                at = mItems.size();
                for (size_t k = 0; k < mItems.size(); ++k) {
                    if (mItems[k].drawable == drawable) {
                        at = k;
                        break;
                    }
                }
            }
            // When the listener has already taken the drawable out, it is no longer the list's to
            // delete.
            if (at < mItems.size()) {
                mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(at));
                delete drawable;
            }
            if (mItems.empty() && mListener != nullptr) mListener->OnListEmpty(*this);
            // No step forward here: the erase has moved the next item into slot i.
            continue;
        }
        ++i;
    }
}

void TTimedDrawList::Draw() {
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].started && mItems[i].drawable != nullptr) mItems[i].drawable->Draw(1.0f);
    }
}

void TTimedDrawList::Clear() {
    std::vector<TItem> items;
    // Emptied before deleting, so a destructor that reaches back into the list finds no dying
    // items.
    items.swap(mItems);
    // A list that does not own its drawables leaves them to their owner.
    if (!mOwning) return;
    for (TItem& item : items) delete item.drawable;
}

DrawObject* TTimedDrawList::FindByName(const std::string& name) const {
    for (const TItem& item : mItems) {
        if (item.drawable != nullptr && item.drawable->GetName() == name) return item.drawable;
    }
    return nullptr;
}
