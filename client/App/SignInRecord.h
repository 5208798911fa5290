#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The student a sign-in reply names (a CheckLoginTwo row or the ResultData of a third-party
// sign-in or binding), and the sign-in keys each road writes for him.
class SignInRecord {
public:
    // The roads that sign a student in; each writes its own keys in its own order.
    enum class Road {
        Password,            // the first password sign-in request
        PasswordAfterSwitch, // the request sent after the account-switch prompt
        Social,              // a bound QQ or Sina Weibo identity
        Binding,             // binding an identity to an existing or a new account (no uuid)
    };

    using Write = std::pair<const char*, core::Value>;

    // Posted once a sign-in is stored: a screen that shows the sign-in state and is already on the
    // screen (the mine tab, when the sign-in sheet was closed before its reply) shows it again.
    static constexpr const char* kStoredNotification = "signInStored";

    // The record of a reply row. A row without a usable S_ID (missing, null, empty, not a scalar)
    // names nobody: nothing, and the refusal is logged.
    static std::optional<SignInRecord> fromRow(const core::Value& row);

    // S_ID as text ("880101" for the number 880101).
    const std::string& studentId() const { return m_studentId; }
    const core::Value& realName() const { return m_realName; }
    // S_Head, or the default avatar address when the reply says null; missing when the reply has no
    // S_Head at all.
    const core::Value& head() const { return m_head; }

    // The keys a road writes, in the road's order, with their values (now is the sign-in time).
    std::vector<Write> writes(Road road, double now) const;
    // Writes them to the user defaults, then synchronises for the two password roads, and posts
    // kStoredNotification.
    void store(Road road) const;

private:
    std::string m_studentId;
    core::Value m_realName;
    core::Value m_head;
};
