#include "platform/core/KeyedArchive.h"

#include "platform/core/FileUtil.h"
#include "platform/core/PlistNode.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace core {

namespace {

constexpr uint64_t kArchiveVersion = 100000;
constexpr int kMaxDepth = 512;
// Decoding shares nothing: an object referenced twice is copied twice. The budget stops a small
// file of nested shared references from growing into an enormous value.
constexpr std::size_t kMaxDecodedNodes = 2'000'000;

// The elements of a plist array. libplist walks its list for every indexed access, so a large table
// is read once into a vector rather than indexed item by item.
std::vector<plist_t> arrayItems(plist_t array) {
    std::vector<plist_t> items;
    if (!array || plist_get_node_type(array) != PLIST_ARRAY) return items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, iter, &item);
        if (!item) break;
        items.push_back(item);
    }
    free(iter);
    return items;
}

class Encoder {
public:
    Encoder() { m_nodes.emplace_back(plist_new_string("$null")); }

    // The UID of value in the object table; nothing when it cannot be archived.
    std::optional<uint64_t> encode(const Value& value, int depth) {
        if (depth > kMaxDepth) return std::nullopt;
        switch (value.type()) {
        case Value::Type::Missing:
            return 0;
        case Value::Type::String:
            return encodeString(value.string());
        case Value::Type::Bool:
        case Value::Type::Integer:
        case Value::Type::Real:
        case Value::Type::Data:
            return add(PlistNode::fromValue(value).release());
        case Value::Type::Null: {
            PlistNode dict(plist_new_dict());
            plist_dict_set_item(dict.get(), "$class",
                                plist_new_uid(classUid("NSNull", {"NSNull", "NSObject"})));
            return add(dict.release());
        }
        case Value::Type::Date: {
            PlistNode date = PlistNode::fromValue(value);
            if (!date) return std::nullopt;
            PlistNode dict(plist_new_dict());
            plist_dict_set_item(dict.get(), "NS.time",
                                plist_new_real(value.date().seconds - PlistNode::kReferenceDateOffset));
            plist_dict_set_item(dict.get(), "$class",
                                plist_new_uid(classUid("NSDate", {"NSDate", "NSObject"})));
            return add(dict.release());
        }
        case Value::Type::Array: {
            // The collection takes its slot before its elements, as the platform's archiver does.
            uint64_t slot = add(plist_new_string("$null"));
            PlistNode uids(plist_new_array());
            for (const Value& item : value.items()) {
                auto uid = encode(item, depth + 1);
                if (!uid) return std::nullopt;
                plist_array_append_item(uids.get(), plist_new_uid(*uid));
            }
            PlistNode dict(plist_new_dict());
            plist_dict_set_item(dict.get(), "NS.objects", uids.release());
            plist_dict_set_item(
                dict.get(), "$class",
                plist_new_uid(classUid("NSMutableArray", {"NSMutableArray", "NSArray", "NSObject"})));
            m_nodes[slot] = std::move(dict);
            return slot;
        }
        case Value::Type::Object: {
            uint64_t slot = add(plist_new_string("$null"));
            PlistNode keys(plist_new_array());
            PlistNode objects(plist_new_array());
            for (const auto& [key, item] : value.members()) {
                plist_array_append_item(keys.get(), plist_new_uid(encodeString(key)));
                auto uid = encode(item, depth + 1);
                if (!uid) return std::nullopt;
                plist_array_append_item(objects.get(), plist_new_uid(*uid));
            }
            PlistNode dict(plist_new_dict());
            plist_dict_set_item(dict.get(), "NS.keys", keys.release());
            plist_dict_set_item(dict.get(), "NS.objects", objects.release());
            plist_dict_set_item(dict.get(), "$class",
                                plist_new_uid(classUid("NSMutableDictionary",
                                                       {"NSMutableDictionary", "NSDictionary", "NSObject"})));
            m_nodes[slot] = std::move(dict);
            return slot;
        }
        }
        return std::nullopt;
    }

    PlistNode takeObjects() {
        PlistNode objects(plist_new_array());
        for (auto& node : m_nodes)
            plist_array_append_item(objects.get(), node.release());
        m_nodes.clear();
        return objects;
    }

private:
    uint64_t add(plist_t node) {
        m_nodes.emplace_back(node);
        return m_nodes.size() - 1;
    }

    uint64_t encodeString(const std::string& text) {
        auto found = m_strings.find(text);
        if (found != m_strings.end()) return found->second;
        uint64_t uid = add(plist_new_string(text.c_str()));
        m_strings.emplace(text, uid);
        return uid;
    }

    uint64_t classUid(const std::string& name, const std::vector<const char*>& chain) {
        auto found = m_classes.find(name);
        if (found != m_classes.end()) return found->second;
        PlistNode classes(plist_new_array());
        for (const char* c : chain)
            plist_array_append_item(classes.get(), plist_new_string(c));
        PlistNode dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "$classes", classes.release());
        plist_dict_set_item(dict.get(), "$classname", plist_new_string(name.c_str()));
        uint64_t uid = add(dict.release());
        m_classes.emplace(name, uid);
        return uid;
    }

    std::vector<PlistNode> m_nodes;
    std::map<std::string, uint64_t> m_strings;
    std::map<std::string, uint64_t> m_classes;
};

std::optional<uint64_t> uidOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_UID) return std::nullopt;
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

bool isString(plist_t node, const char* text) {
    return node && plist_get_node_type(node) == PLIST_STRING && plist_string_val_compare(node, text) == 0;
}

std::optional<std::string> stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return std::string(text ? text : "", text ? length : 0);
}

class Decoder {
public:
    explicit Decoder(plist_t objects) : m_objects(arrayItems(objects)), m_busy(m_objects.size(), false) {}

