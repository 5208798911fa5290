// The Content-Type header of a reply, as the client matches it against the acceptable types.
#include "fuzz/FuzzSupport.h"

#include "platform/net/ContentType.h"

#include <cctype>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view header = fuzz::textOf(data, size);
    std::string media = net::mediaType(header);
    for (char c : media) {
        FUZZ_CHECK(c != ';' && c != ' ' && c != '\t');
        FUZZ_CHECK(!std::isupper(static_cast<unsigned char>(c)));
    }
    // The media type is its own media type, and it is acceptable exactly when listed.
    FUZZ_CHECK(net::mediaType(media) == media);
    bool plain = net::isAcceptableContentType(header, {"text/plain"});
    FUZZ_CHECK(plain == (media == "text/plain"));
    return 0;
}
