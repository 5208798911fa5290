#pragma once

#include "Database.h"

#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace server {

// The text messages the server "sends": each verification code is recorded in the database
// (table sms_message) instead of reaching a phone. Codes are six random-looking digits unless a
// fixed code was set (tests, the shell).
class SmsOutbox {
public:
    SmsOutbox();

    void setFixedCode(std::optional<std::string> code);
    // Records a message to `phone` and returns its code.
    std::string sendCode(Database& db, const std::string& phone, const std::string& purpose, double now);
    static std::optional<std::string> lastCode(Database& db, const std::string& phone);

private:
    std::mutex m_mutex;
    std::optional<std::string> m_fixedCode;
    std::mt19937 m_random;
};

} // namespace server
