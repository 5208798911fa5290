// Keyed archives (the download lists' format): object tables with references that may point
// anywhere, loop, or name classes nobody knows.
#include "fuzz/FuzzSupport.h"

#include "platform/core/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view bytes = fuzz::textOf(data, size);
    auto root = core::KeyedArchive::unarchive(bytes);
    // Read element by element, a list gives the same elements and is refused for the same faults.
    core::Value elements = core::Value::array();
    const bool listed = core::KeyedArchive::unarchiveList(
        bytes, [&elements](core::Value&& element) { elements.append(std::move(element)); });
    FUZZ_CHECK(listed == (root && root->isArray()));
    if (listed) FUZZ_CHECK(elements.toJson() == root->toJson());
    if (!root) return 0;
    (void)root->text();
    // An archive that was read can be written again, and that one reads back the same shape; its texts
    // come out as UTF-8 whatever the file held.
    FUZZ_CHECK(fuzz::textsAreUtf8(*root));
    auto written = core::KeyedArchive::archive(*root);
    if (!written) return 0;
    if (root->isArray())
        FUZZ_CHECK(core::KeyedArchive::archiveList(root->size(),
                                                   [&root](std::size_t i) { return (*root)[i]; }) == written);
    auto again = core::KeyedArchive::unarchive(*written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->type() == root->type());
    FUZZ_CHECK(again->size() == root->size());
    return 0;
}
