/*
 * Checks the post code and mail validators, both the verdict they return and the alert they put up
 * when they refuse. expectVerdicts runs a table of texts through one validator and reads the alert
 * from the shared AlertCenter, which it resets before each text.
 */
#include "client/App/Basics/InputValidators.h"

#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Title and message joined by "/", or an empty string when the top entry is absent or not an
// AlertView.
std::string shownAlert() {
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top());
    return alert ? alert->title() + "/" + alert->message() : std::string();
}

struct Case {
    std::string text;
    bool valid;
};

void expectVerdicts(const std::function<bool(const std::string&)>& check, const std::vector<Case>& cases,
                    const std::string& refusal, const std::string& emptyMessage) {
    for (const auto& [text, valid] : cases) {
        // An alert stays in the shared center until reset, so one left by a refused text would be
        // blamed on the next.
        ui::AlertCenter::shared().reset();
        EXPECT_EQ(check(text), valid) << text;
        EXPECT_EQ(shownAlert(), valid ? "" : "温馨提示/" + refusal) << text;
    }
    // Empty input is refused too, but with a message of its own that asks for a value.
    ui::AlertCenter::shared().reset();
    EXPECT_FALSE(check(""));
    EXPECT_EQ(shownAlert(), "温馨提示/" + emptyMessage);
    ui::AlertCenter::shared().reset();
}

} // namespace

TEST(InputValidators, PostCodesAreSixAsciiDigitsNotBeginningWithZero) {
    // "１00080" begins with a full-width digit, which must not count as one; a leading blank is not
    // trimmed.
    expectVerdicts(checkCode,
                   {{"100080", true},
                    {"518000", true},
                    {"012345", false},
                    {"10008", false},
                    {"1000800", false},
                    {"10008a", false},
                    {" 100080", false},
                    {"１00080", false},
                    {"10008d", false}},
                   "请输入正确的邮编", "请输入邮编");
}

TEST(InputValidators, MailAddressesNeedANameAHostAndAShortLetterEnding) {
    // The ending takes four letters (info) but not one (c) or six (museum), and no digits (c0m).
    expectVerdicts(checkMail,
                   {{"li.ming@school.cn", true},
                    {"A_b%c+d-e@mail.sub-domain.com", true},
                    {"x@y.info", true},
                    {"x@y.museum", false},
                    {"x@y.c", false},
                    {"x@y.c0m", false},
                    {"@school.cn", false},
                    {"li@.cn", false},
                    {"li@cn", false},
                    {"li@@school.cn", false},
                    {"li ming@school.cn", false},
                    {"李明@school.cn", false},
                    {"li@school.cn ", false}},
                   "请输入正确的邮箱", "请输入邮箱");
}

TEST(InputValidators, AMailCheckOfAHugePastedTextAnswersAtOnce) {
    // 200,000 letters followed by "@" and no host make a backtracking matcher retry over and over,
    // or recurse very deeply.
    std::string pasted(200000, 'a');
    EXPECT_FALSE(isMailAddress(pasted + "@"));
    EXPECT_TRUE(isMailAddress(pasted + "@" + pasted + ".com"));
}
