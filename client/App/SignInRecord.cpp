/*
 * Turns a reply row into a student record and writes it to the user defaults. fromRow accepts or
 * refuses the row, writes lists the keys for one road, and store saves that list in order. The
 * notification comes last, so whoever it wakes reads the finished values.
 */
#include "client/App/SignInRecord.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/SignInKeys.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"

namespace {
constexpr double kSignInLifetime = 86400;
}

std::optional<SignInRecord> SignInRecord::fromRow(const core::Value& row) {
    const auto& id = row["S_ID"];
    // The number 0 passes, while an empty string or a boolean does not.
    const bool usable = (id.isString() && !id.string().empty()) || id.isNumber();
    if (!usable) {
        core::log("登录返回的S_ID无效：" + id.text());
        return std::nullopt;
    }
    SignInRecord record;
    record.m_studentId = id.text();
    // A null name removes the stored one rather than storing "<null>".
    record.m_realName = row["S_RealName"].isNull() ? core::Value() : row["S_RealName"];
    const auto& head = row["S_Head"];
    record.m_head = head.isNull() ? core::Value(AppConfig::defaultAvatarAddress()) : head;
    return record;
}

std::vector<SignInRecord::Write> SignInRecord::writes(Road road, double now) const {
    const Write accessToken{SignInKeys::kAccessToken, core::Value(m_studentId)};
    // The stored date is the end of the sign-in, one day ahead: a now of 1000 gives 87400.
    const Write date{SignInKeys::kDate, core::Value(core::Value::Date{now + kSignInLifetime})};
    const Write name{SignInKeys::kName, m_realName};
    const Write headImg{SignInKeys::kHeadImg, m_head};
    const Write login{SignInKeys::kLogin, core::Value(SignInKeys::kLoginYes)};
    const Write uuid{SignInKeys::kUuid, core::Value(m_studentId)};
    // Apart from uuid the order is the same: it comes last, third or fifth, and Binding leaves it
    // out, so a uuid stored earlier stays.
    switch (road) {
    case Road::Password:
        return {accessToken, date, name, headImg, login, uuid};
    case Road::PasswordAfterSwitch:
        return {accessToken, date, uuid, name, headImg, login};
    case Road::Social:
        return {accessToken, date, name, headImg, uuid, login};
    case Road::Binding:
        return {accessToken, date, name, headImg, login};
    }
    return {};
}

void SignInRecord::store(Road road) const {
    auto& defaults = core::UserDefaults::standard();
    for (const auto& [key, value] : writes(road, core::RunLoop::main().now())) {
        // Reply values are texts to the application, whatever JSON type the server gave them.
        if (value.isNumber() || value.isBool())
            defaults.setObject(core::Value(value.text()), key);
        else
            defaults.setObject(value, key);
    }
    if (road == Road::Password || road == Road::PasswordAfterSwitch) SignInKeys::synchronize();
    core::NotificationCenter::defaultCenter().post(kStoredNotification, nullptr);
}
