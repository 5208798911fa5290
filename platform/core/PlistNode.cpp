#include "platform/core/PlistNode.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace core {

namespace {

// Deeper trees than this are refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 512;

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
        return plist_new_string(value.string().c_str());
    case Value::Type::Date: {
        double since2001 = value.date().seconds - PlistNode::kReferenceDateOffset;
        double whole = std::floor(since2001);
        if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
            return nullptr;
        auto usec = static_cast<int32_t>(std::llround((since2001 - whole) * 1e6));
        auto sec = static_cast<int32_t>(whole);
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
            plist_dict_set_item(dict.get(), key.c_str(), child);
        }
        return dict.release();
    }
    }
    return nullptr;
}

std::optional<Value> readNode(plist_t node, int depth) {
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
        return Value(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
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
            auto item = readNode(plist_array_get_item(node, i), depth + 1);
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
            plist_dict_next_item(node, iter, &key, &child);
            if (!child) {
                std::free(key);
                break;
            }
            auto item = readNode(child, depth + 1);
            if (!item || !key)
                ok = false;
            else
                members.emplace_back(key, std::move(*item));
            std::free(key);
            if (!ok) break;
        }
        std::free(iter);
        if (!ok) return std::nullopt;
        return Value(std::move(members));
    }
    case PLIST_UID:
    case PLIST_NONE:
        break;
    }
    return std::nullopt;
}

} // namespace

PlistNode& PlistNode::operator=(PlistNode&& other) noexcept {
    if (this != &other) {
        reset();
        m_node = other.release();
    }
    return *this;
}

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
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return PlistNode();
    plist_t node = nullptr;
    auto length = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), length))
        plist_from_bin(bytes.data(), length, &node);
    else
        plist_from_xml(bytes.data(), length, &node);
    return PlistNode(node);
}

std::optional<std::string> PlistNode::toBinary() const {
    if (!m_node) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(m_node, &out, &length);
    if (!out) return std::nullopt;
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

PlistNode PlistNode::fromValue(const Value& value) {
    return PlistNode(buildNode(value, 0));
}

std::optional<Value> PlistNode::toValue(plist_t node) {
    return readNode(node, 0);
}

} // namespace core
