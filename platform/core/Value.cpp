/*
 * Keeps one property-list or JSON value in m_data and converts it to and from JSON, display text,
 * numbers and booleans. JSON text passes a depth check, then the library's parser, then a
 * recursive copy into Values; toJson() goes the other way, writing dates and data as strings.
 * Readers do not fail on a wrong type, an absent key or an index past the end: they answer zero,
 * false, empty or Missing, so lookups can be chained. Changing a member or item first turns the
 * value into an object or array if it is not one.
 */
#include "platform/core/Value.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace core {

namespace {

// The accessors return references, so a value of another type needs an empty object that outlives
// the call.
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Object kEmptyObject;
const Value::Bytes kEmptyBytes;

// Recurses once per nesting level, so the text must have passed jsonNestsWithin() first. Members
// keep the order of the JSON text because ordered_json does.
Value fromJson(const nlohmann::ordered_json& j) {
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
        return Value::null();
    case nlohmann::ordered_json::value_t::boolean:
        return Value(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
        return Value(static_cast<long long>(j.get<std::int64_t>()));
    // The parser reports integers without a minus sign as unsigned, so a plain 5 comes this way
    // too. Above the int64 maximum the value becomes a Real: 9223372036854775808 is kept as a
    // double instead of wrapping to a negative number.
    case nlohmann::ordered_json::value_t::number_unsigned: {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Value(static_cast<double>(u));
        return Value(static_cast<long long>(u));
    }
    case nlohmann::ordered_json::value_t::number_float:
        return Value(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
        return Value(j.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        Value::Array items;
        items.reserve(j.size());
        for (const auto& e : j)
            items.push_back(fromJson(e));
        return Value(std::move(items));
    }
    case nlohmann::ordered_json::value_t::object: {
        Value::Object members;
        members.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it)
            members.emplace_back(it.key(), fromJson(it.value()));
        return Value(std::move(members));
    }
    default:
        return Value();
    }
}

// Missing and Null both become null, and Date and Data become their text(), so reading the JSON
// back gives a Null or a String in their place.
nlohmann::ordered_json toJsonValue(const Value& v) {
    switch (v.type()) {
    case Value::Type::Missing:
    case Value::Type::Null:
        return nullptr;
    case Value::Type::Bool:
        return v.boolValue();
    case Value::Type::Integer:
        return v.integerValue();
    case Value::Type::Real:
        return v.doubleValue();
    case Value::Type::String:
        return v.string();
    case Value::Type::Date:
    case Value::Type::Data:
        return v.text();
    case Value::Type::Array: {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : v.items())
            a.push_back(toJsonValue(e));
        return a;
    }
    case Value::Type::Object: {
        auto o = nlohmann::ordered_json::object();
        for (const auto& [k, e] : v.members())
            o[k] = toJsonValue(e);
        return o;
    }
    }
    return nullptr;
}

// Whole numbers below 1e15 are written without point or exponent, so 3.0 gives "3"; the rest get
// the shortest digits that read back as the same double, so 0.1 gives "0.1".
std::string shortestReal(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        std::string s = buf;
        // Negative zero passes the whole-number test and prints as "-0"; the sign is dropped.
        return s == "-0" ? "0" : s;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the string is bounded by end.
    return std::string(buf, end);
}

// The platform's description form of strings inside collections: plain when the text is a simple
// word, quoted otherwise. A long list is described into one buffer, not piece by piece.
void appendQuotedIfNeeded(std::string& out, const std::string& s) {
    // An empty text is quoted, as otherwise nothing would show where it stands. Bytes from 0x80 up
    // count as word characters, so Chinese text stays unquoted while "a b" or "a-b" gets quotes.
    bool plain = !s.empty();
    for (unsigned char c : s) {
        const bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!(word || c == '_' || c == '.' || c == '$' || c == '/' || c >= 0x80)) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += '"';
}

// The caller has already placed the cursor, so the opening bracket gets no padding; only the items
// and the closing bracket do. At indent 1, items start at column 8 and the bracket closes at
// column 4. Array items are separated by commas, while every member ends with a semicolon.
void appendDescription(std::string& out, const Value& v, int indent) {
    const auto pad = static_cast<std::size_t>(indent) * 4;
    if (v.isArray()) {
        out += "(\n";
        const auto& items = v.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            out.append(pad + 4, ' ');
            appendDescription(out, items[i], indent + 1);
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        out.append(pad, ' ');
        out += ')';
        return;
    }
    if (v.isObject()) {
        out += "{\n";
        for (const auto& [k, e] : v.members()) {
            out.append(pad + 4, ' ');
            appendQuotedIfNeeded(out, k);
            out += " = ";
            appendDescription(out, e, indent + 1);
            out += ";\n";
        }
        out.append(pad, ' ');
        out += '}';
        return;
    }
    if (v.isString()) return appendQuotedIfNeeded(out, v.string());
    out += v.text();
}

} // namespace

