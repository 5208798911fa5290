#include "platform/core/PropertyListWriter.h"

#include "platform/core/PlistNode.h"
#include "platform/core/PropertyListReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace core {

namespace {

constexpr int kMaxDepth = 512;
// The places a table of shared scalars starts with.
constexpr std::size_t kFirstSharedSlots = 64;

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

// Writes the size low bytes of value, most significant first, at out; answers the end.
char* putBigEndian(char* out, std::uint64_t value, unsigned size) {
    for (unsigned i = size; i-- > 0; value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
    return out + size;
}

template <class Out> void appendBigEndian(Out& out, std::uint64_t value, unsigned size) {
    char bytes[8];
    putBigEndian(bytes, value, size);
    out.append(bytes, size);
}

// The bytes of a marker with its count (see appendMarker).
unsigned markerSize(std::uint64_t count) {
    return count < 15 ? 1 : 2 + bytesFor(count);
}

char* putMarker(char* out, unsigned char marker, std::uint64_t count) {
    if (count < 15) {
        *out = static_cast<char>(marker | count);
        return out + 1;
    }
    const unsigned size = bytesFor(count);
    out[0] = static_cast<char>(marker | 0x0F);
    out[1] = static_cast<char>(kInteger | std::countr_zero(size));
    return putBigEndian(out + 2, count, size);
}

// A hash of the encoded bytes of a scalar, eight bytes at a time; mixed well enough that the low bits
// alone place the entries of the table of shared scalars.
std::uint64_t hashBytes(std::string_view bytes) {
    constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15;
    std::uint64_t hash = bytes.size() * kFactor;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * kFactor;
        hash ^= hash >> 32;
    }
    if (i < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, bytes.size() - i);
        hash = (hash ^ word) * kFactor;
    }
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9;
    return hash ^ hash >> 32;
}

// The hash a text is shared by: that of its UTF-8 form, so that it is known before the text is encoded,
// set apart from the hashes of other scalars' encodings. Texts whose encodings are equal have equal
// UTF-8 forms once mended, which is what is hashed for a text that had to be.
std::uint64_t hashText(std::string_view text) {
    constexpr std::uint64_t kTextSalt = 0x5851F42D4C957F2D;
    return hashBytes(text) ^ kTextSalt;
}

// Negative numbers always take 8 bytes, which the format reads as signed.
template <class Out> void appendInteger(Out& out, std::int64_t value) {
    unsigned size = value < 0 ? 8 : bytesFor(static_cast<std::uint64_t>(value));
    out += static_cast<char>(kInteger | std::countr_zero(size));
    appendBigEndian(out, static_cast<std::uint64_t>(value), size);
}

// A marker with its count: in the low nibble when below 15, else as an integer object after it.
template <class Out> void appendMarker(Out& out, unsigned char marker, std::uint64_t count) {
    if (count < 15) {
        out += static_cast<char>(marker | count);
        return;
    }
    out += static_cast<char>(marker | 0x0F);
    appendInteger(out, static_cast<std::int64_t>(count));
}

template <class Out> void appendDouble(Out& out, unsigned char marker, double value) {
    out += static_cast<char>(marker);
    appendBigEndian(out, std::bit_cast<std::uint64_t>(value), 8);
}

} // namespace

PropertyListWriter::Ref PropertyListWriter::commitScalar(std::uint64_t begin) {
    return commitScalar(begin, hashBytes(std::string_view(m_work.scalars).substr(begin)));
}

PropertyListWriter::Ref PropertyListWriter::commitScalar(std::uint64_t begin, std::uint64_t hash) {
    const std::string_view bytes = std::string_view(m_work.scalars).substr(begin);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // Kept at most half full, so that a look-up meets few other entries.
    if (2 * (m_sharedCount + 1) > m_work.shared.size()) growShared(2 * m_work.shared.size());
    const std::size_t mask = m_work.shared.size() - 1;
    std::size_t place = tag & mask;
    for (; m_work.shared[place].ref != kNoSlotRef; place = (place + 1) & mask) {
        const SharedSlot& slot = m_work.shared[place];
        if (slot.tag != tag) continue;
        const Object& known = m_work.objects[slot.ref];
        if (known.size == bytes.size() && m_work.scalars.compare(known.begin, known.size, bytes) == 0) {
            m_work.scalars.resize(begin);
            return slot.ref;
        }
    }
    m_work.objects.push_back(Object{begin, static_cast<std::uint32_t>(bytes.size()), 0, false});
    const Ref ref = m_work.objects.size() - 1;
    // Beyond four thousand million objects a scalar is simply not shared.
    if (ref < kNoSlotRef) {
        m_work.shared[place] = SharedSlot{tag, static_cast<std::uint32_t>(ref)};
        ++m_sharedCount;
    }
    return ref;
}

