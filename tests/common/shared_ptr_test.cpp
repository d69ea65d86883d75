/*
 * Checks a shared pointer whose counts live in a registry keyed by the raw pointer, one registry
 * per pointee type. Because the count is found by address, wrapping the same raw pointer twice is
 * allowed and gives one count of 2. The tests follow counts through copies, moves, vector erasure
 * and null, and use objects that report their own destruction. Registry sizes are compared with a
 * value taken at the start, since the registry is shared by the whole program.
 */
#include "common/shared_ptr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its own destructions so the tests see exactly when the registry deletes it.
struct TCounted {
    explicit TCounted(int* deaths) : mDeaths(deaths) {}
    virtual ~TCounted() { ++*mDeaths; }
    int* mDeaths;
};

// Counts its own destructor apart from the base's, which shows whether a delete through the base
// pointer reaches both.
struct TCountedChild : TCounted {
    TCountedChild(int* deaths, int* childDeaths) : TCounted(deaths), mChildDeaths(childDeaths) {}
    ~TCountedChild() override { ++*mChildDeaths; }
    int* mChildDeaths;
};

// No virtual destructor: freed directly.
struct TPlain {
    int value = 0;
};

using Ptr = SharedPtr<TCounted>;

TEST(SharedPtr, WrappingOneRawPointerTwiceSharesOneCount) {
    int deaths = 0;
    TCounted* raw = new TCounted(&deaths);
    const size_t before = Ptr::RegistrySize();
    {
        Ptr first(raw);
        {
            Ptr second(raw);
            EXPECT_EQ(Ptr::RefCount(raw), 2);
            EXPECT_EQ(Ptr::RegistrySize(), before + 1);
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(Ptr::RefCount(raw), 1);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Ptr::RegistrySize(), before);
}

TEST(SharedPtr, AssignmentToTheSameObjectLeavesTheCount) {
    int deaths = 0;
    TCounted* raw = new TCounted(&deaths);
    Ptr a(raw);
    Ptr b(raw);
    Ptr& self = a;
    a = self;
    EXPECT_EQ(Ptr::RefCount(raw), 2);
    a = b;
    EXPECT_EQ(Ptr::RefCount(raw), 2);
    // Both held the same object, so the move gives up b's reference and the count falls from 2 to
    // 1.
    a = std::move(b);
    EXPECT_EQ(Ptr::RefCount(raw), 1);
    EXPECT_EQ(a.Get(), raw);
    EXPECT_EQ(deaths, 0);
}

TEST(SharedPtr, AssigningAnotherObjectReleasesTheOldOne) {
    int deaths = 0;
    TCounted* first = new TCounted(&deaths);
    TCounted* second = new TCounted(&deaths);
    Ptr a(first);
    Ptr b(second);
    a = b;
    EXPECT_EQ(deaths, 1);
    // first is already deleted. The pointer serves only as a key here, and one that is not
    // registered counts as 0.
    EXPECT_EQ(Ptr::RefCount(first), 0);
    EXPECT_EQ(Ptr::RefCount(second), 2);
    b.Reset();
    EXPECT_FALSE(b);
    EXPECT_EQ(Ptr::RefCount(second), 1);
    a = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(SharedPtr, NullAddsAndReleasesNothing) {
    const size_t before = Ptr::RegistrySize();
    {
        Ptr empty;
        Ptr wrapped(static_cast<TCounted*>(nullptr));
        Ptr copy(empty);
        copy = wrapped;
        EXPECT_FALSE(copy);
        EXPECT_EQ(Ptr::RegistrySize(), before);
    }
    EXPECT_EQ(Ptr::RegistrySize(), before);
}

TEST(SharedPtr, ErasingFromAVectorKeepsEveryCountRight) {
    int deaths = 0;
    std::vector<TCounted*> raws;
    std::vector<Ptr> list;
    for (int i = 0; i < 4; ++i) {
        raws.push_back(new TCounted(&deaths));
        list.emplace_back(raws.back());
    }
    Ptr keep = list[1];
    // Erasing shifts the later elements down by assignment, so a wrong count in a move or copy
    // would show in objects 2 and 3. Object 1 lives on through keep.
    list.erase(list.begin() + 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Ptr::RefCount(raws[1]), 1);
    for (int i : {0, 2, 3}) EXPECT_EQ(Ptr::RefCount(raws[i]), 1) << i;
    list.erase(list.begin());
    EXPECT_EQ(deaths, 1);
    list.clear();
    keep.Reset();
    // One died in the erase, two in clear(), and the last when keep let go.
    EXPECT_EQ(deaths, 4);
}

TEST(SharedPtr, DeletesThroughTheVirtualDestructorAndFreesPlainTypes) {
    int deaths = 0;
    int childDeaths = 0;
    { Ptr p(new TCountedChild(&deaths, &childDeaths)); }
    EXPECT_EQ(childDeaths, 1);
    EXPECT_EQ(deaths, 1);

    const size_t before = SharedPtr<TPlain>::RegistrySize();
    {
        SharedPtr<TPlain> a(new TPlain());
        SharedPtr<TPlain> b = a;
        b->value = 7;
        EXPECT_EQ((*a).value, 7);
    }
    EXPECT_EQ(SharedPtr<TPlain>::RegistrySize(), before);
}

// The registry of a type is separate from the registry of every other type.
TEST(SharedPtr, EachPointeeTypeHasItsOwnRegistry) {
    int deaths = 0;
    const size_t plainBefore = SharedPtr<TPlain>::RegistrySize();
    Ptr p(new TCounted(&deaths));
    EXPECT_EQ(SharedPtr<TPlain>::RegistrySize(), plainBefore);
}

#if SDL_ASSERT_LEVEL >= 2
std::vector<std::string> gAssertions;

// Returning "ignore" lets the code run on past the failed assertion, so the test can see what
// happens after it.
SDL_AssertState RecordAssertion(const SDL_AssertData* data, void*) {
    gAssertions.emplace_back(data->condition);
    return SDL_ASSERTION_IGNORE;
}

TEST(SharedPtr, ReleasingAnUnknownPointerIsAssertedAndDeletesNothing) {
    gAssertions.clear();
    SDL_SetAssertionHandler(&RecordAssertion, nullptr);
    int deaths = 0;
    // Lives on the stack and was not wrapped, so a delete here would be an error in itself.
    TCounted object(&deaths);
    Ptr::Release(&object);
    SDL_SetAssertionHandler(nullptr, nullptr);
    SDL_ResetAssertionReport();
    ASSERT_EQ(gAssertions.size(), 1u);
    // Compares the assertion's source text, so renaming the iterator or the map breaks this check.
    EXPECT_EQ(gAssertions[0], "it != mAllPtrs.end()");
    EXPECT_EQ(deaths, 0);
}
#endif

}  // namespace