// Counts open brackets without parsing, so the cost of deep nesting is refused before any tree is
// built. With maxDepth 2, "[[1]]" passes and "[[[1]]]" fails at the third bracket. Unbalanced or
// mismatched brackets are left for the parser to reject.
bool Value::jsonNestsWithin(std::string_view json, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth) return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<Value> Value::parseJson(std::string_view json) {
    if (!jsonNestsWithin(json)) return std::nullopt;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    auto j = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return fromJson(j);
}

// A bare scalar such as 5 or "ok" is valid JSON and passes parseJson(), but is refused here.
std::optional<Value> Value::parseReply(std::string_view json) {
    auto v = parseJson(json);
    if (!v || !(v->isArray() || v->isObject())) return std::nullopt;
    return v;
}

std::string Value::toJson() const {
    // Indent -1 gives a single line. The replace handler puts U+FFFD for bytes that are not UTF-8,
    // where the default handler would throw.
    return toJsonValue(*this).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Value::Type Value::type() const {
    // The alternatives of m_data must stand in the same order as the enumerators of Type;
    // reordering one without the other mislabels every value.
    return static_cast<Type>(m_data.index());
}

std::string Value::text() const {
    switch (type()) {
    case Type::Missing:
        return "(null)";
    case Type::Null:
        return "<null>";
    case Type::Bool:
        return std::get<bool>(m_data) ? "1" : "0";
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(m_data));
    case Type::Real:
        return shortestReal(std::get<double>(m_data));
    case Type::String:
        return std::get<std::string>(m_data);
    case Type::Date: {
        // "yyyy-MM-dd HH:mm:ss +0000", as the platform prints a date.
        // A date read from a damaged file can hold any number: it is shown within years 1 to 9999.
        constexpr double kFirst = -62135596800.0, kLast = 253402300799.0;
        const double seconds = std::get<Date>(m_data).seconds;
        // NaN has to be caught first, since clamp would let it through and converting it to an
        // integer is undefined; it shows as 1970-01-01. Infinities end at the clamp's bounds.
        auto secs = static_cast<long long>(
            std::isnan(seconds) ? 0.0 : std::clamp(std::floor(seconds), kFirst, kLast));
        // Rounds down for times before 1970 too, so rem stays within 0 to 86399. For secs -1, days
        // is -1 and rem 86399, which prints 1969-12-31 23:59:59.
        long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
        long long rem = secs - days * 86400;
        // civil from days (Howard Hinnant's algorithm)
        long long z = days + 719468;
        // Eras are 400 years of 146097 days, and years here begin in March so that a leap day
        // comes last. Day 0 gives z 719468, era 4, doe 135080, yoe 369, y 1969, doy 306, mp 10, d
        // 1 and m 1.
        long long era = (z >= 0 ? z : z - 146096) / 146097;
        long long doe = z - era * 146097;
        long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        long long y = yoe + era * 400;
        long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        long long mp = (5 * doy + 2) / 153;
        long long d = doy - (153 * mp + 2) / 5 + 1;
        long long m = mp < 10 ? mp + 3 : mp - 9;
        // January and February close the March-based year, so they belong to the next calendar
        // year: day 0 moves from 1969 to 1970.
        if (m <= 2) ++y;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld +0000", y, m, d, rem / 3600,
                      (rem / 60) % 60, rem % 60);
        return buf;
    }
    case Type::Data: {
        static const char* hex = "0123456789abcdef";
        std::string out = "<";
        const auto& bytes = std::get<Bytes>(m_data);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A blank goes before every fifth, ninth and so on byte: five bytes 1 to 5 give
            // "<01020304 05>".
            if (i > 0 && i % 4 == 0) out += ' ';
            out += hex[bytes[i] >> 4];
            out += hex[bytes[i] & 15];
        }
        return out + ">";
    }
    case Type::Array:
    case Type::Object: {
        std::string out;
        appendText(out);
        return out;
    }
    }
    return "(null)";
}

// A string on its own is added raw; only strings inside a collection are quoted. text() and this
// function call each other without looping, because collections go to appendDescription() and
// everything else to text().
void Value::appendText(std::string& out) const {
    if (isArray() || isObject())
        appendDescription(out, *this, 0);
    else
        out += text();
}

// Reads the number at the start and ignores what follows: " -42abc" gives -42, "12.9" gives 12,
// and a text without leading digits gives 0.
std::int64_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Tested before multiplying, so value never overflows. With 922337203685477580 read so
        // far, a 7 still fits and an 8 saturates; for a negative text the result is then the int64
        // minimum.
        if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Finds the extent of a plain decimal number before calling strtod, which by itself would also
// accept "inf", "nan" and hexadecimal. So "0x10" gives 0, "3.5kg" gives 3.5 and ".5" gives 0.5.
double leadingDouble(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, digits = true;
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // An exponent counts only when a digit follows, so "2e" and "2e+" read as 2.
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    // The copy supplies the terminating zero strtod needs, which a string_view does not promise.
    std::string part(text.substr(start, i - start));
    return std::strtod(part.c_str(), nullptr);
}

