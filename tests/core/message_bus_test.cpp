/*
 * Checks the message bus from outside: a test subscribes recorders to message names, posts
 * messages with a delay and calls Dispatch with the time that has passed. The recorders append to
 * one journal owned by the fixture, so a single vector comparison shows who was called, with what
 * and in which order. The fixture destroys the bus before and after a test and compares the number
 * of registered shared messages, so a reference left behind fails the test that caused it.
 */
#include "core/message_bus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace {

// Writes "id:name" to a shared journal for every message and runs an optional action.
class TRecorder : public TMyMessageListener {
public:
    TRecorder(std::string id, std::vector<std::string>* journal) : mId(std::move(id)), mJournal(journal) {}
    void OnMessage(SharedPtr<TMyMessage> message) override {
        mJournal->push_back(mId + ":" + message->GetName());
        // Runs after the journal entry, so the entry stands even when the action unsubscribes or
        // destroys listeners.
        if (mAction) mAction(message);
    }
    std::string GetName() const override { return mId; }

    std::function<void(const SharedPtr<TMyMessage>&)> mAction;

private:
    std::string mId;
    std::vector<std::string>* mJournal;
};

class MessageBusTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Has to come before the count: messages still queued on an old bus would otherwise be
        // part of the baseline and vanish later.
        DestroyMessageBus();
        mMessagesBefore = SharedPtr<TMyMessage>::RegistrySize();
    }
    void TearDown() override {
        // Some tests end with a message still waiting, such as the last "open" of the first test;
        // it must go with the bus before the sizes are compared.
        DestroyMessageBus();
        // Every message was released by the queue and by the listeners.
        EXPECT_EQ(SharedPtr<TMyMessage>::RegistrySize(), mMessagesBefore);
        SandboxTest::TearDown();
    }
    // Asked for anew at each use, because DestroyMessageBus makes an earlier pointer stale and the
    // next call here makes a new bus.
    TMessageBus* Bus() { return GetMessageBus(); }

    std::vector<std::string> mJournal;
    size_t mMessagesBefore = 0;
};

TEST_F(MessageBusTest, ASecondPostOfAWaitingNameIsRefusedAndOneDeliveryFollows) {
    TRecorder a("a", &mJournal);
    ASSERT_TRUE(Bus()->Subscribe(&a, "open"));
    EXPECT_TRUE(Bus()->Post(0.0f, "open"));
    EXPECT_FALSE(Bus()->Post(0.0f, "open"));
    EXPECT_TRUE(Bus()->Post(0.0f, "Open"));  // names compare case-sensitively
    Bus()->Dispatch(0.0f);
    EXPECT_EQ(mJournal, std::vector<std::string>({"a:open"}));
    // "Open" was queued too. It has no subscriber, so it leaves no journal entry but must still
    // leave the queue.
    EXPECT_EQ(Bus()->QueueSize(), 0u);
    // Once delivered, the name is free again.
    EXPECT_TRUE(Bus()->Post(0.0f, "open"));
}

TEST_F(MessageBusTest, EmptyNamesAreRefused) {
    TRecorder a("a", &mJournal);
    EXPECT_FALSE(Bus()->Subscribe(&a, ""));
    EXPECT_FALSE(Bus()->Post(0.0f, ""));
    EXPECT_EQ(Bus()->SubscriptionCount(), 0u);
    EXPECT_EQ(Bus()->QueueSize(), 0u);
}

TEST_F(MessageBusTest, DelaysAddUpOverDispatches) {
    TRecorder a("a", &mJournal);
    Bus()->Subscribe(&a, "late");
    Bus()->Subscribe(&a, "now");
    Bus()->Post(0.5f, "late");
    Bus()->Post(0.0f, "now");
    Bus()->Dispatch(0.0f);
    EXPECT_EQ(mJournal, std::vector<std::string>({"a:now"}));
    // The fractions are exact in binary: 0.5 - 0.25 - 0.125 leaves 0.125, and the last dispatch
    // brings it to exactly zero with no rounding rest.
    Bus()->Dispatch(0.25f);
    Bus()->Dispatch(0.125f);
    EXPECT_EQ(mJournal.size(), 1u);
    EXPECT_TRUE(Bus()->IsQueued("late"));
    Bus()->Dispatch(0.125f);
    EXPECT_EQ(mJournal, std::vector<std::string>({"a:now", "a:late"}));
}

