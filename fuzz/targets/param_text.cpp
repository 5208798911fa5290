// Parameter texts as the server reads them: values unescaped, cut at the separators of known keys.
// Input: a byte choosing the keys, then either a raw text (odd choice) or the values of a request,
// separated by NUL bytes, that the client writes and the server reads back (even choice).
#include "fuzz/FuzzSupport.h"

#include "platform/core/ParamText.h"
#include "server/src/ParamTextParser.h"

#include <string>
#include <vector>

namespace {

const char* const kKeys[] = {"StudentID", "SName",  "SPassword", "Type", "Code",   "ClassID",
                             "CourseID",  "Mobile", "S",         "ID",   "UserID", "PageIndex"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    fuzz::quietLog();
    std::vector<std::string> keys;
    unsigned count = 1 + data[0] % 6;
    for (unsigned i = 0; i < count; ++i)
        keys.emplace_back(kKeys[(data[1] + i * 5) % std::size(kKeys)]);
    std::string_view rest = fuzz::textOf(data + 2, size - 2);

    if (data[0] & 0x80) {
        std::string error;
        auto values = server::parseParamText(rest, keys, &error);
        FUZZ_CHECK(values ? values->size() == keys.size() : !error.empty());
        return 0;
    }

    std::vector<core::OptText> values;
    std::vector<std::string> expected;
    bool separable = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto cut = rest.find('\0');
        std::string value(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // A value holding "'," may imitate the separator before a later key; nothing can tell those
        // apart, so only the others must come back whole.
        if (value.find("',") != std::string::npos) separable = false;
        if (value == "-") {
            values.emplace_back(std::nullopt);
            expected.emplace_back("(null)");
        } else {
            values.emplace_back(value);
            expected.push_back(value);
        }
    }
    std::string text = core::paramText(keys, values);
    auto read = server::parseParamText(text, keys);
    if (separable) {
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(*read == expected);
    }
    FUZZ_CHECK(core::requestSignature(text).size() == 16);
    return 0;
}
