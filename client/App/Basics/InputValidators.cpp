/*
 * Checks typed text in two layers: pure rules that answer yes or no, and wrappers that pass a rule
 * and its two messages to one helper, which shows the alert. A wrapper's false therefore means the
 * person has already been told.
 */
#include "client/App/Basics/InputValidators.h"

#include "platform/ui/AlertView.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An empty text passes, so callers test the length as well.
bool allDigits(std::string_view text) {
    for (char c : text)
        if (!isDigit(c)) return false;
    return true;
}

// The shared shape of the three checks: an empty text and a refused one each have their message.
bool check(const std::string& text, bool (*rule)(std::string_view), const char* emptyMessage,
           const char* wrongMessage) {
    // Emptiness comes first because the rules refuse an empty text too, which would bring up the
    // wrong message.
    if (text.empty()) {
        ui::AlertView::make("温馨提示", emptyMessage, nullptr, "确定")->show();
        return false;
    }
    if (!rule(text)) {
        ui::AlertView::make("温馨提示", wrongMessage, nullptr, "确定")->show();
        return false;
    }
    return true;
}

} // namespace

bool isMobileNumber(std::string_view text) {
    // The length test must stay first: it makes the reads of text[0] to text[2] valid.
    if (text.size() != 11 || !allDigits(text) || text[0] != '1') return false;
    const char third = text[2];
    switch (text[1]) {
    case '3':
        return true;
    case '4':
        return third == '7';
    case '5':
        return third != '4';
    case '8':
        // The third digit may be 0 or 5 to 9, so 180 and 186 pass while 182 is refused.
        return third == '0' || third >= '5';
    default:
        return false;
    }
}

bool isPostCode(std::string_view text) {
    return text.size() == 6 && allDigits(text) && text[0] != '0';
}

bool isMailAddress(std::string_view text) {
    // This splits at the first "@"; a second one lands in the host, where no character test admits
    // it.
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    for (char c : text.substr(0, at))
        if (!isDigit(c) && !isLetter(c) && std::string_view("._%+-").find(c) == std::string_view::npos)
            return false;
    const std::string_view host = text.substr(at + 1);
    // The last full stop splits the host: "mail.example.com" gives "mail.example" and "com". A
    // host such as ".com" has nothing before it and is refused.
    const auto dot = host.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    for (char c : host.substr(0, dot))
        if (!isDigit(c) && !isLetter(c) && c != '.' && c != '-') return false;
    const std::string_view tld = host.substr(dot + 1);
    if (tld.size() < 2 || tld.size() > 4) return false;
    for (char c : tld)
        if (!isLetter(c)) return false;
    return true;
}

bool checkTel(const std::string& text) {
    return check(text, isMobileNumber, "请输入手机号", "请输入正确的手机号码");
}

bool checkCode(const std::string& text) {
    return check(text, isPostCode, "请输入邮编", "请输入正确的邮编");
}

bool checkMail(const std::string& text) {
    return check(text, isMailAddress, "请输入邮箱", "请输入正确的邮箱");
}
