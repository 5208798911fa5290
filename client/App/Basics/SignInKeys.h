#pragma once

#include "platform/core/Value.h"

#include <optional>

// Every user-defaults key of the sign-in state, the public-login switch and the first-launch flags,
// with the other keys kept in the same store, in one place. Nothing here is held in memory: each read
// goes to the user defaults, as the screens did.
//
// Texts are read as the store's text (missing when absent, so "%@" of an absent key is "(null)").
// Writing a text stores a number or boolean as its text; writing nothing or a null removes the key.
class SignInKeys {
public:
    static constexpr const char* kAccessToken = "access_token";
    static constexpr const char* kLogin = "login";
    static constexpr const char* kName = "name";
    static constexpr const char* kHeadImg = "headImg";
    static constexpr const char* kUuid = "uuid";
    static constexpr const char* kDate = "date";
    static constexpr const char* kStatus = "status";
    static constexpr const char* kUserState = "userState";
    static constexpr const char* kPwdState = "pwdState";
    static constexpr const char* kEverLaunched = "everLaunched";
    static constexpr const char* kFirstLaunch = "firstLaunch";

    static constexpr const char* kPro = "pro";
    static constexpr const char* kTextName = "textName";
    static constexpr const char* kProductOrderID = "ProductOrderID";
    static constexpr const char* kNewImageFilePath = "NewImageFilePath";
    static constexpr const char* kAlljiexi = "alljiexi";

    // The values of login and status.
    static constexpr const char* kLoginYes = "YES";
    static constexpr const char* kLoginNo = "NO";
    static constexpr const char* kStatusPublicLogin = "0";
    static constexpr const char* kStatusNormal = "1";

    static core::Value accessToken() { return text(kAccessToken); }
    static void setAccessToken(const core::Value& value) { setText(value, kAccessToken); }
    static core::Value login() { return text(kLogin); }
    static void setLogin(const core::Value& value) { setText(value, kLogin); }
    // login is exactly "YES": the student signed in himself.
    static bool isLoginYes() { return login() == core::Value(kLoginYes); }
    static core::Value name() { return text(kName); }
    static void setName(const core::Value& value) { setText(value, kName); }
    static core::Value headImg() { return text(kHeadImg); }
    static void setHeadImg(const core::Value& value) { setText(value, kHeadImg); }
    static core::Value uuid() { return text(kUuid); }
    static void setUuid(const core::Value& value) { setText(value, kUuid); }
    static std::optional<core::Value::Date> date();
    static void setDate(core::Value::Date date);
    static core::Value status() { return text(kStatus); }
    static void setStatus(const core::Value& value) { setText(value, kStatus); }
    static core::Value userState() { return text(kUserState); }
    static void setUserState(const core::Value& value) { setText(value, kUserState); }
    static core::Value pwdState() { return text(kPwdState); }
    static void setPwdState(const core::Value& value) { setText(value, kPwdState); }
    static bool everLaunched() { return flag(kEverLaunched); }
    static void setEverLaunched(bool value) { setFlag(value, kEverLaunched); }
    static bool firstLaunch() { return flag(kFirstLaunch); }
    static void setFirstLaunch(bool value) { setFlag(value, kFirstLaunch); }

    static core::Value pro() { return text(kPro); }
    static void setPro(const core::Value& value) { setText(value, kPro); }
    static void removePro();
    static core::Value textName() { return text(kTextName); }
    static void setTextName(const core::Value& value) { setText(value, kTextName); }
    static core::Value productOrderID() { return text(kProductOrderID); }
    static void setProductOrderID(const core::Value& value) { setText(value, kProductOrderID); }
    static core::Value newImageFilePath() { return text(kNewImageFilePath); }
    static void setNewImageFilePath(const core::Value& value) { setText(value, kNewImageFilePath); }
    static core::Value alljiexi() { return text(kAlljiexi); }
    static void setAlljiexi(const core::Value& value) { setText(value, kAlljiexi); }

    // Writes the store to disk now (after a password sign-in, the shared-account sign-in and the
    // project choice).
    static bool synchronize();

private:
    static core::Value text(const char* key);
    static void setText(const core::Value& value, const char* key);
    static bool flag(const char* key);
    static void setFlag(bool value, const char* key);
};
