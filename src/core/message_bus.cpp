#include "core/message_bus.h"

#include <algorithm>

#include "core/log.h"

namespace {
TMessageBus* gMessageBus = nullptr;
}

// A delay below 0 (or not a number) would never count down to exactly 0: the message
// would wait for ever and keep its name blocked. It is due at once instead.
TMyMessage::TMyMessage(const std::string& name, float delay)
    : mName(name), mDelay(delay > 0.0f ? delay : 0.0f) {}

bool TMyMessage::Countdown(float dt) {
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay < 0.0f) mDelay = 0.0f;
    }
    return mDelay == 0.0f;
}

bool TMessageSubscription::Contains(const TMyMessageListener* listener) const {
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void TMessageSubscription::Add(TMyMessageListener* listener) {
    if (!Contains(listener)) mListeners.push_back(listener);
}

bool TMessageSubscription::Remove(const TMyMessageListener* listener) {
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it == mListeners.end()) return false;
    mListeners.erase(it);
    return true;
}

bool TMessageBus::Post(float delay, const std::string& name) {
    if (name.empty() || IsQueued(name)) return false;
    SharedPtr<TMyMessage> message(new TMyMessage(name, delay));
    mQueue.push_back(message);
    return true;
}

void TMessageBus::Dispatch(float dt) {
    size_t i = 0;
    // The end is read at every step: listeners may post while a message is delivered.
    while (i < mQueue.size()) {
        // Held here as well: a delivery may grow the queue and move its elements.
        SharedPtr<TMyMessage> message = mQueue[i];
        if (!message->Countdown(dt)) {
            ++i;
            continue;
        }
        const std::string name = message->GetName();
        LogDebug(GetLog(), "SENDING MESSAGE: %s", name.c_str());
        SharedPtr<TMessageSubscription> subscription = FindSubscription(name);
        if (subscription) Deliver(message, subscription);
        // Removed only after the delivery, so a listener posting the same name is refused.
        if (i < mQueue.size() && mQueue[i] == message) {
            mQueue.erase(mQueue.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            auto it = std::find(mQueue.begin(), mQueue.end(), message);
            if (it != mQueue.end()) mQueue.erase(it);
        }
    }
}

void TMessageBus::Deliver(const SharedPtr<TMyMessage>& message,
                          const SharedPtr<TMessageSubscription>& subscription) {
    // Listeners that subscribe during the delivery are not called in it.
    const std::vector<TMyMessageListener*> listeners = subscription->GetListeners();
    for (TMyMessageListener* listener : listeners) {
        // It may have unsubscribed, or been destroyed, since the copy was taken.
        if (!subscription->Contains(listener)) continue;
        const std::string listenerName = listener->GetName();
        (void)listenerName;
        listener->OnMessage(message);
    }
}

bool TMessageBus::Subscribe(TMyMessageListener* listener, const std::string& name) {
    if (name.empty()) return false;
    SharedPtr<TMessageSubscription> subscription = FindSubscription(name);
    if (subscription) {
        subscription->Add(listener);
    } else {
        SharedPtr<TMessageSubscription> created(new TMessageSubscription(name));
        created->Add(listener);
        mSubscriptions.push_back(created);
    }
    return true;
}

void TMessageBus::Unsubscribe(TMyMessageListener* listener) {
    for (const SharedPtr<TMessageSubscription>& subscription : mSubscriptions) {
        subscription->Remove(listener);
    }
    std::erase_if(mSubscriptions,
                  [](const SharedPtr<TMessageSubscription>& subscription) { return subscription->IsEmpty(); });
}

bool TMessageBus::IsQueued(const std::string& name) const {
    return std::any_of(mQueue.begin(), mQueue.end(),
                       [&](const SharedPtr<TMyMessage>& message) { return message->GetName() == name; });
}

bool TMessageBus::IsSubscribed(const TMyMessageListener* listener, const std::string& name) const {
    SharedPtr<TMessageSubscription> subscription = FindSubscription(name);
    return subscription && subscription->Contains(listener);
}

SharedPtr<TMessageSubscription> TMessageBus::FindSubscription(const std::string& name) const {
    for (const SharedPtr<TMessageSubscription>& subscription : mSubscriptions) {
        if (subscription->GetName() == name) return subscription;
    }
    return nullptr;
}

TMyMessageListener::~TMyMessageListener() {
    if (MessageBusExists()) GetMessageBus()->Unsubscribe(this);
}

void TMyMessageListener::OnMessage(SharedPtr<TMyMessage>) {}

std::string TMyMessageListener::GetName() const { return "unknown"; }

TMessageBus* GetMessageBus() {
    if (gMessageBus == nullptr) gMessageBus = new TMessageBus();
    return gMessageBus;
}

bool MessageBusExists() { return gMessageBus != nullptr; }

void DestroyMessageBus() {
    TMessageBus* bus = gMessageBus;
    gMessageBus = nullptr;
    delete bus;
}
