#include "platform/core/KeyedArchive.h"

#include "platform/core/FileUtil.h"
#include "platform/core/PlistNode.h"
#include "platform/core/PropertyListReader.h"
#include "platform/core/PropertyListWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace core {

namespace {

constexpr std::int64_t kArchiveVersion = 100000;
constexpr int kMaxDepth = 512;
// Decoding shares nothing: an object referenced twice is copied twice. The budget stops a small
// file of nested shared references from growing into an enormous value.
constexpr std::size_t kMaxDecodedNodes = 2'000'000;

using Ref = PropertyListWriter::Ref;

// Lays the archive's object table out straight into a binary property list: each value becomes one or
// more objects of "$objects", which reference each other by UID (their place in the table).
class Encoder {
public:
    Encoder()
        : m_classKey(m_writer.addString("$class")), m_keysKey(m_writer.addString("NS.keys")),
          m_objectsKey(m_writer.addString("NS.objects")) {
        m_table.push_back(m_writer.addString("$null"));
    }

    // The UID of value in the object table; nothing when it cannot be archived.
    std::optional<std::uint64_t> encode(const Value& value, int depth) {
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
            return shared(*m_writer.addValue(value));
        case Value::Type::Null:
            return add(objectOf({}, {}, classUid(m_nullClass, {"NSNull", "NSObject"})));
        case Value::Type::Date: {
            Ref time = m_writer.addReal(value.date().seconds - PlistNode::kReferenceDateOffset);
            return add(objectOf({m_writer.addString("NS.time")}, {time},
                                classUid(m_dateClass, {"NSDate", "NSObject"})));
        }
        case Value::Type::Array: {
            // The collection takes its slot before its elements, as the platform's archiver does.
            std::uint64_t slot = add(0);
            std::vector<Ref> uids;
            uids.reserve(value.items().size());
            for (const Value& item : value.items()) {
                auto uid = encode(item, depth + 1);
                if (!uid) return std::nullopt;
                uids.push_back(m_writer.addUid(*uid));
            }
            m_table[slot] = objectOf({m_objectsKey}, {m_writer.addArray(uids)},
                                     classUid(m_arrayClass, {"NSMutableArray", "NSArray", "NSObject"}));
            return slot;
        }
        case Value::Type::Object: {
            std::uint64_t slot = add(0);
            std::vector<Ref> keys;
            std::vector<Ref> objects;
            keys.reserve(value.members().size());
            objects.reserve(value.members().size());
            for (const auto& [key, item] : value.members()) {
                keys.push_back(m_writer.addUid(encodeString(key)));
                auto uid = encode(item, depth + 1);
                if (!uid) return std::nullopt;
                objects.push_back(m_writer.addUid(*uid));
            }
            m_table[slot] =
                objectOf({m_keysKey, m_objectsKey}, {m_writer.addArray(keys), m_writer.addArray(objects)},
                         classUid(m_dictionaryClass, {"NSMutableDictionary", "NSDictionary", "NSObject"}));
            return slot;
        }
        }
        return std::nullopt;
    }

    std::string finish(std::uint64_t rootUid) {
        std::array<Ref, 1> topKeys{m_writer.addString("root")};
        std::array<Ref, 1> topValues{m_writer.addUid(rootUid)};
        Ref top = m_writer.addDictionary(topKeys, topValues);
        Ref objects = m_writer.addArray(m_table);
        std::array<Ref, 4> keys{m_writer.addString("$version"), m_writer.addString("$archiver"),
                                m_writer.addString("$top"), m_writer.addString("$objects")};
        std::array<Ref, 4> values{m_writer.addInteger(kArchiveVersion), m_writer.addString("NSKeyedArchiver"),
                                  top, objects};
        Ref archive = m_writer.addDictionary(keys, values);
        return m_writer.finish(archive);
    }

private:
    std::uint64_t add(Ref object) {
        m_table.push_back(object);
        return m_table.size() - 1;
    }

    // A dictionary of the given keys and values, then "$class".
    Ref objectOf(std::initializer_list<Ref> keys, std::initializer_list<Ref> values, std::uint64_t classUid) {
        std::array<Ref, 3> keyRefs{};
        std::array<Ref, 3> valueRefs{};
        std::copy(keys.begin(), keys.end(), keyRefs.begin());
        std::copy(values.begin(), values.end(), valueRefs.begin());
        keyRefs[keys.size()] = m_classKey;
        valueRefs[keys.size()] = m_writer.addUid(classUid);
        return m_writer.addDictionary(std::span(keyRefs.data(), keys.size() + 1),
                                      std::span(valueRefs.data(), keys.size() + 1));
    }

