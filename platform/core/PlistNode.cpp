/*
 * Converts between Value trees and property lists in binary or XML form, with libplist doing the
 * encoding and PlistNode holding the library's tree. Writing goes from fromValue through buildNode
 * to toBinary or toXml; reading goes from parse to toValue, which runs readNode. Both recursions
 * refuse the whole tree when one part is too deep or has no counterpart on the other side. Binary
 * input is scanned for keys the library cannot handle before it is parsed, and repairs made to
 * texts and keys while reading are counted for the caller.
 */
#include "platform/core/PlistNode.h"

#include "platform/core/PropertyListReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace core {

namespace {

// Deeper trees than this are refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 512;

// libplist writes texts as they are; an invalid UTF-8 sequence would make a file that does not read back.
std::string validText(const std::string& text) {
    std::string valid = text;
    PropertyListReader::makeValidUtf8(valid);
    return valid;
}

// Answers a new node that the caller owns, or nullptr when the value cannot be written. A nullptr
// from any child fails its container too, so one Null deep inside an array or object refuses the
// whole tree instead of being dropped silently.
plist_t buildNode(const Value& value, int depth) {
    if (depth > kMaxDepth) return nullptr;
    switch (value.type()) {
    case Value::Type::Missing:
    case Value::Type::Null:
        return nullptr;
    case Value::Type::Bool:
        return plist_new_bool(value.boolValue() ? 1 : 0);
    case Value::Type::Integer:
        // Negative numbers travel as their two's complement; the binary format keeps 64-bit integers
        // signed and the reader below turns them back.
        return plist_new_uint(static_cast<uint64_t>(value.integerValue()));
    case Value::Type::Real:
        return plist_new_real(value.doubleValue());
    case Value::Type::String:
        return plist_new_string(validText(value.string()).c_str());
    case Value::Type::Date: {
        double since2001 = value.date().seconds - PlistNode::kReferenceDateOffset;
        // Rounding down keeps the microseconds from being negative for dates before the reference:
        // -0.25 becomes second -1 and 750000 microseconds.
        double whole = std::floor(since2001);
        // Tested before the cast, since converting a double outside the range of int32_t is
        // undefined.
        if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
            return nullptr;
        auto usec = static_cast<int32_t>(std::llround((since2001 - whole) * 1e6));
        auto sec = static_cast<int32_t>(whole);
        // Rounding can reach a full second: a fraction of 0.9999997 gives 1000000 microseconds,
        // which is carried into sec.
        if (usec >= 1000000) {
            usec -= 1000000;
            if (sec == std::numeric_limits<int32_t>::max()) return nullptr;
            ++sec;
        }
        return plist_new_date(sec, usec);
    }
    case Value::Type::Data: {
        const Value::Bytes& bytes = value.data();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::Array: {
        // Held in a PlistNode so that an early return frees the array with the children already
        // appended; release hands it to the caller at the end. The object case below works the
        // same way.
        PlistNode array(plist_new_array());
        for (const Value& item : value.items()) {
            plist_t child = buildNode(item, depth + 1);
            if (!child) return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case Value::Type::Object: {
        PlistNode dict(plist_new_dict());
        for (const auto& [key, item] : value.members()) {
            plist_t child = buildNode(item, depth + 1);
            if (!child) return nullptr;
            plist_dict_set_item(dict.get(), validText(key).c_str(), child);
        }
        return dict.release();
    }
    }
    return nullptr;
}

// Big-endian unsigned integer of size bytes at offset; nothing when it does not fit in bytes.
std::optional<uint64_t> readBigEndian(std::string_view bytes, uint64_t offset, unsigned size) {
    // The room left is found by subtraction, as offset + size could wrap around for an offset
    // taken from a damaged file.
    if (size == 0 || size > 8 || offset > bytes.size() || bytes.size() - offset < size) return std::nullopt;
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The element count of the object whose marker is at offset, and where its contents start.
std::optional<std::pair<uint64_t, uint64_t>> objectCount(std::string_view bytes, uint64_t offset) {
    auto marker = readBigEndian(bytes, offset, 1);
    if (!marker) return std::nullopt;
    // The low four bits hold a short count, and 15 means that an integer object with the count
    // follows. Marker 0x53 gives 3 with the contents at offset + 1; the bytes 5F 10 14 give 20
    // with the contents at offset + 3.
    uint64_t count = *marker & 0x0F;
    uint64_t start = offset + 1;
    if (count == 0x0F) {
        auto intMarker = readBigEndian(bytes, start, 1);
        if (!intMarker || (*intMarker & 0xF0) != 0x10) return std::nullopt;
        unsigned size = 1u << (*intMarker & 0x0F);
        auto longCount = readBigEndian(bytes, start + 1, size);
        if (!longCount) return std::nullopt;
        count = *longCount;
        start += 1 + size;
    }
    return std::make_pair(count, start);
}

// Whether a binary property list has a dictionary key with a NUL character in it. The library cannot
// hand such a key out (it stops the process on an assertion), so a file holding one is refused whole
// as damaged. Anything malformed is left to the library, which refuses it on its own.
bool binaryKeyHoldsNul(std::string_view bytes) {
    constexpr uint64_t kTrailer = 32;
    if (bytes.size() < 8 + kTrailer) return false;
    const uint64_t trailer = bytes.size() - kTrailer;
    // The trailer gives the width of a table entry, the width of an object reference, the number
    // of objects and the position of the offset table.
    auto offsetSize = readBigEndian(bytes, trailer + 6, 1);
    auto refSize = readBigEndian(bytes, trailer + 7, 1);
    auto objects = readBigEndian(bytes, trailer + 8, 8);
    auto table = readBigEndian(bytes, trailer + 24, 8);
    // Each object takes at least one byte, so a larger number is damage; the test also bounds the
    // loop over the objects below.
    if (!offsetSize || !refSize || !objects || !table || *objects > bytes.size()) return false;
    if (*offsetSize == 0 || *refSize == 0) return false;
    auto objectOffset = [&](uint64_t index) -> std::optional<uint64_t> {
        if (index >= *objects) return std::nullopt;
        return readBigEndian(bytes, *table + index * *offsetSize, static_cast<unsigned>(*offsetSize));
    };
    auto keyHoldsNul = [&](uint64_t offset) {
        auto marker = readBigEndian(bytes, offset, 1);
        auto counted = objectCount(bytes, offset);
        if (!marker || !counted) return false;
        auto [count, start] = *counted;
        // Only the two string kinds can hold a NUL character: 5 has units of one byte, 6 UTF-16
        // units of two. In the latter a single zero byte is normal, so whole units are compared.
        unsigned unit = (*marker >> 4) == 0x5 ? 1 : (*marker >> 4) == 0x6 ? 2 : 0;
        // Dividing the room left avoids an overflow in count * unit. Once this has passed, every
        // read in the loop below is within bytes, so its result can be used unchecked.
        if (unit == 0 || start > bytes.size() || (bytes.size() - start) / unit < count) return false;
        for (uint64_t i = 0; i < count; ++i)
            if (*readBigEndian(bytes, start + i * unit, unit) == 0) return true;
        return false;
    };
    // Walks the offset table instead of following references from the top object, so there is no
    // recursion and references that form a cycle do no harm. Dictionaries that nothing refers to
    // are looked at as well.
    for (uint64_t index = 0; index < *objects; ++index) {
        auto offset = objectOffset(index);
        if (!offset) return false;
        auto marker = readBigEndian(bytes, *offset, 1);
        if (!marker || (*marker >> 4) != 0xD) continue;
        auto counted = objectCount(bytes, *offset);
        if (!counted) continue;
        auto [count, start] = *counted;
        if (start > bytes.size() || (bytes.size() - start) / *refSize < count) continue;
        // A dictionary lists all its key references first and the value references after them, so
        // the first count entries are the keys.
        for (uint64_t k = 0; k < count; ++k) {
            auto ref = readBigEndian(bytes, start + k * *refSize, static_cast<unsigned>(*refSize));
            auto keyOffset = ref ? objectOffset(*ref) : std::nullopt;
            if (keyOffset && keyHoldsNul(*keyOffset)) return true;
        }
    }
    return false;
}

// Only reads node, which stays with its owner. Nothing comes back when any part of the tree cannot
// be read, and repairs may by then have counted some of the texts before it.
std::optional<Value> readNode(plist_t node, int depth, PropertyListReader::Repairs& repairs) {
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Undoes the cast in buildNode: -1 is written as 2^64 - 1 and becomes -1 again here.
        return Value(static_cast<long long>(static_cast<int64_t>(u)));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        std::string string(text ? text : "", text ? length : 0);
        if (PropertyListReader::makeValidUtf8(string)) ++repairs.texts;
        return Value(std::move(string));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Matches the split made in buildNode: second -1 with 750000 microseconds is -0.25 seconds
        // from the reference date.
        return Value(Value::Date{static_cast<double>(sec) + usec / 1e6 + PlistNode::kReferenceDateOffset});
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const uint8_t*>(bytes);
        return Value(Value::Bytes(begin, begin + (bytes ? length : 0)));
    }
    case PLIST_ARRAY: {
        Value::Array items;
        uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = readNode(plist_array_get_item(node, i), depth + 1, repairs);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    case PLIST_DICT: {
        Value::Object members;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = true;
        while (iter) {
            char* key = nullptr;
            plist_t child = nullptr;
            // The key is a copy that has to be freed on every path, while the child still belongs
            // to the dictionary and must not be. A missing child marks the end.
            plist_dict_next_item(node, iter, &key, &child);
            if (!child) {
                std::free(key);
                break;
            }
            auto item = readNode(child, depth + 1, repairs);
            if (!item || !key) {
                ok = false;
            } else {
                std::string name(key);
                if (PropertyListReader::makeValidUtf8(name)) ++repairs.texts;
                members.emplace_back(std::move(name), std::move(*item));
            }
            std::free(key);
            // Leaves the loop instead of returning, so that the iterator is freed below first.
            if (!ok) break;
        }
        std::free(iter);
        if (!ok) return std::nullopt;
        // Runs once all members are collected and their names repaired, so it compares the names
        // as the caller will see them.
        repairs.duplicateKeys += PropertyListReader::mergeDuplicateKeys(members);
        return Value(std::move(members));
    }
    // These have no counterpart in Value and refuse the whole tree.
    case PLIST_UID:
    case PLIST_NONE:
        break;
    }
    return std::nullopt;
}

} // namespace

PlistNode& PlistNode::operator=(PlistNode&& other) noexcept {
    // Without this test, assigning a node to itself would free its tree.
    if (this != &other) {
        reset();
        m_node = other.release();
    }
    return *this;
}

// The caller now has to free the tree, or give it to a container that will.
plist_t PlistNode::release() {
    plist_t node = m_node;
    m_node = nullptr;
    return node;
}

void PlistNode::reset() {
    if (m_node) plist_free(m_node);
    m_node = nullptr;
}

PlistNode PlistNode::parse(std::string_view bytes) {
    // The library takes lengths of 32 bits; a larger size would be cut short by the cast below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return PlistNode();
    plist_t node = nullptr;
    auto length = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), length)) {
        // Has to come before plist_from_bin, as the library would stop the process on such a key.
        if (binaryKeyHoldsNul(bytes)) return PlistNode();
        plist_from_bin(bytes.data(), length, &node);
    } else
        plist_from_xml(bytes.data(), length, &node);
    // node is still null when the library refused the bytes, so the caller gets an empty
    // PlistNode.
    return PlistNode(node);
}

std::optional<std::string> PlistNode::toBinary() const {
    if (!m_node) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(m_node, &out, &length);
    if (!out) return std::nullopt;
    // Copied so that the library's buffer can go back through the library's own function; toXml
    // does the same.
    std::string bytes(out, length);
    plist_to_bin_free(out);
    return bytes;
}

std::optional<std::string> PlistNode::toXml() const {
    if (!m_node) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(m_node, &out, &length);
    if (!out) return std::nullopt;
    std::string text(out, length);
    plist_to_xml_free(out);
    return text;
}

// The result is empty when buildNode refused the value, and toBinary and toXml then answer
// nothing.
PlistNode PlistNode::fromValue(const Value& value) {
    return PlistNode(buildNode(value, 0));
}

std::optional<Value> PlistNode::toValue(plist_t node, PropertyListReader::Repairs* repairs) {
    PropertyListReader::Repairs ignored;
    // A caller that does not ask for the repairs still gets them made; only the counts are
    // dropped.
    return readNode(node, 0, repairs ? *repairs : ignored);
}

} // namespace core
