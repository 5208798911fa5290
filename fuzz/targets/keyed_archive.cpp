// Keyed archives (the download lists' format): object tables with references that may point
// anywhere, loop, or name classes nobody knows.
#include "fuzz/FuzzSupport.h"

#include "platform/core/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    auto root = core::KeyedArchive::unarchive(fuzz::textOf(data, size));
    if (!root) return 0;
    (void)root->text();
    // An archive that was read can be written again, and that one reads back the same shape; its texts
    // come out as UTF-8 whatever the file held.
    FUZZ_CHECK(fuzz::textsAreUtf8(*root));
    auto bytes = core::KeyedArchive::archive(*root);
    if (!bytes) return 0;
    auto again = core::KeyedArchive::unarchive(*bytes);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->type() == root->type());
    FUZZ_CHECK(again->size() == root->size());
    return 0;
}
