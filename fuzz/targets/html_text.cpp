// Server texts through the HTML clean-up, the entity reading and the blank test.
#include "fuzz/FuzzSupport.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/blankString.h"
#include "platform/core/TextUtil.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view text = fuzz::textOf(data, size);
    std::string plain = AboutHTMLString::replaceStringWithStr(text);
    // Line-break tags are all gone: a replacement never forms a new one.
    FUZZ_CHECK(plain.find("<br>") == std::string::npos);
    FUZZ_CHECK(plain.find("<br/>") == std::string::npos);
    FUZZ_CHECK(plain.size() <= text.size());

    // An entity is never shorter than what it stands for.
    FUZZ_CHECK(core::decodingHtmlEntities(text).size() <= text.size());

    bool blank = isBlankString(text);
    FUZZ_CHECK(blank == isBlankString(core::Value(std::string(text))));
    if (!text.empty() && text.find_first_not_of(" \t") == std::string_view::npos) FUZZ_CHECK(blank);
    return 0;
}