    std::optional<Value> decode(uint64_t uid, int depth) {
        if (depth > kMaxDepth || uid >= m_busy.size() || m_busy[uid]) return std::nullopt;
        if (++m_decoded > kMaxDecodedNodes) return std::nullopt;
        plist_t node = m_objects[uid];
        if (!node) return std::nullopt;
        if (uid == 0 && isString(node, "$null")) return Value();
        if (plist_get_node_type(node) != PLIST_DICT) {
            if (plist_get_node_type(node) == PLIST_ARRAY) return std::nullopt;
            return PlistNode::toValue(node);
        }
        m_busy[uid] = true;
        auto value = decodeObject(node, depth);
        m_busy[uid] = false;
        return value;
    }

private:
    std::optional<std::string> className(plist_t object) {
        auto classUid = uidOf(plist_dict_get_item(object, "$class"));
        if (!classUid || *classUid >= m_busy.size()) return std::nullopt;
        plist_t classNode = m_objects[*classUid];
        if (!classNode || plist_get_node_type(classNode) != PLIST_DICT) return std::nullopt;
        return stringOf(plist_dict_get_item(classNode, "$classname"));
    }

    // The elements an "NS.objects" or "NS.keys" array references; a nil element is a broken archive.
    std::optional<Value::Array> decodeList(plist_t list, int depth) {
        if (!list || plist_get_node_type(list) != PLIST_ARRAY) return std::nullopt;
        Value::Array items;
        for (plist_t element : arrayItems(list)) {
            auto uid = uidOf(element);
            if (!uid) return std::nullopt;
            auto item = decode(*uid, depth + 1);
            if (!item || item->isMissing()) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return items;
    }

    std::optional<Value> decodeObject(plist_t object, int depth) {
        auto name = className(object);
        if (!name) return std::nullopt;
        if (*name == "NSArray" || *name == "NSMutableArray" || *name == "NSSet" || *name == "NSMutableSet" ||
            *name == "NSOrderedSet" || *name == "NSMutableOrderedSet") {
            auto items = decodeList(plist_dict_get_item(object, "NS.objects"), depth);
            if (!items) return std::nullopt;
            return Value(std::move(*items));
        }
        if (*name == "NSDictionary" || *name == "NSMutableDictionary") {
            auto keys = decodeList(plist_dict_get_item(object, "NS.keys"), depth);
            auto values = decodeList(plist_dict_get_item(object, "NS.objects"), depth);
            if (!keys || !values || keys->size() != values->size()) return std::nullopt;
            Value::Object members;
            for (std::size_t i = 0; i < keys->size(); ++i) {
                if (!(*keys)[i].isString()) return std::nullopt;
                members.emplace_back((*keys)[i].string(), std::move((*values)[i]));
            }
            return Value(std::move(members));
        }
        if (*name == "NSString" || *name == "NSMutableString") {
            auto text = stringOf(plist_dict_get_item(object, "NS.string"));
            if (!text) return std::nullopt;
            return Value(std::move(*text));
        }
        if (*name == "NSData" || *name == "NSMutableData") {
            plist_t data = plist_dict_get_item(object, "NS.data");
            if (!data || plist_get_node_type(data) != PLIST_DATA) return std::nullopt;
            return PlistNode::toValue(data);
        }
        if (*name == "NSDate") {
            plist_t time = plist_dict_get_item(object, "NS.time");
            if (!time || plist_get_node_type(time) != PLIST_REAL) return std::nullopt;
            double seconds = 0;
            plist_get_real_val(time, &seconds);
            return Value(Value::Date{seconds + PlistNode::kReferenceDateOffset});
        }
        if (*name == "NSNull") return Value(nullptr);
        return std::nullopt;
    }

    std::vector<plist_t> m_objects;
    std::vector<bool> m_busy;
    std::size_t m_decoded = 0;
};

} // namespace

std::optional<std::string> KeyedArchive::archive(const Value& root) {
    if (root.isMissing()) return std::nullopt;
    Encoder encoder;
    auto rootUid = encoder.encode(root, 0);
    if (!rootUid) return std::nullopt;
    PlistNode top(plist_new_dict());
    plist_dict_set_item(top.get(), "root", plist_new_uid(*rootUid));
    PlistNode archive(plist_new_dict());
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(kArchiveVersion));
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$top", top.release());
    plist_dict_set_item(archive.get(), "$objects", encoder.takeObjects().release());
    return archive.toBinary();
}

std::optional<Value> KeyedArchive::unarchive(std::string_view bytes) {
    PlistNode archive = PlistNode::parse(bytes);
    if (!archive || plist_get_node_type(archive.get()) != PLIST_DICT) return std::nullopt;
    if (!isString(plist_dict_get_item(archive.get(), "$archiver"), "NSKeyedArchiver")) return std::nullopt;
    plist_t objects = plist_dict_get_item(archive.get(), "$objects");
    plist_t top = plist_dict_get_item(archive.get(), "$top");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY) return std::nullopt;
    if (!top || plist_get_node_type(top) != PLIST_DICT) return std::nullopt;
    auto rootUid = uidOf(plist_dict_get_item(top, "root"));
    if (!rootUid) return std::nullopt;
    Decoder decoder(objects);
    auto root = decoder.decode(*rootUid, 0);
    if (!root || root->isMissing()) return std::nullopt;
    return root;
}

bool KeyedArchive::archiveToFile(const Value& root, const std::string& path) {
    auto bytes = archive(root);
    if (!bytes) return false;
    return writeFileAtomically(path, *bytes);
}

std::optional<Value> KeyedArchive::unarchiveFile(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    return unarchive(*bytes);
}

} // namespace core