void PropertyListWriter::reserveShared(std::size_t scalars) {
    // Kept at most half full, as commitScalar keeps it.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * scalars, kFirstSharedSlots));
    if (slots > m_work.shared.size()) growShared(slots);
}

void PropertyListWriter::startShared(std::size_t slots) {
    m_work.shared.assign(slots, SharedSlot{0, kNoSlotRef});
    m_sharedCount = 0;
}

void PropertyListWriter::growShared(std::size_t slots) {
    // Into the table kept for growing, which then takes the place of the old one, kept in turn.
    Large<SharedSlot>& grown = m_work.grownShared;
    grown.assign(slots, SharedSlot{0, kNoSlotRef});
    const std::size_t mask = grown.size() - 1;
    for (const SharedSlot& slot : m_work.shared) {
        if (slot.ref == kNoSlotRef) continue;
        // The place comes from the tag: the bytes are not read again.
        std::size_t place = slot.tag & mask;
        while (grown[place].ref != kNoSlotRef)
            place = (place + 1) & mask;
        grown[place] = slot;
    }
    m_work.shared.swap(grown);
}

PropertyListWriter::Ref PropertyListWriter::addContainer(unsigned char marker, std::span<const Ref> refs,
                                                         std::span<const Ref> more) {
    Object object{m_work.refs.size(), 0, marker, true};
    m_work.refs.insert(m_work.refs.end(), refs.begin(), refs.end());
    m_work.refs.insert(m_work.refs.end(), more.begin(), more.end());
    object.size = static_cast<std::uint32_t>(m_work.refs.size() - object.begin);
    m_work.objects.push_back(object);
    return m_work.objects.size() - 1;
}

PropertyListWriter::PropertyListWriter() : m_work(BufferKeep<Buffers>::take()) {
    startShared(kFirstSharedSlots);
}

PropertyListWriter::~PropertyListWriter() {
    bool released = emptyForNextJob(m_work.objects);
    released |= emptyForNextJob(m_work.scalars);
    released |= emptyForNextJob(m_work.refs);
    released |= emptyForNextJob(m_work.uidRefs);
    released |= emptyForNextJob(m_work.utf16);
    released |= emptyForNextJob(m_work.shared);
    released |= emptyForNextJob(m_work.grownShared);
    released |= m_work.file.releaseIfLarge();
    BufferKeep<Buffers>::giveBack(std::move(m_work));
    if (released) returnFreedPages();
}

void PropertyListWriter::reserve(std::size_t objects, std::size_t refs, std::size_t scalarBytes) {
    m_work.objects.reserve(objects);
    m_work.refs.reserve(refs);
    m_work.scalars.reserve(scalarBytes);
}

