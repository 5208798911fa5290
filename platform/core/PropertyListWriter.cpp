#include "platform/core/PropertyListWriter.h"

#include "platform/core/PlistNode.h"
#include "platform/core/PropertyListReader.h"

#include <algorithm>
#include <bit>

namespace core {

namespace {

constexpr int kMaxDepth = 512;

// Object markers of the binary format (high nibble), with the low nibble holding a size or a count.
constexpr unsigned char kFalse = 0x08;
constexpr unsigned char kTrue = 0x09;
constexpr unsigned char kInteger = 0x10;
constexpr unsigned char kReal = 0x23; // 8-byte double
constexpr unsigned char kDate = 0x33;
constexpr unsigned char kData = 0x40;
constexpr unsigned char kAsciiString = 0x50;
constexpr unsigned char kUtf16String = 0x60;
constexpr unsigned char kUid = 0x80;
constexpr unsigned char kArray = 0xA0;
constexpr unsigned char kDictionary = 0xD0;

// The fewest of 1, 2, 4 or 8 bytes that hold value.
unsigned bytesFor(std::uint64_t value) {
    if (value <= 0xFF) return 1;
    if (value <= 0xFFFF) return 2;
    if (value <= 0xFFFFFFFF) return 4;
    return 8;
}

void appendBigEndian(std::string& out, std::uint64_t value, unsigned size) {
    char bytes[8];
    for (unsigned i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(value >> (8 * (size - 1 - i)) & 0xFF);
    out.append(bytes, size);
}

// Negative numbers always take 8 bytes, which the format reads as signed.
void appendInteger(std::string& out, std::int64_t value) {
    unsigned size = value < 0 ? 8 : bytesFor(static_cast<std::uint64_t>(value));
    out += static_cast<char>(kInteger | std::countr_zero(size));
    appendBigEndian(out, static_cast<std::uint64_t>(value), size);
}

// A marker with its count: in the low nibble when below 15, else as an integer object after it.
void appendMarker(std::string& out, unsigned char marker, std::uint64_t count) {
    if (count < 15) {
        out += static_cast<char>(marker | count);
        return;
    }
    out += static_cast<char>(marker | 0x0F);
    appendInteger(out, static_cast<std::int64_t>(count));
}

void appendDouble(std::string& out, unsigned char marker, double value) {
    out += static_cast<char>(marker);
    appendBigEndian(out, std::bit_cast<std::uint64_t>(value), 8);
}

} // namespace

std::size_t PropertyListWriter::SpanHash::operator()(const Span& span) const {
    return std::hash<std::string_view>{}(std::string_view(*bytes).substr(span.begin, span.size));
}

bool PropertyListWriter::SpanEqual::operator()(const Span& a, const Span& b) const {
    std::string_view all(*bytes);
    return a.size == b.size && all.substr(a.begin, a.size) == all.substr(b.begin, b.size);
}

PropertyListWriter::Ref PropertyListWriter::commitScalar(std::uint64_t begin) {
    Span span{begin, m_scalars.size() - begin};
    auto found = m_shared.find(span);
    if (found != m_shared.end()) {
        m_scalars.resize(begin);
        return found->second;
    }
    m_objects.push_back(Object{begin, static_cast<std::uint32_t>(span.size), 0, false});
    Ref ref = m_objects.size() - 1;
    m_shared.emplace(span, ref);
    return ref;
}

PropertyListWriter::Ref PropertyListWriter::addContainer(unsigned char marker, std::span<const Ref> refs,
                                                         std::span<const Ref> more) {
    Object object{m_refs.size(), 0, marker, true};
    m_refs.insert(m_refs.end(), refs.begin(), refs.end());
    m_refs.insert(m_refs.end(), more.begin(), more.end());
    object.size = static_cast<std::uint32_t>(m_refs.size() - object.begin);
    m_objects.push_back(object);
    return m_objects.size() - 1;
}

PropertyListWriter::Ref PropertyListWriter::addBool(bool value) {
    std::uint64_t begin = m_scalars.size();
    m_scalars += static_cast<char>(value ? kTrue : kFalse);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addInteger(std::int64_t value) {
    std::uint64_t begin = m_scalars.size();
    appendInteger(m_scalars, value);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addReal(double value) {
    std::uint64_t begin = m_scalars.size();
    appendDouble(m_scalars, kReal, value);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addDate(double sinceReferenceDate) {
    std::uint64_t begin = m_scalars.size();
    appendDouble(m_scalars, kDate, sinceReferenceDate);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addData(const Value::Bytes& bytes) {
    std::uint64_t begin = m_scalars.size();
    appendMarker(m_scalars, kData, bytes.size());
    m_scalars.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addString(std::string_view text) {
    std::uint64_t begin = m_scalars.size();
    bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        appendMarker(m_scalars, kAsciiString, text.size());
        m_scalars += text;
    } else {
        // Anything else is stored as UTF-16, as the platform does.
        appendMarker(m_scalars, kUtf16String, PropertyListReader::utf16Length(text));
        PropertyListReader::appendUtf16(m_scalars, text);
    }
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addUid(std::uint64_t uid) {
    // UIDs are small and dense: a table by value shares them faster than the hash of encoded bytes.
    constexpr Ref kNone = ~Ref{0};
    if (uid < m_uidRefs.size() && m_uidRefs[uid] != kNone) return m_uidRefs[uid];
    std::uint64_t begin = m_scalars.size();
    unsigned size = bytesFor(uid);
    m_scalars += static_cast<char>(kUid | (size - 1));
    appendBigEndian(m_scalars, uid, size);
    m_objects.push_back(Object{begin, size + 1, 0, false});
    Ref ref = m_objects.size() - 1;
    if (uid < (std::uint64_t{1} << 24)) {
        if (uid >= m_uidRefs.size())
            m_uidRefs.resize(std::max<std::size_t>(uid + 1, 2 * m_uidRefs.size()), kNone);
        m_uidRefs[uid] = ref;
    }
    return ref;
}

PropertyListWriter::Ref PropertyListWriter::addArray(std::span<const Ref> items) {
    return addContainer(kArray, items, {});
}

PropertyListWriter::Ref PropertyListWriter::addDictionary(std::span<const Ref> keys,
                                                          std::span<const Ref> values) {
    return addContainer(kDictionary, keys, values);
}

std::optional<PropertyListWriter::Ref> PropertyListWriter::addValue(const Value& value) {
    return addValue(value, 0);
}

std::optional<PropertyListWriter::Ref> PropertyListWriter::addValue(const Value& value, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    switch (value.type()) {
    case Value::Type::Missing:
    case Value::Type::Null:
        return std::nullopt;
    case Value::Type::Bool:
        return addBool(value.boolValue());
    case Value::Type::Integer:
        return addInteger(value.integerValue());
    case Value::Type::Real:
        return addReal(value.doubleValue());
    case Value::Type::String:
        return addString(value.string());
    case Value::Type::Date:
        return addDate(value.date().seconds - PlistNode::kReferenceDateOffset);
    case Value::Type::Data:
        return addData(value.data());
    case Value::Type::Array: {
        std::vector<Ref> items;
        items.reserve(value.items().size());
        for (const Value& item : value.items()) {
            auto ref = addValue(item, depth + 1);
            if (!ref) return std::nullopt;
            items.push_back(*ref);
        }
        return addArray(items);
    }
    case Value::Type::Object: {
        std::vector<Ref> keys;
        std::vector<Ref> values;
        keys.reserve(value.members().size());
        values.reserve(value.members().size());
        for (const auto& [key, item] : value.members()) {
            keys.push_back(addString(key));
            auto ref = addValue(item, depth + 1);
            if (!ref) return std::nullopt;
            values.push_back(*ref);
        }
        return addDictionary(keys, values);
    }
    }
    return std::nullopt;
}

std::string PropertyListWriter::finish(Ref top) const {
    const unsigned refSize = bytesFor(m_objects.empty() ? 0 : m_objects.size() - 1);
    std::string out = "bplist00";
    out.reserve(8 + m_scalars.size() + m_refs.size() * refSize + m_objects.size() * 10 + 32);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(m_objects.size());
    for (const Object& object : m_objects) {
        offsets.push_back(out.size());
        if (!object.container) {
            out.append(m_scalars, object.begin, object.size);
            continue;
        }
        appendMarker(out, object.marker, object.marker == kDictionary ? object.size / 2 : object.size);
        for (std::size_t i = object.begin; i < object.begin + object.size; ++i)
            appendBigEndian(out, m_refs[i], refSize);
    }
    const std::uint64_t tableOffset = out.size();
    const unsigned offsetSize = bytesFor(tableOffset);
    for (std::uint64_t offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    out.append(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    appendBigEndian(out, m_objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

} // namespace core
