// The number rules of texts from replies: leading white space, a sign, leading digits, saturation.
#include "fuzz/FuzzSupport.h"

#include "platform/core/Value.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view text = fuzz::textOf(data, size);
    std::int64_t integer = core::leadingInteger(text);
    // The C library reads decimal integers by the same rule (in the C locale) and saturates alike; it
    // stops at a NUL, where the digits have ended anyway.
    std::string terminated(text);
    FUZZ_CHECK(integer == std::strtoll(terminated.c_str(), nullptr, 10));

    double real = core::leadingDouble(text);
    FUZZ_CHECK(!std::isnan(real));

    core::Value value{std::string(text)};
    FUZZ_CHECK(value.integerValue() == integer);
    (void)value.boolValue();
    FUZZ_CHECK(value.text() == text);

    // A real read from the text prints and reads back as the same integer part (below 1 the shortest
    // form may be written with an exponent).
    core::Value number(real);
    std::string printed = number.text();
    (void)number.integerValue();
    if (std::isfinite(real) && std::fabs(real) >= 1 && std::fabs(real) < 1e15)
        FUZZ_CHECK(core::leadingInteger(printed) == static_cast<std::int64_t>(real));
    return 0;
}
