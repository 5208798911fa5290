#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// The one dynamic value of the application: what a server reply, a property list or a keyed archive
// holds. Reading never fails: a missing key, a wrong type or an index out of range gives a missing value,
// so a screen survives a reply of the wrong shape.
class Value {
public:
    enum class Type { Missing, Null, Bool, Integer, Real, String, Array, Object, Date, Data };

    using Array = std::vector<Value>;
    // Objects keep their keys in insertion order, so a printed reply reads as the server sent it.
    using Object = std::vector<std::pair<std::string, Value>>;
    using Bytes = std::vector<std::uint8_t>;

    // A point in time, seconds since 1970-01-01 UTC.
    struct Date {
        double seconds = 0;
        bool operator==(const Date&) const = default;
    };

    Value() = default; // missing
    Value(std::nullptr_t) : m_data(NullTag{}) {}
    Value(bool b) : m_data(b) {}
    Value(int i) : m_data(static_cast<std::int64_t>(i)) {}
    Value(long i) : m_data(static_cast<std::int64_t>(i)) {}
    Value(long long i) : m_data(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : m_data(static_cast<std::int64_t>(i)) {}
    Value(double d) : m_data(d) {}
    Value(const char* s) : m_data(std::string(s ? s : "")) {}
    Value(std::string s) : m_data(std::move(s)) {}
    Value(std::string_view s) : m_data(std::string(s)) {}
    Value(Array a) : m_data(std::move(a)) {}
    Value(Object o) : m_data(std::move(o)) {}
    Value(Date d) : m_data(d) {}
    Value(Bytes b) : m_data(std::move(b)) {}

    static Value missing() { return Value(); }
    static Value null() { return Value(nullptr); }
    static Value array() { return Value(Array{}); }
    static Value object() { return Value(Object{}); }

    // A server reply: a JSON object or array. Anything else (a bare scalar, bad JSON, empty text)
    // is no reply and gives nothing.
    static std::optional<Value> parseReply(std::string_view json);
    // Any JSON text, scalars included; nothing on a syntax error or when arrays and objects nest deeper
    // than kMaxJsonDepth (a hostile reply must not exhaust the stack of whoever walks the value).
    static std::optional<Value> parseJson(std::string_view json);
    static constexpr int kMaxJsonDepth = 512;
    // Whether the arrays and objects of a JSON text nest at most maxDepth deep; strings are skipped
    // with their escapes. A cheap look before handing the text to a parser.
    static bool jsonNestsWithin(std::string_view json, int maxDepth = kMaxJsonDepth);
    std::string toJson() const;

    Type type() const;
    bool isMissing() const { return type() == Type::Missing; }
    bool isNull() const { return type() == Type::Null; }
    // Missing or null: nothing usable is there.
    bool isNothing() const { return isMissing() || isNull(); }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }

    // The "%@" form: a string as it is, an integer in decimal, an integral real without ".0", other
    // reals in their shortest round-trip form, a bool "1"/"0", null "<null>", missing "(null)";
    // arrays and objects in the platform's description form.
    std::string text() const;
    // The same text appended to a line being built: a long list's description runs to megabytes.
    void appendText(std::string& out) const;
    // Leading white space skipped, optional sign, leading digits, else 0 ("7abc" is 7). Numbers
    // truncate; missing and null give 0.
    std::int64_t integerValue() const;
    int intValue() const { return static_cast<int>(integerValue()); }
    double doubleValue() const;
    // A bool as it is; numbers non-zero; texts as the platform reads them ("YES", "true", "1"...).
    bool boolValue() const;

    // Direct access to the typed contents; an empty one when the type differs.
    const std::string& string() const;
    const Array& items() const;
    const Object& members() const;
    Date date() const;
    const Bytes& data() const;

    // Element count of an array or an object, else 0.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    bool contains(std::string_view key) const;
    std::vector<std::string> keys() const;

    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const {
        return index < 0 ? missingRef() : (*this)[static_cast<std::size_t>(index)];
    }
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }

    // Building values: set turns a non-object into an empty object first, append a non-array into
    // an empty array. Setting a missing value removes the key.
    Value& set(std::string_view key, Value value);
    void remove(std::string_view key);
    Value& append(Value value);
    Array& mutableItems();
    Object& mutableMembers();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value& missingRef();

private:
    struct MissingTag {
        bool operator==(const MissingTag&) const = default;
    };
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<MissingTag, NullTag, bool, std::int64_t, double, std::string, Array, Object, Date, Bytes>
        m_data;
};

// Integer reading of a text by the rules of Value::integerValue.
std::int64_t leadingInteger(std::string_view text);
double leadingDouble(std::string_view text);

} // namespace core
