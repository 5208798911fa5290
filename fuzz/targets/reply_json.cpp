// A server reply: any bytes the network hands over, read into a Value and used as screens use it.
#include "fuzz/FuzzSupport.h"

#include "platform/core/Value.h"

namespace {

// What a screen does with a reply: index it, read its texts and numbers, look at keys that are not there.
void use(const core::Value& value, int depth) {
    (void)value.text();
    (void)value.integerValue();
    (void)value.doubleValue();
    (void)value.boolValue();
    (void)value["ResultState"].text();
    (void)value[value.size()].text();
    if (depth > 32) return;
    for (const auto& item : value.items())
        use(item, depth + 1);
    for (const auto& [key, member] : value.members()) {
        FUZZ_CHECK(value.contains(key));
        use(member, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    auto reply = core::Value::parseReply(fuzz::textOf(data, size));
    if (!reply) return 0;
    FUZZ_CHECK(reply->isArray() || reply->isObject());
    use(*reply, 0);
    // Written out and read back, a reply is the same reply (logs and caches rely on it).
    auto again = core::Value::parseReply(reply->toJson());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *reply);
    return 0;
}
