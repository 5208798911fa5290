/*
 * Keeps one list of observers in the order they were added and calls the matching ones directly
 * from post. The convenience forms of post fill in a Notification and pass it to the last one,
 * which does the delivery. Nothing here takes a lock, so adding, removing and posting belong on
 * one thread.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace core {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const void* owner, const std::string& name,
                                                          Callback callback, const void* object) {
    // Tokens start at 1, so 0 tells the caller that nothing was added.
    if (!callback) return 0;
    Token token = m_nextToken++;
    m_observers.push_back({token, owner, name, object, std::make_shared<Callback>(std::move(callback))});
    return token;
}

void NotificationCenter::removeObserver(const void* owner) {
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeObserver(Token token) {
    std::erase_if(m_observers, [&](const Observer& o) { return o.token == token; });
}

void NotificationCenter::post(const std::string& name, const void* object, const Value& userInfo) {
    Notification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = userInfo;
    post(notification);
}

void NotificationCenter::post(const std::string& name, const std::shared_ptr<void>& sender,
                              const Value& userInfo) {
    Notification notification;
    // The address serves observers that filter by object; the sender is held weakly, so the
    // notification does not keep the poster alive.
    notification.name = name;
    notification.object = sender.get();
    notification.sender = sender;
    notification.userInfo = userInfo;
    post(notification);
}

void NotificationCenter::post(const Notification& notification) {
    // Callbacks may add or remove observers: take the tokens first and look each one up again just
    // before calling it, so a removed observer is skipped and the list can change underneath.
    std::vector<Token> tokens;
    // An observer without an object hears every sender; a post without an object reaches only such
    // observers.
    for (const Observer& o : m_observers)
        if (o.name == notification.name && (!o.object || o.object == notification.object))
            tokens.push_back(o.token);
    for (Token token : tokens) {
        auto found = std::find_if(m_observers.begin(), m_observers.end(),
                                  [&](const Observer& o) { return o.token == token; });
        if (found == m_observers.end()) continue;
        // The call may add observers and so move the list's storage: found must not be used after
        // it.
        std::shared_ptr<Callback> callback = found->callback; // survives its own removal during the call
        (*callback)(notification);
    }
}

// Counts registrations, not owners: an owner added twice under a name counts twice.
std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                                  [&](const Observer& o) { return o.name == name; }));
}

// m_nextToken runs on, so a token from before the reset cannot remove an observer added later, and
// a post under way finds none of its remaining tokens.
void NotificationCenter::reset() {
    m_observers.clear();
}

} // namespace core