TEST_F(MessageBusTest, ADelayBelowZeroIsDeliveredAtTheNextDispatch) {
    // NaN compares false with everything, so a bare "delay <= 0" test would leave such a message
    // waiting forever.
    for (float delay : {-1.0f, -0.001f, std::numeric_limits<float>::quiet_NaN()}) {
        mJournal.clear();
        TRecorder a("a", &mJournal);
        Bus()->Subscribe(&a, "neg");
        ASSERT_TRUE(Bus()->Post(delay, "neg")) << delay;
        Bus()->Dispatch(0.0f);
        EXPECT_EQ(mJournal, std::vector<std::string>({"a:neg"})) << delay;
        EXPECT_FALSE(Bus()->IsQueued("neg")) << delay;
        EXPECT_TRUE(Bus()->Post(0.0f, "neg")) << delay;
        // Empties the queue again, or the next pass would have its post of "neg" refused as
        // already waiting.
        Bus()->Dispatch(0.0f);
    }
}

TEST_F(MessageBusTest, CountdownStopsAtZero) {
    TMyMessage message("m", 0.1f);
    EXPECT_FALSE(message.Countdown(0.05f));
    // About 0.05 is left and 1.0 is taken off: the delay ends at 0, not at -0.95.
    EXPECT_TRUE(message.Countdown(1.0f));
    EXPECT_EQ(message.GetDelay(), 0.0f);
    EXPECT_TRUE(message.Countdown(1.0f));
    EXPECT_EQ(message.GetName(), "m");
}

TEST_F(MessageBusTest, ListenersAreCalledInSubscriptionOrderAndOnlyOnce) {
    TRecorder a("a", &mJournal), b("b", &mJournal), c("c", &mJournal);
    Bus()->Subscribe(&b, "go");
    Bus()->Subscribe(&a, "go");
    // The repeat neither adds a second call nor moves b to the end, hence b, a, c below.
    Bus()->Subscribe(&b, "go");
    Bus()->Subscribe(&c, "go");
    Bus()->Post(0.0f, "go");
    Bus()->Dispatch(0.0f);
    EXPECT_EQ(mJournal, std::vector<std::string>({"b:go", "a:go", "c:go"}));
}

TEST_F(MessageBusTest, ChangesToTheListDuringADeliveryAreSafe) {
    TRecorder a("a", &mJournal), c("c", &mJournal), late("late", &mJournal);
    auto b = std::make_unique<TRecorder>("b", &mJournal);
    auto d = std::make_unique<TRecorder>("d", &mJournal);
    // a leaves during the delivery; b destroys d before d's turn; c subscribes another.
    a.mAction = [&](const SharedPtr<TMyMessage>&) { Bus()->Unsubscribe(&a); };
    // d is destroyed while the bus is walking the list that holds it, so the walk must not reach
    // the dead pointer.
    b->mAction = [&](const SharedPtr<TMyMessage>&) { d.reset(); };
    c.mAction = [&](const SharedPtr<TMyMessage>&) { Bus()->Subscribe(&late, "go"); };
    for (TMyMessageListener* l : std::vector<TMyMessageListener*>{&a, b.get(), &c, d.get()}) {
        Bus()->Subscribe(l, "go");
    }
    Bus()->Post(0.0f, "go");
    Bus()->Dispatch(0.0f);
    // The listener subscribed during the delivery is not called in it.
    EXPECT_EQ(mJournal, std::vector<std::string>({"a:go", "b:go", "c:go"}));

    // The second round shows the list as the changes left it: a and d are gone, and late stands at
    // the end.
    mJournal.clear();
    b->mAction = nullptr;
    c.mAction = nullptr;
    Bus()->Post(0.0f, "go");
    Bus()->Dispatch(0.0f);
    EXPECT_EQ(mJournal, std::vector<std::string>({"b:go", "c:go", "late:go"}));
}