    // Equal texts, numbers and data take one place in the table, as the platform's archiver shares equal
    // immutable objects; the writer already shares their encodings, so its reference finds the UID.
    std::uint64_t shared(Ref ref) {
        if (ref < m_sharedUids.size() && m_sharedUids[ref] != 0) return m_sharedUids[ref];
        std::uint64_t uid = add(ref);
        if (ref >= m_sharedUids.size())
            m_sharedUids.resize(std::max<std::size_t>(ref + 1, 2 * m_sharedUids.size()), 0);
        m_sharedUids[ref] = uid;
        return uid;
    }

    std::uint64_t encodeString(const std::string& text) { return shared(m_writer.addString(text)); }

    // The class object, laid out the first time an object of the class is archived; chain starts with
    // the class's own name.
    std::uint64_t classUid(std::optional<std::uint64_t>& known, std::initializer_list<const char*> chain) {
        if (known) return *known;
        std::vector<Ref> classes;
        for (const char* c : chain)
            classes.push_back(m_writer.addString(c));
        std::array<Ref, 2> keys{m_writer.addString("$classes"), m_writer.addString("$classname")};
        std::array<Ref, 2> values{m_writer.addArray(classes), m_writer.addString(*chain.begin())};
        known = add(m_writer.addDictionary(keys, values));
        return *known;
    }

    PropertyListWriter m_writer;
    std::vector<Ref> m_table;
    // UIDs of shared objects by the writer's reference; 0 for none yet.
    std::vector<std::uint64_t> m_sharedUids;
    const Ref m_classKey;
    const Ref m_keysKey;
    const Ref m_objectsKey;
    std::optional<std::uint64_t> m_arrayClass;
    std::optional<std::uint64_t> m_dictionaryClass;
    std::optional<std::uint64_t> m_dateClass;
    std::optional<std::uint64_t> m_nullClass;
};

class Decoder {
public:
    Decoder(PropertyListReader& reader, std::vector<Ref> objects)
        : m_reader(reader), m_objects(std::move(objects)), m_busy(m_objects.size(), false),
          m_decodedOnce(m_objects.size(), false), m_classes(m_objects.size(), ClassKind::Unknown) {}

    // Keys a dictionary of the archive named twice; the last value was kept.
    std::size_t duplicateKeys() const { return m_duplicateKeys; }

    std::optional<Value> decode(std::uint64_t uid, int depth) {
        if (depth == 0) m_root = uid;
        if (m_refused || depth > kMaxDepth || uid >= m_busy.size() || m_busy[uid]) return std::nullopt;
        if (++m_decoded > kMaxDecodedNodes) return std::nullopt;
        Ref object = m_objects[uid];
        auto kind = m_reader.kind(object);
        if (!kind) return std::nullopt;
        if (uid == 0 && kind == PropertyListReader::Kind::String && m_reader.string(object) == "$null")
            return Value();
        if (kind == PropertyListReader::Kind::Array) return std::nullopt;
        if (kind != PropertyListReader::Kind::Dictionary) return m_reader.value(object);
        if (m_decodedOnce[uid] && m_sizes.empty()) {
            // An object met a second time: the archive shares it, and shared collections nested in each
            // other can read out as an enormous value. The whole archive is measured once, so that such
            // a file is refused in one walk instead of after millions of copies.
            m_sizes.assign(m_objects.size(), 0);
            if (!sizeOf(m_root, 0)) m_refused = true;
            if (m_refused) return std::nullopt;
        }
        m_decodedOnce[uid] = true;
        m_busy[uid] = true;
        auto value = decodeObject(object, depth);
        m_busy[uid] = false;
        return value;
    }

private:
    static constexpr std::uint64_t kMeasuring = ~std::uint64_t{0};

