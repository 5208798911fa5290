#pragma once

#include <string>
#include <string_view>

// The checks of what a person types as a mobile number, a post code or an e-mail address, shared by
// every form that asks for one. Each `check…` shows its own alert under "温馨提示" with the single
// button "确定" when it refuses: one message for an empty text, another for a text of the wrong form.
// Digits and letters are ASCII only: a full-width or other script's digit is no digit here.
bool checkTel(const std::string& text);
bool checkCode(const std::string& text);
bool checkMail(const std::string& text);

// The rules themselves, without alerts.
// Eleven digits of the school's ranges: 13x, 147, 15x but 154, 180 or 185 to 189.
bool isMobileNumber(std::string_view text);
// Six digits, the first not 0.
bool isPostCode(std::string_view text);
// name@host.tld: the name of letters, digits and "._%+-", the host of letters, digits and ".-", the
// last part after its final full stop two to four letters.
bool isMailAddress(std::string_view text);
