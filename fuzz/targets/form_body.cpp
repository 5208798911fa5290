// Form bodies as the server decodes them; fields the client encodes must arrive unchanged.
// Input: fields as name and value separated by NUL bytes; the raw bytes are also decoded as a body.
#include "fuzz/FuzzSupport.h"

#include "platform/net/FormEncoding.h"
#include "server/src/FormBody.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view raw = fuzz::textOf(data, size);
    (void)server::parseFormBody(raw);
    (void)server::percentDecode(raw);

    net::FormFields fields;
    std::string_view rest = raw;
    while (!rest.empty()) {
        auto cut = rest.find('\0');
        std::string name(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        cut = rest.find('\0');
        std::string value(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        fields.emplace_back(std::move(name), std::move(value));
    }
    std::string body = net::formBody(fields);
    server::FormFields decoded = server::parseFormBody(body);
    FUZZ_CHECK(decoded.size() == fields.size());
    for (std::size_t i = 0; i < fields.size() && i < decoded.size(); ++i) {
        FUZZ_CHECK(decoded[i].first == fields[i].first);
        FUZZ_CHECK(decoded[i].second == fields[i].second);
    }
    return 0;
}
