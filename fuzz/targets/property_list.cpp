// Property lists of either format, as read from files of the home: the user defaults, the analysis
// caches and anything a previous run (or a damaged disk) left there.
#include "fuzz/FuzzSupport.h"

#include "platform/core/PropertyList.h"

namespace {

void use(const core::Value& value, int depth) {
    (void)value.text();
    (void)value.integerValue();
    (void)value.doubleValue();
    if (depth > 32) return;
    for (const auto& item : value.items())
        use(item, depth + 1);
    for (const auto& member : value.members())
        use(member.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    auto value = core::PropertyList::parse(fuzz::textOf(data, size));
    if (!value) return 0;
    use(*value, 0);
    // What was read from a property list can be written as one, in both formats, and read again.
    FUZZ_CHECK(core::PropertyList::canStore(*value));
    if (!fuzz::textsAreUtf8(*value)) return 0;
    for (auto format : {core::PropertyList::Format::Binary, core::PropertyList::Format::Xml}) {
        auto bytes = core::PropertyList::serialize(*value, format);
        FUZZ_CHECK(bytes.has_value());
        auto again = core::PropertyList::parse(*bytes);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->type() == value->type());
        // A damaged dictionary may name a key twice; written again it holds the key once.
        FUZZ_CHECK(value->isObject() ? again->size() <= value->size() : again->size() == value->size());
    }
    return 0;
}
