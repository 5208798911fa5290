#include "client/Living/Model/LiveText.h"

#include "client/App/Basics/SignInKeys.h"
#include "platform/core/TextUtil.h"

namespace livetext {

std::string of(const core::Value& value) {
    return value.isString() || value.isNumber() ? value.text() : std::string();
}

core::OptText signedInStudent() {
    const core::Value token = SignInKeys::accessToken();
    if (token.isNothing()) return std::nullopt;
    return token.text();
}

std::string cleaned(std::string text,
                    std::initializer_list<std::pair<const char*, const char*>> replacements) {
    for (const auto& [from, to] : replacements)
        text = core::replacingOccurrences(text, from, to);
    return text;
}

} // namespace livetext
