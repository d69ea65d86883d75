#pragma once
// Named messages delivered after a delay to every listener that subscribed to the name;
// sender and listeners never know each other. A message is only a name. Posting a name
// that is already waiting does nothing, so a burst of identical posts yields one delivery.
// Main thread only.

#include <string>
#include <vector>

#include "common/shared_ptr.h"

class TMyMessageListener;

class TMyMessage {
public:
    // A delay that is not above 0 means due at the next dispatch.
    TMyMessage(const std::string& name, float delay);
    virtual ~TMyMessage() = default;
    TMyMessage(const TMyMessage&) = delete;
    TMyMessage& operator=(const TMyMessage&) = delete;

    // Counts the delay down by dt, stopping at 0; answers whether the message is due.
    virtual bool Countdown(float dt);
    std::string GetName() const { return mName; }
    float GetDelay() const { return mDelay; }

private:
    std::string mName;
    float mDelay = 0.0f;
};

class TMessageSubscription {
public:
    explicit TMessageSubscription(const std::string& name) : mName(name) {}
    TMessageSubscription(const TMessageSubscription&) = delete;
    TMessageSubscription& operator=(const TMessageSubscription&) = delete;

    const std::string& GetName() const { return mName; }
    const std::vector<TMyMessageListener*>& GetListeners() const { return mListeners; }
    bool Contains(const TMyMessageListener* listener) const;
    // Appends the listener unless it is already in the list.
    void Add(TMyMessageListener* listener);
    // Removes the listener's one occurrence; answers whether it was there.
    bool Remove(const TMyMessageListener* listener);
    bool IsEmpty() const { return mListeners.empty(); }

private:
    std::string mName;
    std::vector<TMyMessageListener*> mListeners;
};

class TMessageBus {
public:
    TMessageBus() = default;
    ~TMessageBus() = default;
    TMessageBus(const TMessageBus&) = delete;
    TMessageBus& operator=(const TMessageBus&) = delete;

    // Queues a message; refused for an empty name or a name that is already queued.
    bool Post(float delay, const std::string& name);
    // Counts every queued message down by dt and delivers the ones that are due.
    void Dispatch(float dt);
    // False for an empty name; a listener is in a name's list at most once.
    bool Subscribe(TMyMessageListener* listener, const std::string& name);
    // Removes the listener from every name; names left without listeners are dropped.
    void Unsubscribe(TMyMessageListener* listener);

    bool IsQueued(const std::string& name) const;
    size_t QueueSize() const { return mQueue.size(); }
    size_t SubscriptionCount() const { return mSubscriptions.size(); }
    bool IsSubscribed(const TMyMessageListener* listener, const std::string& name) const;

private:
    SharedPtr<TMessageSubscription> FindSubscription(const std::string& name) const;
    void Deliver(const SharedPtr<TMyMessage>& message, const SharedPtr<TMessageSubscription>& subscription);

    std::vector<SharedPtr<TMessageSubscription>> mSubscriptions;
    std::vector<SharedPtr<TMyMessage>> mQueue;
};

class TMyMessageListener {
public:
    TMyMessageListener() = default;
    TMyMessageListener(const TMyMessageListener&) = default;
    TMyMessageListener& operator=(const TMyMessageListener&) = default;
    // Leaves every subscription, so the bus never calls a destroyed listener.
    virtual ~TMyMessageListener();

    // The listener's own reference to the message arrives by value: it is released when
    // the argument goes, unless the listener keeps a copy.
    virtual void OnMessage(SharedPtr<TMyMessage> message);
    // A name for traces.
    virtual std::string GetName() const;
};

// The bus, created empty on first use.
TMessageBus* GetMessageBus();
bool MessageBusExists();
// Releases the queued messages and the subscriptions; the next GetMessageBus makes a new bus.
void DestroyMessageBus();