    // How many values uid reads out as, memoised; nothing past the budget or for a loop.
    std::optional<std::uint64_t> sizeOf(std::uint64_t uid, int depth) {
        if (depth > kMaxDepth || uid >= m_objects.size() || m_sizes[uid] == kMeasuring) return std::nullopt;
        if (m_sizes[uid] != 0) return m_sizes[uid];
        std::uint64_t total = 1;
        Ref object = m_objects[uid];
        if (m_reader.kind(object) == PropertyListReader::Kind::Dictionary) {
            ClassKind kind = classOf(object);
            std::vector<std::optional<Ref>> lists;
            if (kind == ClassKind::List || kind == ClassKind::Dictionary)
                lists.push_back(m_reader.member(object, "NS.objects"));
            if (kind == ClassKind::Dictionary) lists.push_back(m_reader.member(object, "NS.keys"));
            m_sizes[uid] = kMeasuring;
            for (const auto& list : lists) {
                auto elements = list ? m_reader.arrayItems(*list) : std::nullopt;
                for (Ref element : elements.value_or(std::vector<Ref>{})) {
                    auto child = m_reader.uid(element);
                    auto size = child ? sizeOf(*child, depth + 1) : std::optional<std::uint64_t>(1);
                    if (size) total += *size;
                    if (!size || total > kMaxDecodedNodes) {
                        m_sizes[uid] = 0;
                        return std::nullopt;
                    }
                }
            }
        }
        m_sizes[uid] = total;
        return total;
    }

    // What the classes the archive names are to this reader; worked out once per class object.
    enum class ClassKind : unsigned char { Unknown, List, Dictionary, String, Data, Date, Null, Other };

    static ClassKind kindOfClass(std::string_view name) {
        if (name == "NSArray" || name == "NSMutableArray" || name == "NSSet" || name == "NSMutableSet" ||
            name == "NSOrderedSet" || name == "NSMutableOrderedSet")
            return ClassKind::List;
        if (name == "NSDictionary" || name == "NSMutableDictionary") return ClassKind::Dictionary;
        if (name == "NSString" || name == "NSMutableString") return ClassKind::String;
        if (name == "NSData" || name == "NSMutableData") return ClassKind::Data;
        if (name == "NSDate") return ClassKind::Date;
        if (name == "NSNull") return ClassKind::Null;
        return ClassKind::Other;
    }

    ClassKind classOf(Ref object) {
        auto classRef = m_reader.member(object, "$class");
        auto classUid = classRef ? m_reader.uid(*classRef) : std::nullopt;
        if (!classUid || *classUid >= m_objects.size()) return ClassKind::Other;
        ClassKind& known = m_classes[*classUid];
        if (known != ClassKind::Unknown) return known;
        known = ClassKind::Other;
        Ref classObject = m_objects[*classUid];
        if (m_reader.kind(classObject) != PropertyListReader::Kind::Dictionary) return known;
        auto nameRef = m_reader.member(classObject, "$classname");
        if (!nameRef || m_reader.kind(*nameRef) != PropertyListReader::Kind::String) return known;
        if (auto name = m_reader.string(*nameRef)) known = kindOfClass(*name);
        return known;
    }