PropertyListWriter::Ref PropertyListWriter::addBool(bool value) {
    std::uint64_t begin = m_work.scalars.size();
    m_work.scalars += static_cast<char>(value ? kTrue : kFalse);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addInteger(std::int64_t value) {
    std::uint64_t begin = m_work.scalars.size();
    appendInteger(m_work.scalars, value);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addReal(double value) {
    std::uint64_t begin = m_work.scalars.size();
    appendDouble(m_work.scalars, kReal, value);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addDate(double sinceReferenceDate) {
    std::uint64_t begin = m_work.scalars.size();
    appendDouble(m_work.scalars, kDate, sinceReferenceDate);
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addData(const Value::Bytes& bytes) {
    std::uint64_t begin = m_work.scalars.size();
    appendMarker(m_work.scalars, kData, bytes.size());
    m_work.scalars.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return commitScalar(begin);
}

PropertyListWriter::Ref PropertyListWriter::addString(std::string_view text) {
    std::uint64_t begin = m_work.scalars.size();
    bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        appendMarker(m_work.scalars, kAsciiString, text.size());
        m_work.scalars += text;
        return commitScalar(begin, hashText(text));
    }
    // Anything else is stored as UTF-16, as the platform does.
    m_work.utf16.clear();
    bool mended = false;
    appendMarker(m_work.scalars, kUtf16String, PropertyListReader::appendUtf16(m_work.utf16, text, &mended));
    m_work.scalars += m_work.utf16;
    if (!mended) return commitScalar(begin, hashText(text));
    std::string valid(text);
    PropertyListReader::makeValidUtf8(valid);
    return commitScalar(begin, hashText(valid));
}

void PropertyListWriter::prefetchString(std::string_view text) const {
    const auto tag = static_cast<std::uint32_t>(hashText(text) >> 32);
    __builtin_prefetch(&m_work.shared[tag & (m_work.shared.size() - 1)]);
}

PropertyListWriter::Ref PropertyListWriter::addUid(std::uint64_t uid) {
    // UIDs are small and dense: a table by value shares them faster than the hash of encoded bytes.
    constexpr Ref kNone = ~Ref{0};
    if (uid < m_work.uidRefs.size() && m_work.uidRefs[uid] != kNone) return m_work.uidRefs[uid];
    std::uint64_t begin = m_work.scalars.size();
    unsigned size = bytesFor(uid);
    m_work.scalars += static_cast<char>(kUid | (size - 1));
    appendBigEndian(m_work.scalars, uid, size);
    m_work.objects.push_back(Object{begin, size + 1, 0, false});
    Ref ref = m_work.objects.size() - 1;
    if (uid < (std::uint64_t{1} << 24)) {
        // UIDs mostly come in rising order: the table grows ahead of them, not one place at a time.
        if (uid >= m_work.uidRefs.size())
            m_work.uidRefs.resize(std::max<std::size_t>(uid + 1, 2 * m_work.uidRefs.size()), kNone);
        m_work.uidRefs[uid] = ref;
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

std::string PropertyListWriter::finish(Ref top) {
    return std::string(layOut(top));
}

std::string_view PropertyListWriter::layOut(Ref top) {
    const unsigned refSize = bytesFor(m_work.objects.empty() ? 0 : m_work.objects.size() - 1);
    // Where each object goes is known from the sizes alone: the file is laid out in one buffer of its
    // final size, each object's offset written into the table as the object is.
    auto countOf = [](const Object& object) -> std::uint64_t {
        return object.marker == kDictionary ? object.size / 2 : object.size;
    };
    std::uint64_t tableOffset = 8;
    for (const Object& object : m_work.objects)
        tableOffset += object.container ? markerSize(countOf(object)) + std::uint64_t{object.size} * refSize
                                        : object.size;
    const unsigned offsetSize = bytesFor(tableOffset);
    // Every byte of it is written below: nothing is filled in beforehand.
    const std::size_t size = tableOffset + m_work.objects.size() * offsetSize + 32;
    char* const out = m_work.file.room(size);
    std::memcpy(out, "bplist00", 8);
    char* next = out + 8;
    char* table = out + tableOffset;
    for (const Object& object : m_work.objects) {
        table = putBigEndian(table, static_cast<std::uint64_t>(next - out), offsetSize);
        if (!object.container) {
            std::memcpy(next, m_work.scalars.data() + object.begin, object.size);
            next += object.size;
            continue;
        }
        next = putMarker(next, object.marker, countOf(object));
        for (std::size_t i = object.begin; i < object.begin + object.size; ++i)
            next = putBigEndian(next, m_work.refs[i], refSize);
    }
    // The trailer: six unused bytes, the two sizes, then the object count, the top and the table.
    std::memset(table, 0, 6);
    table += 6;
    *table++ = static_cast<char>(offsetSize);
    *table++ = static_cast<char>(refSize);
    table = putBigEndian(table, m_work.objects.size(), 8);
    table = putBigEndian(table, top, 8);
    putBigEndian(table, tableOffset, 8);
    return std::string_view(out, size);
}

} // namespace core
