/*
 * Checks who deletes the object behind a TCountedHandle, using one that counts its own
 * destructions: copies share a count, the last to let go deletes, and null counts as zero. The
 * counter lives in the test, outside the object, so it can be read after the deletion.
 */
#include <gtest/gtest.h>

#include "common/counted_handle.h"

namespace {
struct Tracked {
    explicit Tracked(int* deaths) : mDeaths(deaths) {}
    ~Tracked() { ++*mDeaths; }
    int* mDeaths;
};
}  // namespace

TEST(CountedHandle, LastCopyDeletesTheObject) {
    int deaths = 0;
    {
        TCountedHandle<Tracked> a(new Tracked(&deaths));
        EXPECT_EQ(a.UseCount(), 1);
        {
            TCountedHandle<Tracked> b(a);
            TCountedHandle<Tracked> c;
            c = b;
            EXPECT_EQ(a.UseCount(), 3);
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(a.UseCount(), 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(CountedHandle, NullAndSameObjectAssignments) {
    int deaths = 0;
    TCountedHandle<Tracked> empty(nullptr);
    EXPECT_EQ(empty.UseCount(), 0);
    TCountedHandle<Tracked> a(new Tracked(&deaths));
    TCountedHandle<Tracked> b(a);
    b = a;  // same object: nothing changes
    EXPECT_EQ(a.UseCount(), 2);
    a.Reset(new Tracked(&deaths));  // a moves to a new object, b keeps the old one
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(b.UseCount(), 1);
    b.Release();
    EXPECT_EQ(deaths, 1);
    // a alone holds the second object, so taking null deletes it.
    a = empty;
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(a);
}

TEST(CountedHandle, ResetWithTheObjectAlreadyHeldKeepsItAlive) {
    int deaths = 0;
    Tracked* object = new Tracked(&deaths);
    TCountedHandle<Tracked> a(object);
    TCountedHandle<Tracked> b(a);
    a.Reset(object);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a.Get(), object);
    EXPECT_EQ(a.UseCount(), 2);
    b.Release();
    // With a as sole owner, releasing the old object before taking the new one would delete the
    // very object being set.
    a.Reset(object);
    EXPECT_EQ(deaths, 0);
    a.Release();
    EXPECT_EQ(deaths, 1);
}