    // The elements an "NS.objects" array references; a nil element is a broken archive.
    std::optional<Value::Array> decodeList(std::optional<Ref> list, int depth) {
        auto elements = list ? m_reader.arrayItems(*list) : std::nullopt;
        if (!elements) return std::nullopt;
        Value::Array items;
        items.reserve(elements->size());
        for (Ref element : *elements) {
            auto uid = m_reader.uid(element);
            if (!uid) return std::nullopt;
            auto item = decode(*uid, depth + 1);
            if (!item || item->isMissing()) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return items;
    }

    // The texts an "NS.keys" array references. Keys are nearly always plain texts of the table, read
    // straight; anything else is decoded and must come out as a text.
    std::optional<std::vector<std::string>> decodeKeys(std::optional<Ref> list, int depth) {
        auto elements = list ? m_reader.arrayItems(*list) : std::nullopt;
        if (!elements) return std::nullopt;
        std::vector<std::string> keys;
        keys.reserve(elements->size());
        for (Ref element : *elements) {
            auto uid = m_reader.uid(element);
            if (!uid || *uid >= m_objects.size()) return std::nullopt;
            if (*uid != 0 && m_reader.kind(m_objects[*uid]) == PropertyListReader::Kind::String) {
                auto text = m_reader.string(m_objects[*uid]);
                if (!text) return std::nullopt;
                keys.push_back(std::move(*text));
                continue;
            }
            auto key = decode(*uid, depth + 1);
            if (!key || !key->isString()) return std::nullopt;
            keys.push_back(key->string());
        }
        return keys;
    }

    std::optional<Value> decodeObject(Ref object, int depth) {
        switch (classOf(object)) {
        case ClassKind::List: {
            auto items = decodeList(m_reader.member(object, "NS.objects"), depth);
            if (!items) return std::nullopt;
            return Value(std::move(*items));
        }
        case ClassKind::Dictionary: {
            auto keys = decodeKeys(m_reader.member(object, "NS.keys"), depth);
            if (!keys) return std::nullopt;
            auto values = decodeList(m_reader.member(object, "NS.objects"), depth);
            if (!values || keys->size() != values->size()) return std::nullopt;
            Value::Object members;
            members.reserve(keys->size());
            for (std::size_t i = 0; i < keys->size(); ++i)
                members.emplace_back(std::move((*keys)[i]), std::move((*values)[i]));
            m_duplicateKeys += PropertyListReader::mergeDuplicateKeys(members);
            return Value(std::move(members));
        }
        case ClassKind::String: {
            auto text = m_reader.member(object, "NS.string");
            if (!text || m_reader.kind(*text) != PropertyListReader::Kind::String) return std::nullopt;
            return m_reader.value(*text);
        }
        case ClassKind::Data: {
            auto data = m_reader.member(object, "NS.data");
            if (!data || m_reader.kind(*data) != PropertyListReader::Kind::Data) return std::nullopt;
            return m_reader.value(*data);
        }
        case ClassKind::Date: {
            auto time = m_reader.member(object, "NS.time");
            auto seconds = time ? m_reader.real(*time) : std::nullopt;
            if (!seconds) return std::nullopt;
            return Value(m_reader.date(*seconds));
        }
        case ClassKind::Null:
            return Value(nullptr);
        case ClassKind::Unknown:
        case ClassKind::Other:
            break;
        }
        return std::nullopt;
    }

    PropertyListReader& m_reader;
    std::vector<Ref> m_objects;
    std::vector<bool> m_busy;
    std::vector<bool> m_decodedOnce;
    // Filled only once the archive turns out to share an object.
    std::vector<std::uint64_t> m_sizes;
    std::uint64_t m_root = 0;
    bool m_refused = false;
    std::vector<ClassKind> m_classes;
    std::size_t m_decoded = 0;
    std::size_t m_duplicateKeys = 0;
};

std::optional<Value> unarchiveCounting(std::string_view bytes, PropertyListReader::Repairs& repairs) {
    auto reader = PropertyListReader::open(bytes);
    if (!reader || reader->kind(reader->top()) != PropertyListReader::Kind::Dictionary) return std::nullopt;
    const Ref archive = reader->top();
    auto archiver = reader->member(archive, "$archiver");
    if (!archiver || reader->kind(*archiver) != PropertyListReader::Kind::String ||
        reader->string(*archiver) != "NSKeyedArchiver")
        return std::nullopt;
    auto objectsRef = reader->member(archive, "$objects");
    auto objects = objectsRef ? reader->arrayItems(*objectsRef) : std::nullopt;
    auto top = reader->member(archive, "$top");
    if (!objects || !top || reader->kind(*top) != PropertyListReader::Kind::Dictionary) return std::nullopt;
    auto rootRef = reader->member(*top, "root");
    auto rootUid = rootRef ? reader->uid(*rootRef) : std::nullopt;
    if (!rootUid) return std::nullopt;
    Decoder decoder(*reader, std::move(*objects));
    auto root = decoder.decode(*rootUid, 0);
    repairs = reader->repairs();
    repairs.duplicateKeys += decoder.duplicateKeys();
    if (!root || root->isMissing()) return std::nullopt;
    return root;
}

} // namespace

std::optional<std::string> KeyedArchive::archive(const Value& root) {
    if (root.isMissing()) return std::nullopt;
    Encoder encoder;
    auto rootUid = encoder.encode(root, 0);
    if (!rootUid) return std::nullopt;
    return encoder.finish(*rootUid);
}

std::optional<Value> KeyedArchive::unarchive(std::string_view bytes) {
    PropertyListReader::Repairs repairs;
    return unarchiveCounting(bytes, repairs);
}

bool KeyedArchive::archiveToFile(const Value& root, const std::string& path, Durability durability) {
    auto bytes = archive(root);
    if (!bytes) return false;
    return writeFileAtomically(path, *bytes, 0644, durability);
}

std::optional<Value> KeyedArchive::unarchiveFile(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    PropertyListReader::Repairs repairs;
    auto root = unarchiveCounting(*bytes, repairs);
    if (root) PropertyListReader::logRepairs(repairs, path);
    return root;
}

} // namespace core