TEST_F(MessageBusTest, ADestroyedListenerLeavesEveryName) {
    TRecorder other("other", &mJournal);
    auto gone = std::make_unique<TRecorder>("gone", &mJournal);
    Bus()->Subscribe(gone.get(), "first");
    Bus()->Subscribe(gone.get(), "second");
    Bus()->Subscribe(&other, "second");
    // Names with a listener are counted, not pairs of name and listener: three subscriptions to
    // two names give 2.
    ASSERT_EQ(Bus()->SubscriptionCount(), 2u);
    gone.reset();
    // "first" had no one else and is gone; "second" keeps its other listener.
    EXPECT_EQ(Bus()->SubscriptionCount(), 1u);
    EXPECT_TRUE(Bus()->IsSubscribed(&other, "second"));
    Bus()->Post(0.0f, "first");
    Bus()->Post(0.0f, "second");
    Bus()->Dispatch(0.0f);
    EXPECT_EQ(mJournal, std::vector<std::string>({"other:second"}));
    // A message without subscribers is dropped just the same.
    EXPECT_EQ(Bus()->QueueSize(), 0u);
}

TEST_F(MessageBusTest, PostingFromOnMessage) {
    TRecorder a("a", &mJournal);
    bool sameNameAccepted = true;
    bool otherNameAccepted = false;
    a.mAction = [&](const SharedPtr<TMyMessage>& message) {
        // The action also runs for "pong"; without this return that second call would overwrite
        // both answers.
        if (message->GetName() != "ping") return;
        sameNameAccepted = Bus()->Post(0.0f, "ping");
        otherNameAccepted = Bus()->Post(0.0f, "pong");
    };
    Bus()->Subscribe(&a, "ping");
    Bus()->Subscribe(&a, "pong");
    Bus()->Post(0.0f, "ping");
    Bus()->Dispatch(0.0f);
    // A message keeps its name taken while its listeners are being called, so a listener cannot
    // repost the same name from OnMessage.
    EXPECT_FALSE(sameNameAccepted);
    EXPECT_TRUE(otherNameAccepted);
    // The other name joined the queue and was delivered in the same dispatch.
    EXPECT_EQ(mJournal, std::vector<std::string>({"a:ping", "a:pong"}));
    EXPECT_EQ(Bus()->QueueSize(), 0u);
}

TEST_F(MessageBusTest, AListenerHoldsItsOwnReference) {
    TRecorder a("a", &mJournal), b("b", &mJournal);
    SharedPtr<TMyMessage> kept;
    int32_t countInDelivery = 0;
    a.mAction = [&](const SharedPtr<TMyMessage>& message) {
        countInDelivery = SharedPtr<TMyMessage>::RefCount(message.Get());
        kept = message;
    };
    Bus()->Subscribe(&a, "keep");
    Bus()->Subscribe(&b, "keep");
    Bus()->Post(0.0f, "keep");
    Bus()->Dispatch(0.0f);
    // The queue, the dispatch and the listener's argument each hold one.
    EXPECT_GE(countInDelivery, 2);
    ASSERT_TRUE(kept);
    // Only the copy made in the action is left, so the queue and the dispatch have both let go.
    EXPECT_EQ(SharedPtr<TMyMessage>::RefCount(kept.Get()), 1);
    EXPECT_EQ(kept->GetName(), "keep");
    kept.Reset();
}

TEST_F(MessageBusTest, DestroyingTheBusReleasesEverything) {
    auto a = std::make_unique<TRecorder>("a", &mJournal);
    Bus()->Subscribe(a.get(), "x");
    // With delays above zero and no dispatch, both messages are still waiting when the bus is
    // destroyed, "y" even without a listener.
    Bus()->Post(1.0f, "x");
    Bus()->Post(2.0f, "y");
    EXPECT_EQ(SharedPtr<TMyMessage>::RegistrySize(), mMessagesBefore + 2);
    DestroyMessageBus();
    EXPECT_FALSE(MessageBusExists());
    EXPECT_EQ(SharedPtr<TMyMessage>::RegistrySize(), mMessagesBefore);
    // A listener outliving the bus does not bring it back.
    a.reset();
    // The listener's destructor must not fetch the bus through GetMessageBus, which would make a
    // new one.
    EXPECT_FALSE(MessageBusExists());
}

TEST_F(MessageBusTest, TheDefaultListenerReleasesAndHasAName) {
    // The base class records nothing, so it is the registry comparison in TearDown that shows the
    // message was released.
    TMyMessageListener plain;
    EXPECT_EQ(plain.GetName(), "unknown");
    Bus()->Subscribe(&plain, "p");
    Bus()->Post(0.0f, "p");
    Bus()->Dispatch(0.0f);
    EXPECT_EQ(Bus()->QueueSize(), 0u);
}

}  // namespace