std::int64_t Value::integerValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(m_data);
    case Type::Real: {
        double d = std::get<double>(m_data);
        if (std::isnan(d)) return 0;
        // Casting a double outside the int64 range is undefined, so values from 9.2e18 on,
        // slightly inside that range, saturate. The others lose their fraction toward zero: -2.7
        // gives -2.
        if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    case Type::String:
        return leadingInteger(std::get<std::string>(m_data));
    default:
        return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(m_data));
    case Type::Real:
        return std::get<double>(m_data);
    case Type::String:
        return leadingDouble(std::get<std::string>(m_data));
    // Dates answer their seconds here, while integerValue() gives 0 for them.
    case Type::Date:
        return std::get<Date>(m_data).seconds;
    default:
        return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_data);
    case Type::Integer:
        return std::get<std::int64_t>(m_data) != 0;
    case Type::Real:
        return std::get<double>(m_data) != 0;
    case Type::String: {
        // The platform: skip white space, a sign and leading zeros; true on Y, y, T, t or a digit 1-9.
        const auto& s = std::get<std::string>(m_data);
        std::size_t i = 0;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && s[i] == '0')
            ++i;
        // Nothing but blanks, a sign and zeros is false. "007" stops at 7 and is true; "0.5" stops
        // at the point and is false.
        if (i >= s.size()) return false;
        char c = s[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
        return false;
    }
}

const std::string& Value::string() const {
    if (auto p = std::get_if<std::string>(&m_data)) return *p;
    return kEmptyString;
}

const Value::Array& Value::items() const {
    if (auto p = std::get_if<Array>(&m_data)) return *p;
    return kEmptyArray;
}

const Value::Object& Value::members() const {
    if (auto p = std::get_if<Object>(&m_data)) return *p;
    return kEmptyObject;
}

Value::Date Value::date() const {
    if (auto p = std::get_if<Date>(&m_data)) return *p;
    return Date{};
}

const Value::Bytes& Value::data() const {
    if (auto p = std::get_if<Bytes>(&m_data)) return *p;
    return kEmptyBytes;
}

// Counts items or members only; a string or data answers 0 whatever its length.
std::size_t Value::size() const {
    if (auto p = std::get_if<Array>(&m_data)) return p->size();
    if (auto p = std::get_if<Object>(&m_data)) return p->size();
    return 0;
}

// A member holding Null counts as present, since only Missing means absent.
bool Value::contains(std::string_view key) const {
    return !(*this)[key].isMissing();
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : members())
        out.push_back(k);
    return out;
}

const Value& Value::missingRef() {
    static const Value missing;
    return missing;
}

// Searches in member order, so the cost grows with the size of the object. The reference points
// into this value, and adding or removing members can invalidate it.
const Value& Value::operator[](std::string_view key) const {
    if (auto p = std::get_if<Object>(&m_data)) {
        for (const auto& [k, v] : *p)
            if (k == key) return v;
    }
    return missingRef();
}

const Value& Value::operator[](std::size_t index) const {
    if (auto p = std::get_if<Array>(&m_data)) {
        if (index < p->size()) return (*p)[index];
    }
    return missingRef();
}

Value& Value::set(std::string_view key, Value value) {
    // Storing Missing removes the key, and leaves a value that is not an object untouched.
    if (value.isMissing()) {
        remove(key);
        return *this;
    }
    // Any other content is discarded here when this is not yet an object. A key already present
    // keeps its position and only its value changes.
    auto& members = mutableMembers();
    for (auto& [k, v] : members) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    members.emplace_back(std::string(key), std::move(value));
    return *this;
}

void Value::remove(std::string_view key) {
    if (auto p = std::get_if<Object>(&m_data)) {
        std::erase_if(*p, [&](const auto& member) { return member.first == key; });
    }
}

// Unlike set(), this stores a Missing value as an item, so the array still grows by one.
Value& Value::append(Value value) {
    mutableItems().push_back(std::move(value));
    return *this;
}

Value::Array& Value::mutableItems() {
    if (!std::holds_alternative<Array>(m_data)) m_data = Array{};
    return std::get<Array>(m_data);
}

Value::Object& Value::mutableMembers() {
    if (!std::holds_alternative<Object>(m_data)) m_data = Object{};
    return std::get<Object>(m_data);
}

bool Value::operator==(const Value& other) const {
    // Integer 2 equals Real 2.0, so numbers are compared before the type check that would tell
    // them apart.
    if (isNumber() && other.isNumber()) return doubleValue() == other.doubleValue();
    if (type() != other.type()) return false;
    if (isObject()) {
        // Key order does not make two objects differ.
        if (size() != other.size()) return false;
        // Equal sizes make checking one side enough. The Missing test is needed because an absent
        // key reads as Missing and would otherwise equal a member that holds Missing.
        for (const auto& [k, v] : members())
            if (!(other[k] == v) || other[k].isMissing()) return false;
        return true;
    }
    // Arrays compare item by item in order through this same operator, so [1] equals [1.0].
    return m_data == other.m_data;
}

} // namespace core
