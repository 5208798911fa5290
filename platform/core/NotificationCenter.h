#pragma once

#include "platform/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

struct Notification {
    std::string name;
    // The identity of whoever posted, for observers that listen to one sender only.
    const void* object = nullptr;
    // The poster itself when it lives in a shared_ptr; empty otherwise or once it is gone.
    std::weak_ptr<void> sender;
    Value userInfo;

    template <typename T> std::shared_ptr<T> senderAs() const {
        return std::static_pointer_cast<T>(sender.lock());
    }
};

// Named notifications delivered synchronously, on the posting (main) thread, to observers in the order
// they were added. An observer removed while a notification is being delivered is not called any more;
// one added meanwhile hears only later posts.
class NotificationCenter {
public:
    using Token = std::uint64_t;
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // owner identifies the observer for removal (usually the screen's this). With an object, only
    // posts by that object reach the callback.
    Token addObserver(const void* owner, const std::string& name, Callback callback,
                      const void* object = nullptr);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void removeObserver(Token token);

    void post(const std::string& name, const void* object = nullptr, const Value& userInfo = Value());
    void post(const std::string& name, const std::shared_ptr<void>& sender, const Value& userInfo = Value());
    void post(const std::string& name, std::nullptr_t, const Value& userInfo = Value()) {
        post(name, static_cast<const void*>(nullptr), userInfo);
    }
    void post(const Notification& notification);

    // How many observers listen to name (any sender).
    std::size_t observerCount(const std::string& name) const;
    // Drops every observer (between tests, at a relaunch).
    void reset();

private:
    struct Observer {
        Token token;
        const void* owner;
        std::string name;
        const void* object;
        std::shared_ptr<Callback> callback;
    };

    std::vector<Observer> m_observers;
    Token m_nextToken = 1;
};

} // namespace core
