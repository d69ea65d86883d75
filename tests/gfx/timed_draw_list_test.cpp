/*
 * Checks the order in which a timed draw list starts, updates, draws, reports and deletes its
 * items. Probe items and the listener write short texts into one event log, and a test compares
 * that log with the exact sequence it expects. The log is reached through a global pointer,
 * because probes delete themselves from it at times the test does not control, and it is set only
 * while a test runs. Ownership is the main theme: an owning list deletes its items, a non-owning
 * one leaves them alone.
 */
#include "gfx/timed_draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>* gEvents = nullptr;

// Events outside a running test are dropped, so an item destroyed late cannot write into a log
// that is gone.
void Note(const std::string& event) {
    if (gEvents != nullptr) gEvents->push_back(event);
}

// Finishes after a number of updates; notes its updates, draws and deletion.
class Probe : public DrawObject {
public:
    // The life is the number of updates until the item finishes. A negative life is not counted
    // down and never reaches 0, so such an item runs on.
    Probe(const std::string& name, int life) : mLife(life) { SetName(name); }
    ~Probe() override { Note("delete " + GetName()); }
    bool Update(float) override {
        ++updates;
        if (mLife > 0) --mLife;
        mFinished = mLife == 0;
        return mFinished;
    }
    // The alpha is cut to a whole number to keep the text simple, so full strength reads as 1.
    void Draw(float alpha) override { Note("draw " + GetName() + " " + std::to_string(static_cast<int>(alpha))); }
    int updates = 0;

private:
    int mLife;
};

struct Listener : TTimedDrawListListener {
    void OnItemAdded(DrawObject* d) override { Note("added " + d->GetName()); }
    // The name is read from the item here, so the list must report the removal before it deletes
    // the item.
    void OnItemRemoved(DrawObject* d) override { Note("removed " + d->GetName()); }
    void OnListEmpty(TTimedDrawList&) override { Note("empty"); }
    void OnItemStarted(DrawObject* d) override { Note("started " + d->GetName()); }
};

class TimedDrawListTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents = &events; }
    void TearDown() override { gEvents = nullptr; }
    // The log is emptied by each call, so every check sees only what happened since the previous
    // one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
    Listener listener;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(TimedDrawListTest, DelayedItemStartsThenIsUpdatedFromTheNextFrame) {
    TTimedDrawList list;
    list.SetListener(&listener);
    Probe* now = new Probe("now", -1);
    Probe* later = new Probe("later", -1);
    list.Add(0.0f, now);
    list.Add(0.5f, later);
    // An item without a delay is started inside Add, and its start is reported before its
    // addition.
    EXPECT_EQ(Take(), (Events{"started now", "added now", "added later"}));

    list.Draw();
    // The waiting item is in the list but is not drawn yet.
    EXPECT_EQ(Take(), (Events{"draw now 1"}));
    list.Update(0.25f);
    list.Update(0.25f);
    EXPECT_EQ(Take(), (Events{"started later"}));
    // The update that uses up the delay only starts the item; its own first update comes with the
    // next call.
    EXPECT_EQ(later->updates, 0);
    EXPECT_EQ(now->updates, 2);
    list.Update(0.25f);
    EXPECT_EQ(later->updates, 1);
    list.Draw();
    EXPECT_EQ(Take(), (Events{"draw now 1", "draw later 1"}));
    EXPECT_EQ(list.FindByName("later"), later);
    EXPECT_EQ(list.FindByName("nobody"), nullptr);
}

TEST_F(TimedDrawListTest, OwningListDeletesFinishedItemsInPlace) {
    TTimedDrawList list(true);
    list.SetListener(&listener);
    // Lives 1, 1 and 2 make two neighbours finish in the same update while the third survives it.
    list.Add(0.0f, new Probe("a", 1));
    list.Add(0.0f, new Probe("b", 1));
    list.Add(0.0f, new Probe("c", 2));
    Take();
    list.Update(0.1f);
    // b moved into a's place and was examined in the same update.
    EXPECT_EQ(Take(), (Events{"removed a", "delete a", "removed b", "delete b"}));
    ASSERT_EQ(list.Size(), 1u);
    list.Update(0.1f);
    // The empty list is reported last, after the final item has been deleted.
    EXPECT_EQ(Take(), (Events{"removed c", "delete c", "empty"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TimedDrawListTest, NonOwningListKeepsFinishedItemsAndTheirOwnersDeleteThem) {
    Probe done("done", 1);
    {
        TTimedDrawList list(false);
        list.SetListener(&listener);
        list.Add(0.0f, &done);
        for (int i = 0; i < 3; ++i) list.Update(0.1f);
        // The probe finished at its first update, but a list that does not own it goes on updating
        // it.
        EXPECT_EQ(done.updates, 3);
        EXPECT_EQ(list.Size(), 1u);
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        // The item is added again so that the list still holds something when it is destroyed.
        list.Add(0.0f, &done);
    }
    // Neither Clear nor the list's end deleted what it does not own.
    EXPECT_EQ(Take(), (Events{"started done", "added done", "started done", "added done"}));
}

TEST_F(TimedDrawListTest, RemoveLeavesTheDrawableAndReportsTheEmptyList) {
    TTimedDrawList list;
    list.SetListener(&listener);
    // The probe lives on the stack while the list owns its items, so Remove has to give it up
    // without deleting it. It must also leave before the test ends, because the probes are
    // destroyed before the list.
    Probe kept("kept", -1);
    Probe other("other", -1);
    list.Add(1.0f, &kept);
    Take();
    EXPECT_FALSE(list.Remove(&other));
    // The delay of 1.0 has not run out, so a waiting item can be removed as well.
    EXPECT_TRUE(list.Remove(&kept));
    EXPECT_EQ(Take(), (Events{"removed kept", "empty"}));
    EXPECT_FALSE(list.Remove(&kept));
}

TEST_F(TimedDrawListTest, ClearAndEndOfAnOwningListDeleteWithoutCallbacks) {
    {
        TTimedDrawList list;
        list.SetListener(&listener);
        list.Add(0.0f, new Probe("x", -1));
        list.Add(2.0f, new Probe("y", -1));
        Take();
        list.Clear();
        // The started item and the waiting one are both deleted, with neither "removed" nor
        // "empty" reported.
        EXPECT_EQ(Take(), (Events{"delete x", "delete y"}));
        list.Add(0.0f, new Probe("z", -1));
        Take();
    }
    EXPECT_EQ(Take(), (Events{"delete z"}));
}

TEST_F(TimedDrawListTest, NegativeDelayStartsAtOnce) {
    TTimedDrawList list;
    list.SetListener(&listener);
    list.Add(-0.5f, new Probe("late", -1));
    EXPECT_EQ(Take(), (Events{"started late", "added late"}));
    list.Draw();
    EXPECT_EQ(Take(), (Events{"draw late 1"}));
    list.Clear();
}
