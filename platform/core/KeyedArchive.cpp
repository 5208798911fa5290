#include "platform/core/KeyedArchive.h"

#include "platform/core/FileUtil.h"
#include "platform/core/LargeBuffer.h"
#include "platform/core/PlistNode.h"
#include "platform/core/PropertyListReader.h"
#include "platform/core/PropertyListWriter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace core {

namespace {

constexpr std::int64_t kArchiveVersion = 100000;
constexpr int kMaxDepth = 512;
// Decoding shares nothing: an object referenced twice is copied twice. The budget stops a small
// file of nested shared references from growing into an enormous value.
constexpr std::size_t kMaxDecodedNodes = 2'000'000;
// The elements of a list after the first whose new scalars foretell those of the rest.
constexpr std::size_t kSampledElements = 8;

using Ref = PropertyListWriter::Ref;

// Lays the archive's object table out straight into a binary property list: each value becomes one or
// more objects of "$objects", which reference each other by UID (their place in the table).
class Encoder {
public:
    Encoder()
        : m_work(BufferKeep<Buffers>::take()), m_classKey(m_writer.addString("$class")),
          m_keysKey(m_writer.addString("NS.keys")), m_objectsKey(m_writer.addString("NS.objects")) {
        m_work.table.push_back(m_writer.addString("$null"));
    }
    ~Encoder() {
        bool released = emptyForNextJob(m_work.table);
        released |= emptyForNextJob(m_work.sharedUids);
        BufferKeep<Buffers>::giveBack(std::move(m_work));
        if (released) returnFreedPages();
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Sizes the writer for the archive of copies values like sample: at most the objects, references
    // and bytes they can take, counted before any is laid out. Room never written costs no memory.
    void reserveFor(const Value& sample, std::size_t copies = 1) {
        Room room;
        measure(sample, 0, room);
        constexpr Room kBase{64, 64, 1024, 16};
        m_writer.reserve(kBase.objects + copies * room.objects, kBase.refs + copies * room.refs,
                         kBase.bytes + copies * room.bytes);
        m_work.table.reserve(kBase.table + copies * room.table);
    }

    // The UID of a list whose count elements are made one at a time by element, each one ahead of its
    // turn. Each is kept until the next one is archived, which is compared with it, and then released.
    std::optional<std::uint64_t> encodeList(std::size_t count,
                                            const std::function<Value(std::size_t)>& element) {
        std::uint64_t slot = add(0);
        Scratch uids(m_scratch);
        Value previous;
        Value current = count > 0 ? element(0) : Value();
        if (count > 0) reserveFor(current, count);
        std::size_t sharedAfterFirst = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Value next = i + 1 < count ? element(i + 1) : Value();
            prefetchTexts(next);
            // What the dictionaries before the previous one left in m_lastMembers is gone with them.
            m_generation = i + 1;
            auto uid = encode(current, 1);
            if (!uid) return std::nullopt;
            uids.push(m_writer.addUid(*uid));
            previous = std::move(current);
            current = std::move(next);
            // The texts and numbers new to each of the first records after the first (which brings the
            // keys) tell how many the list brings in all: the table of shared ones is sized once.
            if (i == 0) sharedAfterFirst = m_writer.sharedScalars();
            if (i == kSampledElements && count > 2 * kSampledElements) {
                const std::size_t perElement =
                    (m_writer.sharedScalars() - sharedAfterFirst + kSampledElements - 1) / kSampledElements;
                m_writer.reserveShared(m_writer.sharedScalars() + perElement * (count - i - 1));
            }
        }
        m_work.table[slot] = objectOf({m_objectsKey}, {m_writer.addArray(uids.refs())},
                                      classUid(m_arrayClass, {"NSMutableArray", "NSArray", "NSObject"}));
        return slot;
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
            Scratch uids(m_scratch);
            for (const Value& item : value.items()) {
                auto uid = encode(item, depth + 1);
                if (!uid) return std::nullopt;
                uids.push(m_writer.addUid(*uid));
            }
            m_work.table[slot] = objectOf({m_objectsKey}, {m_writer.addArray(uids.refs())},
                                          classUid(m_arrayClass, {"NSMutableArray", "NSArray", "NSObject"}));
            return slot;
        }
        case Value::Type::Object: {
            std::uint64_t slot = add(0);
            const Value::Object& members = value.members();
            Scratch keys(m_scratch);
            Scratch objects(m_moreScratch);
            for (std::size_t i = 0; i < members.size(); ++i) {
                keys.push(m_writer.addUid(encodeKey(members[i].first, i)));
                auto uid = encodeMember(members[i].second, i, depth + 1);
                if (!uid) return std::nullopt;
                objects.push(m_writer.addUid(*uid));
            }
            m_work.table[slot] =
                objectOf({m_keysKey, m_objectsKey},
                         {m_writer.addArray(keys.refs()), m_writer.addArray(objects.refs())},
                         classUid(m_dictionaryClass, {"NSMutableDictionary", "NSDictionary", "NSObject"}));
            return slot;
        }
        }
        return std::nullopt;
    }

    // The archive's bytes, valid while the encoder lives.
    std::string_view finish(std::uint64_t rootUid) {
        std::array<Ref, 1> topKeys{m_writer.addString("root")};
        std::array<Ref, 1> topValues{m_writer.addUid(rootUid)};
        Ref top = m_writer.addDictionary(topKeys, topValues);
        Ref objects = m_writer.addArray(m_work.table);
        std::array<Ref, 4> keys{m_writer.addString("$version"), m_writer.addString("$archiver"),
                                m_writer.addString("$top"), m_writer.addString("$objects")};
        std::array<Ref, 4> values{m_writer.addInteger(kArchiveVersion), m_writer.addString("NSKeyedArchiver"),
                                  top, objects};
        Ref archive = m_writer.addDictionary(keys, values);
        return m_writer.layOut(archive);
    }

