/*
 * Issues verification codes and records each as a row of sms_message, which lastCode() reads back.
 * The mutex covers the fixed code and the random generator, not the database work.
 */
#include "SmsOutbox.h"

#include <cstdio>

namespace server {

SmsOutbox::SmsOutbox() : m_random(std::random_device{}()) {}

void SmsOutbox::setFixedCode(std::optional<std::string> code) {
    std::lock_guard lock(m_mutex);
    m_fixedCode = std::move(code);
}

std::string SmsOutbox::sendCode(Database& db, const std::string& phone, const std::string& purpose,
                                double now) {
    std::string code;
    {
        std::lock_guard lock(m_mutex);
        if (m_fixedCode) {
            code = *m_fixedCode;
        } else {
            char digits[8];
            // Zero padding keeps every code at six digits: 42 becomes "000042", which with its
            // terminator fits the buffer.
            std::snprintf(
                digits, sizeof digits, "%06u",
                static_cast<unsigned>(std::uniform_int_distribution<unsigned>(0, 999999)(m_random)));
            code = digits;
        }
    }
    db.prepare("INSERT INTO sms_message (phone, code, purpose, sent_at) VALUES (?, ?, ?, ?)")
        .bind(1, phone)
        .bind(2, code)
        .bind(3, purpose)
        .bind(4, now)
        .run();
    return code;
}

std::optional<std::string> SmsOutbox::lastCode(Database& db, const std::string& phone) {
    // Ordered by id rather than sent_at, so the latest insert wins even when the clock is set
    // back.
    auto query = db.prepare("SELECT code FROM sms_message WHERE phone = ? ORDER BY id DESC LIMIT 1");
    query.bind(1, phone);
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

} // namespace server
