// The Content-Range header of an answer to a byte range, as a download reads it before appending.
#include "fuzz/FuzzSupport.h"

#include "platform/net/ContentRange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto range = net::parseContentRange(fuzz::textOf(data, size));
    if (!range) return 0;
    // A span has its first byte at or before its last, both inside a told total; without a span the
    // total is told.
    if (range->first >= 0) {
        FUZZ_CHECK(range->first <= range->last);
        FUZZ_CHECK(range->total < 0 || range->last < range->total);
    } else {
        FUZZ_CHECK(range->last < 0 && range->total >= 0);
    }
    // What was read is written back as a header that reads the same.
    FUZZ_CHECK(net::parseContentRange(range->text()) == range);
    return 0;
}