private:
    struct Room {
        std::size_t objects = 0;
        std::size_t refs = 0;
        std::size_t bytes = 0;
        std::size_t table = 0;
    };

    // A UID is one object of at most 9 bytes; a text takes two bytes a character at most, and a marker.
    static void measure(const Value& value, int depth, Room& room) {
        constexpr std::size_t kUid = 9;
        constexpr std::size_t kMarker = 10;
        if (depth > kMaxDepth) return;
        room.table += 1;
        switch (value.type()) {
        case Value::Type::Array:
            // The object's dictionary (its elements and its class), the array of UIDs.
            room.objects += 3 + value.size();
            room.refs += 4 + value.size();
            room.bytes += (1 + value.size()) * kUid;
            for (const Value& item : value.items())
                measure(item, depth + 1, room);
            break;
        case Value::Type::Object:
            // The object's dictionary (keys, objects and class), two arrays of UIDs, the keys' texts.
            room.objects += 4 + 3 * value.size();
            room.refs += 6 + 2 * value.size();
            room.bytes += (1 + 2 * value.size()) * kUid;
            for (const auto& [key, item] : value.members()) {
                room.bytes += 2 * key.size() + kMarker;
                measure(item, depth + 1, room);
            }
            break;
        case Value::Type::String:
            room.objects += 1;
            room.bytes += 2 * value.string().size() + kMarker;
            break;
        case Value::Type::Data:
            room.objects += 1;
            room.bytes += value.data().size() + kMarker;
            break;
        default:
            // Numbers, and the dictionaries of dates and nulls.
            room.objects += 3;
            room.refs += 4;
            room.bytes += 2 * kMarker;
            break;
        }
    }

    // References gathered for one collection at the end of a vector shared by all levels: a nested
    // collection adds its own after them and takes them away again before this one adds its next.
    class Scratch {
    public:
        explicit Scratch(std::vector<Ref>& refs) : m_refs(refs), m_begin(refs.size()) {}
        ~Scratch() { m_refs.resize(m_begin); }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        void push(Ref ref) { m_refs.push_back(ref); }
        std::span<const Ref> refs() const { return std::span<const Ref>(m_refs).subspan(m_begin); }

    private:
        std::vector<Ref>& m_refs;
        std::size_t m_begin;
    };

    // The texts of a record yet to come, asked of memory while the one before it is archived: a long
    // list's new texts are each looked up at a place of their own in a table far larger than the caches.
    void prefetchTexts(const Value& record) const {
        if (!record.isObject()) return;
        for (const auto& [key, item] : record.members())
            if (item.isString()) m_writer.prefetchString(item.string());
    }

    // A dictionary's key at place: the key at the same place of the dictionary archived before, when
    // equal, gives its UID without a look-up.
    std::uint64_t encodeKey(const std::string& key, std::size_t place) {
        if (place >= m_lastMembers.size()) m_lastMembers.resize(place + 1);
        Member& last = m_lastMembers[place];
        if (!last.key || !alive(last.keyGeneration) || *last.key != key) last.keyUid = encodeString(key);
        // This key from now on: the one compared with may go with its value tree.
        last.key = &key;
        last.keyGeneration = m_generation;
        return last.keyUid;
    }

    // Whether what m_lastMembers took during that generation is still there to compare with: the
    // elements of a list archived one at a time live for their own generation and the next.
    bool alive(std::uint64_t generation) const { return generation + 1 >= m_generation; }

    // A dictionary's member at place: a text or number equal to the value at the same place of the
    // dictionary archived before takes its UID without a look-up. The records of a list name the same keys
    // in the same order and repeat most of their values; what they share is shared all the same.
    std::optional<std::uint64_t> encodeMember(const Value& item, std::size_t place, int depth) {
        if (place < m_lastMembers.size()) {
            Member& last = m_lastMembers[place];
            if (last.value && alive(last.valueGeneration) && sameScalar(*last.value, item)) {
                last.value = &item;
                last.valueGeneration = m_generation;
                return last.valueUid;
            }
        }
        auto uid = encode(item, depth);
        if (!uid) return std::nullopt;
        // A nested dictionary may have taken the places meanwhile: a place then remembers what the
        // nested one held, which is as true (an equal text or number has that UID), only less useful.
        const bool scalar = item.isString() || item.isBool() || item.type() == Value::Type::Integer ||
                            item.type() == Value::Type::Real;
        Member& last = m_lastMembers[place];
        last.value = scalar ? &item : nullptr;
        last.valueUid = *uid;
        last.valueGeneration = m_generation;
        return uid;
    }

    // Whether two values are stored as the same object: texts and numbers of one kind, equal to the bit.
    static bool sameScalar(const Value& a, const Value& b) {
        if (a.type() != b.type()) return false;
        switch (a.type()) {
        case Value::Type::String:
            return a.string() == b.string();
        case Value::Type::Integer:
            return a.integerValue() == b.integerValue();
        case Value::Type::Real:
            return std::bit_cast<std::uint64_t>(a.doubleValue()) ==
                   std::bit_cast<std::uint64_t>(b.doubleValue());
        case Value::Type::Bool:
            return a.boolValue() == b.boolValue();
        default:
            return false;
        }
    }

    std::uint64_t add(Ref object) {
        m_work.table.push_back(object);
        return m_work.table.size() - 1;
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
        std::vector<std::uint64_t, LargeBufferAllocator<std::uint64_t>>& uids = m_work.sharedUids;
        if (ref < uids.size() && uids[ref] != 0) return uids[ref];
        std::uint64_t uid = add(ref);
        // References only rise: the table grows ahead of them, not one place at a time.
        if (ref >= uids.size()) uids.resize(std::max<std::size_t>(ref + 1, 2 * uids.size()), 0);
        uids[ref] = uid;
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

    // A member of the dictionary archived last, by place: its key and value (a text or number, else
    // nothing), their UIDs, and the generation of the value tree they lie in.
    struct Member {
        const std::string* key = nullptr;
        std::uint64_t keyUid = 0;
        std::uint64_t keyGeneration = 0;
        const Value* value = nullptr;
        std::uint64_t valueUid = 0;
        std::uint64_t valueGeneration = 0;
    };

    // The arrays that grow with the archive, kept from one encoder to the next while they are small, as
    // the writer keeps its own.
    struct Buffers {
        std::vector<Ref, LargeBufferAllocator<Ref>> table;
        // UIDs of shared objects by the writer's reference; 0 for none yet.
        std::vector<std::uint64_t, LargeBufferAllocator<std::uint64_t>> sharedUids;
    };

    PropertyListWriter m_writer;
    Buffers m_work;
    std::vector<Ref> m_scratch;
    std::vector<Ref> m_moreScratch;
    std::vector<Member> m_lastMembers;
    // 0 while one whole value tree is archived; the element's place plus one while a list is archived
    // element by element.
    std::uint64_t m_generation = 0;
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
    Decoder(PropertyListReader& reader, PropertyListReader::Refs objects)
        : m_reader(reader), m_objects(objects), m_work(BufferKeep<Buffers>::take()) {
        m_work.busy.assign(m_objects.size(), false);
        m_work.decodedOnce.assign(m_objects.size(), false);
        m_work.classes.assign(m_objects.size(), ClassKind::Unknown);
        m_work.sizes.clear();
        m_work.memberOfKey.clear();
    }
    ~Decoder() {
        bool released = emptyForNextJob(m_work.busy);
        released |= emptyForNextJob(m_work.decodedOnce);
        released |= emptyForNextJob(m_work.sizes);
        released |= emptyForNextJob(m_work.classes);
        released |= emptyForNextJob(m_work.memberOfKey);
        BufferKeep<Buffers>::giveBack(std::move(m_work));
        if (released) returnFreedPages();
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Keys a dictionary of the archive named twice; the last value was kept.
    std::size_t duplicateKeys() const { return m_duplicateKeys; }

    std::optional<Value> decode(std::uint64_t uid, int depth) {
        if (depth == 0) m_root = uid;
        if (m_refused || depth > kMaxDepth || uid >= m_work.busy.size() || m_work.busy[uid])
            return std::nullopt;
        if (++m_decoded > kMaxDecodedNodes) return std::nullopt;
        Ref object = m_objects[uid];
        // Most objects are texts and numbers, read at once; the first is nil ("$null").
        if (uid != 0)
            if (auto scalar = m_reader.scalarValue(object)) return scalar;
        auto kind = m_reader.kind(object);
        if (!kind) return std::nullopt;
        if (uid == 0 && kind == PropertyListReader::Kind::String && m_reader.string(object) == "$null")
            return Value();
        if (kind == PropertyListReader::Kind::Array) return std::nullopt;
        if (kind != PropertyListReader::Kind::Dictionary) return m_reader.value(object);
        if (m_work.decodedOnce[uid] && m_work.sizes.empty()) {
            // An object met a second time: the archive shares it, and shared collections nested in each
            // other can read out as an enormous value. The whole archive is measured once, so that such
            // a file is refused in one walk instead of after millions of copies.
            m_work.sizes.assign(m_objects.size(), 0);
            if (!sizeOf(m_root, 0)) m_refused = true;
            if (m_refused) return std::nullopt;
        }
        m_work.decodedOnce[uid] = true;
        m_work.busy[uid] = true;
        auto value = decodeObject(object, depth);
        m_work.busy[uid] = false;
        return value;
    }

    // The elements of the list at uid, the root, handed to each in order as they are read: the same
    // elements, refused for the same faults, as decode() reads into an array.
    bool decodeEach(std::uint64_t uid, const std::function<void(Value&&)>& each) {
        m_root = uid;
        if (uid >= m_work.busy.size()) return false;
        ++m_decoded;
        Ref object = m_objects[uid];
        if (m_reader.kind(object) != PropertyListReader::Kind::Dictionary) return false;
        auto parts = partsOf(object);
        if (!parts || classOf(*parts) != ClassKind::List) return false;
        auto elements = parts->objects ? m_reader.arrayItems(*parts->objects) : std::nullopt;
        if (!elements) return false;
        m_work.decodedOnce[uid] = true;
        m_work.busy[uid] = true;
        for (std::uint64_t i = 0; i < elements->size(); ++i) {
            auto item = decodeElement((*elements)[i], 0);
            if (!item) return false;
            each(std::move(*item));
        }
        m_work.busy[uid] = false;
        return true;
    }

private:
    static constexpr std::uint64_t kMeasuring = ~std::uint64_t{0};

    // The members of an archived object this reader looks at, found in one pass over its keys; of a
    // key named twice the last counts.
    struct Parts {
        std::optional<Ref> classRef;
        std::optional<Ref> keys;
        std::optional<Ref> objects;
        std::optional<Ref> string;
        std::optional<Ref> data;
        std::optional<Ref> time;
    };
    // The keys those members go by. A key of the file is worked out once (thousands of objects share
    // the same few): the place of its member in this table plus one, or kOtherKey.
    using Member = std::optional<Ref> Parts::*;
    static constexpr std::pair<std::string_view, Member> kMembers[] = {
        {"$class", &Parts::classRef},  {"NS.keys", &Parts::keys}, {"NS.objects", &Parts::objects},
        {"NS.string", &Parts::string}, {"NS.data", &Parts::data}, {"NS.time", &Parts::time}};
    static constexpr unsigned char kUnknownKey = 0;
    static constexpr unsigned char kOtherKey = 0xFF;

    unsigned char memberOf(Ref key) {
        if (m_work.memberOfKey.empty()) m_work.memberOfKey.assign(m_reader.count(), kUnknownKey);
        if (key < m_work.memberOfKey.size() && m_work.memberOfKey[key] != kUnknownKey)
            return m_work.memberOfKey[key];
        unsigned char member = kOtherKey;
        for (std::size_t i = 0; i < std::size(kMembers); ++i)
            if (m_reader.textEquals(key, kMembers[i].first)) {
                member = static_cast<unsigned char>(i + 1);
                break;
            }
        if (key < m_work.memberOfKey.size()) m_work.memberOfKey[key] = member;
        return member;
    }

    std::optional<Parts> partsOf(Ref object) {
        auto entries = m_reader.dictionaryEntries(object);
        if (!entries) return std::nullopt;
        Parts parts;
        for (std::uint64_t i = 0; i < entries->keys.size(); ++i)
            if (const unsigned char member = memberOf(entries->keys[i]); member != kOtherKey)
                parts.*kMembers[member - 1].second = entries->values[i];
        return parts;
    }

    // How many values uid reads out as, memoised; nothing past the budget or for a loop.
    std::optional<std::uint64_t> sizeOf(std::uint64_t uid, int depth) {
        if (depth > kMaxDepth || uid >= m_objects.size() || m_work.sizes[uid] == kMeasuring)
            return std::nullopt;
        if (m_work.sizes[uid] != 0) return m_work.sizes[uid];
        std::uint64_t total = 1;
        Ref object = m_objects[uid];
        if (auto parts = partsOf(object)) {
            ClassKind kind = classOf(*parts);
            std::array<std::optional<Ref>, 2> lists;
            if (kind == ClassKind::List || kind == ClassKind::Dictionary) lists[0] = parts->objects;
            if (kind == ClassKind::Dictionary) lists[1] = parts->keys;
            m_work.sizes[uid] = kMeasuring;
            for (const auto& list : lists) {
                auto elements = list ? m_reader.arrayItems(*list) : std::nullopt;
                for (std::uint64_t i = 0; elements && i < elements->size(); ++i) {
                    auto child = m_reader.uid((*elements)[i]);
                    auto size = child ? sizeOf(*child, depth + 1) : std::optional<std::uint64_t>(1);
                    if (size) total += *size;
                    if (!size || total > kMaxDecodedNodes) {
                        m_work.sizes[uid] = 0;
                        return std::nullopt;
                    }
                }
            }
        }
        m_work.sizes[uid] = total;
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

    ClassKind classOf(const Parts& parts) {
        auto classUid = parts.classRef ? m_reader.uid(*parts.classRef) : std::nullopt;
        if (!classUid || *classUid >= m_objects.size()) return ClassKind::Other;
        ClassKind& known = m_work.classes[*classUid];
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
        for (std::uint64_t i = 0; i < elements->size(); ++i) {
            auto item = decodeElement((*elements)[i], depth);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return items;
    }

    std::optional<Value> decodeElement(Ref element, int depth) {
        auto uid = m_reader.uid(element);
        if (!uid) return std::nullopt;
        auto item = decode(*uid, depth + 1);
        if (!item || item->isMissing()) return std::nullopt;
        return item;
    }

    // The text of the key at uid. Keys are nearly always plain texts of the table, read straight (and
    // kept: the records of a list name the same few keys thousands of times); anything else is decoded
    // and must come out as a text.
    std::optional<std::string> decodeKey(Ref element, int depth) {
        auto uid = m_reader.uid(element);
        if (!uid || *uid >= m_objects.size()) return std::nullopt;
        KnownKey& known = m_knownKeys[*uid % m_knownKeys.size()];
        if (known.text && known.uid == *uid) return *known.text;
        if (*uid != 0 && m_reader.kind(m_objects[*uid]) == PropertyListReader::Kind::String) {
            // A text that had to be mended is read again each time, so that each use counts as mended.
            const std::size_t mended = m_reader.repairs().texts;
            auto text = m_reader.string(m_objects[*uid]);
            if (text && m_reader.repairs().texts == mended) {
                known.uid = *uid;
                known.text = *text;
            }
            return text;
        }
        auto key = decode(*uid, depth + 1);
        if (!key || !key->isString()) return std::nullopt;
        return key->string();
    }

    std::optional<Value> decodeObject(Ref object, int depth) {
        auto parts = partsOf(object);
        if (!parts) return std::nullopt;
        switch (classOf(*parts)) {
        case ClassKind::List: {
            auto items = decodeList(parts->objects, depth);
            if (!items) return std::nullopt;
            return Value(std::move(*items));
        }
        case ClassKind::Dictionary: {
            // All keys first, then all values, each key's value going straight beside it.
            auto keys = parts->keys ? m_reader.arrayItems(*parts->keys) : std::nullopt;
            if (!keys) return std::nullopt;
            Value::Object members(keys->size());
            for (std::uint64_t i = 0; i < keys->size(); ++i) {
                auto key = decodeKey((*keys)[i], depth);
                if (!key) return std::nullopt;
                members[i].first = std::move(*key);
            }
            auto values = parts->objects ? m_reader.arrayItems(*parts->objects) : std::nullopt;
            if (!values || values->size() != members.size()) return std::nullopt;
            for (std::uint64_t i = 0; i < values->size(); ++i) {
                auto item = decodeElement((*values)[i], depth);
                if (!item) return std::nullopt;
                members[i].second = std::move(*item);
            }
            m_duplicateKeys += PropertyListReader::mergeDuplicateKeys(members);
            return Value(std::move(members));
        }
        case ClassKind::String: {
            if (!parts->string || m_reader.kind(*parts->string) != PropertyListReader::Kind::String)
                return std::nullopt;
            return m_reader.value(*parts->string);
        }
        case ClassKind::Data: {
            if (!parts->data || m_reader.kind(*parts->data) != PropertyListReader::Kind::Data)
                return std::nullopt;
            return m_reader.value(*parts->data);
        }
        case ClassKind::Date: {
            auto seconds = parts->time ? m_reader.real(*parts->time) : std::nullopt;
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

    // The arrays as long as the file's objects, kept from one reading to the next while they are small
    // (BufferKeep).
    struct Buffers {
        std::vector<bool> busy;
        std::vector<bool> decodedOnce;
        // Filled only once the archive turns out to share an object.
        std::vector<std::uint64_t> sizes;
        std::vector<ClassKind> classes;
        // By reference of the file: what a key names.
        std::vector<unsigned char> memberOfKey;
    };

    PropertyListReader& m_reader;
    PropertyListReader::Refs m_objects;
    Buffers m_work;
    std::uint64_t m_root = 0;
    bool m_refused = false;
    // Keys' texts once read, by UID, a few places shared: memory stays the same whatever the file.
    struct KnownKey {
        std::uint64_t uid = 0;
        std::optional<std::string> text;
    };
    std::array<KnownKey, 64> m_knownKeys;
    std::size_t m_decoded = 0;
    std::size_t m_duplicateKeys = 0;
};

// A keyed archive opened: its reader, its table of objects and the UID of its root.
struct Opened {
    PropertyListReader reader;
    PropertyListReader::Refs objects;
    std::uint64_t root;
};

std::optional<Opened> openArchive(std::string_view bytes) {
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
    return Opened{std::move(*reader), *objects, *rootUid};
}

std::optional<Value> unarchiveCounting(std::string_view bytes, PropertyListReader::Repairs& repairs) {
    auto opened = openArchive(bytes);
    if (!opened) return std::nullopt;
    Decoder decoder(opened->reader, opened->objects);
    auto root = decoder.decode(opened->root, 0);
    repairs = opened->reader.repairs();
    repairs.duplicateKeys += decoder.duplicateKeys();
    if (!root || root->isMissing()) return std::nullopt;
    return root;
}

bool unarchiveListCounting(std::string_view bytes, const std::function<void(Value&&)>& each,
                           PropertyListReader::Repairs& repairs) {
    auto opened = openArchive(bytes);
    if (!opened) return false;
    Decoder decoder(opened->reader, opened->objects);
    const bool read = decoder.decodeEach(opened->root, each);
    repairs = opened->reader.repairs();
    repairs.duplicateKeys += decoder.duplicateKeys();
    return read;
}

// A file read into a buffer kept from one read to the next while it is small (BufferKeep): a short list
// read again and again is not copied each time into fresh memory, which the system first fills with
// zeros; a long one's buffer goes back to the system.
class KeptRead {
public:
    KeptRead() : m_work(BufferKeep<Buffers>::take()) {}
    ~KeptRead() {
        bool released = m_work.bytes.releaseIfLarge();
        released |= emptyForNextJob(m_work.grown);
        BufferKeep<Buffers>::giveBack(std::move(m_work));
        if (released) returnFreedPages();
    }
    KeptRead(const KeptRead&) = delete;
    KeptRead& operator=(const KeptRead&) = delete;

    // The whole content of the regular file at path, valid until the next read or the end of this
    // reader; nothing when the file is missing or cannot be read, and then unreadable, if given, says
    // whether a file was there that could not be read.
    std::optional<std::string_view> read(const std::string& path, bool* unreadable) {
        ReadableFile file(path);
        if (!file.isOpen()) {
            if (unreadable) *unreadable = file.isReadError();
            return std::nullopt;
        }
        const std::size_t size = file.size();
        // One byte more than the file's size, to tell a file that grew meanwhile.
        char* bytes = m_work.bytes.room(size + 1);
        const long filled = file.readFully(bytes, size + 1);
        if (filled < 0) {
            if (unreadable) *unreadable = true;
            return std::nullopt;
        }
        if (static_cast<std::size_t>(filled) <= size)
            return std::string_view(bytes, static_cast<std::size_t>(filled));
        // It grew while it was read: read again as a whole, to its end.
        auto whole = readFile(path);
        if (!whole.read()) {
            if (unreadable) *unreadable = whole.isReadError();
            return std::nullopt;
        }
        m_work.grown = std::move(whole.bytes);
        return std::string_view(m_work.grown);
    }

private:
    struct Buffers {
        ScratchBytes bytes;
        std::string grown;
    };
    Buffers m_work;
};

// The archive's bytes handed to use while the encoder that laid them out lives, so that a file is written
// from the encoder's own buffer without a copy. False when the value cannot be archived, else what use
// answers.
bool archived(const Value& root, const std::function<bool(std::string_view)>& use) {
    if (root.isMissing()) return false;
    Encoder encoder;
    encoder.reserveFor(root);
    auto rootUid = encoder.encode(root, 0);
    return rootUid && use(encoder.finish(*rootUid));
}

bool archivedList(std::size_t count, const std::function<Value(std::size_t)>& element,
                  const std::function<bool(std::string_view)>& use) {
    Encoder encoder;
    auto rootUid = encoder.encodeList(count, element);
    return rootUid && use(encoder.finish(*rootUid));
}

} // namespace

std::optional<std::string> KeyedArchive::archive(const Value& root) {
    std::optional<std::string> bytes;
    archived(root, [&bytes](std::string_view laidOut) {
        bytes.emplace(laidOut);
        return true;
    });
    return bytes;
}

std::optional<std::string> KeyedArchive::archiveList(std::size_t count,
                                                     const std::function<Value(std::size_t)>& element) {
    std::optional<std::string> bytes;
    archivedList(count, element, [&bytes](std::string_view laidOut) {
        bytes.emplace(laidOut);
        return true;
    });
    return bytes;
}

bool KeyedArchive::archiveListToFile(std::size_t count, const std::function<Value(std::size_t)>& element,
                                     const std::string& path, Durability durability) {
    return archivedList(count, element, [&](std::string_view bytes) {
        return writeFileAtomically(path, bytes, 0644, durability);
    });
}

bool KeyedArchive::unarchiveList(std::string_view bytes, const std::function<void(Value&&)>& each) {
    PropertyListReader::Repairs repairs;
    return unarchiveListCounting(bytes, each, repairs);
}

bool KeyedArchive::unarchiveListFile(const std::string& path, const std::function<void(Value&&)>& each,
                                     bool* unreadable) {
    if (unreadable) *unreadable = false;
    KeptRead file;
    auto bytes = file.read(path, unreadable);
    if (!bytes) return false;
    PropertyListReader::Repairs repairs;
    const bool read = unarchiveListCounting(*bytes, each, repairs);
    if (read) PropertyListReader::logRepairs(repairs, path);
    return read;
}

std::optional<Value> KeyedArchive::unarchive(std::string_view bytes) {
    PropertyListReader::Repairs repairs;
    return unarchiveCounting(bytes, repairs);
}

bool KeyedArchive::archiveToFile(const Value& root, const std::string& path, Durability durability) {
    return archived(
        root, [&](std::string_view bytes) { return writeFileAtomically(path, bytes, 0644, durability); });
}

std::optional<Value> KeyedArchive::unarchiveFile(const std::string& path, bool* unreadable) {
    if (unreadable) *unreadable = false;
    KeptRead file;
    auto bytes = file.read(path, unreadable);
    if (!bytes) return std::nullopt;
    PropertyListReader::Repairs repairs;
    auto root = unarchiveCounting(*bytes, repairs);
    if (root) PropertyListReader::logRepairs(repairs, path);
    return root;
}

} // namespace core
