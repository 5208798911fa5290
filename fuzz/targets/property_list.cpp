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

// The XML form keeps dates as whole seconds from 2001 in 32 bits (1933 to 2069); the binary form holds
// any date.
bool datesFitXml(const core::Value& value) {
    if (value.isDate()) {
        double since2001 = value.date().seconds - 978307200.0;
        return since2001 >= -2147483648.0 && since2001 < 2147483647.0;
    }
    for (const auto& item : value.items())
        if (!datesFitXml(item)) return false;
    for (const auto& member : value.members())
        if (!datesFitXml(member.second)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    auto value = core::PropertyList::parse(fuzz::textOf(data, size));
    if (!value) return 0;
    use(*value, 0);
    // What was read from a property list can be written as one, in both formats, and read again: texts
    // come out as UTF-8 and a key named twice is already merged, whatever the file held.
    FUZZ_CHECK(core::PropertyList::canStore(*value));
    FUZZ_CHECK(fuzz::textsAreUtf8(*value));
    for (auto format : {core::PropertyList::Format::Binary, core::PropertyList::Format::Xml}) {
        if (format == core::PropertyList::Format::Xml && !datesFitXml(*value)) continue;
        auto bytes = core::PropertyList::serialize(*value, format);
        FUZZ_CHECK(bytes.has_value());
        auto again = core::PropertyList::parse(*bytes);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->type() == value->type());
        FUZZ_CHECK(again->size() == value->size());
    }
    return 0;
}
