/*
 * Decodes binary property lists straight from their bytes, either whole as a Value or piece by
 * piece through references to single objects. open checks the trailer and the extent of the offset
 * table; after that, accessors resolve a reference through offsetOf, and nearly all go on to
 * header, which bounds the payload before anything reads it. Whole containers are measured by
 * costOf before valueAt copies them out. Texts, keys and dates that had to be mended are counted
 * in m_repairs, which keeps adding up over the reader's life. The UTF-8, UTF-16 and duplicate-key
 * helpers work on plain data and need no open reader.
 */
#include "platform/core/PropertyListReader.h"

#include "platform/core/Log.h"
#include "platform/core/PlistNode.h"
#include "platform/core/TextUtil.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace core {

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::uint64_t kTrailerSize = 32;
// Deeper trees than this are refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 512;
// Objects may be shared, and reading copies a shared object every time it is referenced: the budget
// (values, and 16 bytes of text or data count as one more) stops a small file of nested shared references
// from growing into an enormous value.
constexpr std::uint64_t kMinBudget = 4'000'000;
// Marks a container whose cost is still being added up. A finished cost never exceeds the budget,
// so it cannot be mistaken for this.
constexpr std::uint64_t kBusy = ~std::uint64_t{0};

// Object types as they stand in the high four bits of an object's first byte. The low four bits
// hold a size, a count or, for simple objects, which one it is.
constexpr unsigned char kTypeSimple = 0x0;
constexpr unsigned char kTypeInteger = 0x1;
constexpr unsigned char kTypeReal = 0x2;
constexpr unsigned char kTypeDate = 0x3;
constexpr unsigned char kTypeData = 0x4;
constexpr unsigned char kTypeAscii = 0x5;
constexpr unsigned char kTypeUtf16 = 0x6;
constexpr unsigned char kTypeUid = 0x8;
constexpr unsigned char kTypeArray = 0xA;
constexpr unsigned char kTypeDictionary = 0xD;

// The unsigned number of size bytes, most significant first, at at. Files hold their offsets and
// references in 1, 2, 4 or 8 bytes, read in one load each.
std::uint64_t bigEndianAt(const char* at, unsigned size) {
    switch (size) {
    case 1:
        return static_cast<unsigned char>(at[0]);
    case 2:
        return static_cast<std::uint64_t>(static_cast<unsigned char>(at[0])) << 8 |
               static_cast<unsigned char>(at[1]);
    case 4: {
        std::uint32_t word;
        // Copied rather than read through a cast pointer, since numbers in the file need not be
        // aligned.
        std::memcpy(&word, at, 4);
        return std::endian::native == std::endian::little ? __builtin_bswap32(word) : word;
    }
    case 8: {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    // Sizes 3, 5, 6 and 7 are rare but allowed, because open accepts every width from 1 to 8.
    default: {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(at[i]);
        return value;
    }
    }
}

// Does no bounds check: callers must have shown that offset + size lies within the bytes.
std::uint64_t bigEndian(std::string_view bytes, std::uint64_t offset, unsigned size) {
    return bigEndianAt(bytes.data() + offset, size);
}

// One UTF-8 sequence at i: its length when valid, else the length of its longest valid beginning (at
// least 1), which is what one U+FFFD replaces.
struct Sequence {
    std::size_t length;
    bool valid;
};

// For example, E2 82 at the end of the text gives length 2 and invalid, so both bytes become one
// U+FFFD. E0 80 gives length 1, because 80 is below the A0 that must follow E0, and the 80 is then
// judged on its own.
Sequence sequenceAt(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {1, true};
    std::size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    std::size_t k = 1;
    for (; k < need && i + k < text.size(); ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if (next < low || next > high) break;
        // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
        low = 0x80;
        high = 0xBF;
    }
    return {k, k == need};
}

// Expects a sequence that sequenceAt found valid, with the length it gave.
char32_t decodeSequence(std::string_view text, std::size_t i, std::size_t length) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (length == 1) return lead;
    // The mask strips the length bits from the lead byte: 1F for two bytes, 0F for three, 07 for
    // four. E2 82 AC starts as 2, becomes 82 and ends as 20AC.
    char32_t point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return point;
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

// Answers whether the text was changed. Valid text is left alone and costs no allocation;
// otherwise the valid beginning is copied once and the rest is rebuilt sequence by sequence.
bool PropertyListReader::makeValidUtf8(std::string& text) {
    // Most texts are plain ASCII, which is valid as it is.
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    while (i < text.size()) {
        Sequence sequence = sequenceAt(text, i);
        if (!sequence.valid) break;
        i += sequence.length;
    }
    if (i == text.size()) return false;
    std::string out = text.substr(0, i);
    while (i < text.size()) {
        Sequence sequence = sequenceAt(text, i);
        if (sequence.valid)
            out.append(text, i, sequence.length);
        else
            appendUtf8(out, kReplacement);
        i += sequence.length;
    }
    text = std::move(out);
    return true;
}

// Appends text to out as big-endian UTF-16 and returns the number of 16-bit units, not bytes or
// characters. What out already held is kept. mended is only ever set to true, so one flag can be
// carried over several calls.
std::size_t PropertyListReader::appendUtf16(std::string& out, std::string_view text, bool* mended) {
    // No sequence gives more than two bytes for each of its own.
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* next = out.data() + start;
    auto putUnit = [&next](char32_t unit) {
        next[0] = static_cast<char>(unit >> 8);
        next[1] = static_cast<char>(unit & 0xFF);
        next += 2;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            putUnit(static_cast<unsigned char>(text[i++]));
            continue;
        }
        Sequence sequence = sequenceAt(text, i);
        char32_t point = sequence.valid ? decodeSequence(text, i, sequence.length) : kReplacement;
        if (!sequence.valid && mended) *mended = true;
        i += sequence.length;
        if (point < 0x10000) {
            putUnit(point);
        } else {
            // Above U+FFFF a surrogate pair is needed: U+1F600 less 10000 is F600, whose upper ten
            // bits are 3D and lower ten 200, giving D83D DE00.
            point -= 0x10000;
            putUnit(0xD800 + (point >> 10));
            putUnit(0xDC00 + (point & 0x3FF));
        }
    }
    // The buffer was sized for the worst case, so it is cut back to what was written.
    const auto units = static_cast<std::size_t>(next - (out.data() + start)) / 2;
    out.resize(start + 2 * units);
    return units;
}

// A repeated key keeps its first position but takes its last value: a=1, b=2, a=3 becomes a=3,
// b=2, and the result is 1, the number of members removed.
std::size_t PropertyListReader::mergeDuplicateKeys(Value::Object& members) {
    // Records have a handful of keys, where comparing pairs is cheapest; a large store gets an index.
    constexpr std::size_t kSmall = 16;
    if (members.size() <= kSmall) {
        // Nearly always every key is distinct: that is found out without building anything.
        bool twice = false;
        for (std::size_t i = 1; i < members.size() && !twice; ++i)
            for (std::size_t j = 0; j < i && !twice; ++j)
                twice = members[j].first == members[i].first;
        if (!twice) return 0;
    }
    std::vector<bool> dropped(members.size(), false);
    std::size_t removed = 0;
    // The first member always survives, so a third or fourth occurrence overwrites the same place
    // and the last value wins. Only the value is moved; the key of the dropped member stays
    // readable until the members are closed up.
    auto keep = [&](std::size_t first, std::size_t later) {
        members[first].second = std::move(members[later].second);
        dropped[later] = true;
        ++removed;
    };
    if (members.size() <= kSmall) {
        for (std::size_t i = 1; i < members.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (!dropped[j] && members[j].first == members[i].first) {
                    keep(j, i);
                    break;
                }
    } else {
        // The index holds views of the keys inside members. They stay valid because keep moves
        // values only, and the index is gone before the members themselves are moved.
        std::unordered_map<std::string_view, std::size_t> firstPlace;
        firstPlace.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            auto [place, added] = firstPlace.emplace(members[i].first, i);
            if (!added) keep(place->second, i);
        }
    }
    if (removed == 0) return 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!dropped[i]) {
            // Closes the gaps in order; the test avoids moving a member onto itself.
            if (next != i) members[next] = std::move(members[i]);
            ++next;
        }
    members.resize(next);
    return removed;
}

// Writes a single line for the whole file, giving all three counts even where one is zero.
void PropertyListReader::logRepairs(const Repairs& repairs, std::string_view file) {
    if (repairs.texts == 0 && repairs.duplicateKeys == 0 && repairs.dates == 0) return;
    log("属性列表 " + std::string(file) + " 已修复: " + std::to_string(repairs.texts) +
        " 处文字不是有效的 UTF-8 (已替换为 U+FFFD), " + std::to_string(repairs.duplicateKeys) +
        " 个重复的键 (保留最后一个值), " + std::to_string(repairs.dates) + " 个无效的日期 (改为 2001-01-01)");
}

// Turns seconds since 2001 into seconds since 1970. NaN, infinities and anything beyond 1e12
// seconds either way count as a repair and become the reference date itself, 978307200.
Value::Date PropertyListReader::date(double sinceReferenceDate) {
    constexpr double kMaxSeconds = 1e12;
    if (!std::isfinite(sinceReferenceDate) || std::fabs(sinceReferenceDate) > kMaxSeconds) {
        ++m_repairs.dates;
        sinceReferenceDate = 0;
    }
    return Value::Date{sinceReferenceDate + PlistNode::kReferenceDateOffset};
}

bool PropertyListReader::isBinary(std::string_view bytes) {
    return bytes.substr(0, kMagic.size()) == kMagic;
}

// Establishes what the other methods rely on: number widths from 1 to 8, a top object that exists,
// and an offset table that lies wholly between the magic and the trailer.
std::optional<PropertyListReader> PropertyListReader::open(std::string_view bytes) {
    if (!isBinary(bytes) || bytes.size() < kMagic.size() + kTrailerSize) return std::nullopt;
    PropertyListReader reader(bytes);
    const std::uint64_t trailer = bytes.size() - kTrailerSize;
    reader.m_offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    reader.m_refSize = static_cast<unsigned char>(bytes[trailer + 7]);
    reader.m_count = bigEndian(bytes, trailer + 8, 8);
    reader.m_top = bigEndian(bytes, trailer + 16, 8);
    reader.m_tableOffset = bigEndian(bytes, trailer + 24, 8);
    // Objects must begin and end before the trailer, so this is the bound for every later length
    // check.
    reader.m_limit = trailer;
    reader.m_budget = kMinBudget + bytes.size();
    if (reader.m_offsetSize < 1 || reader.m_offsetSize > 8 || reader.m_refSize < 1 || reader.m_refSize > 8)
        return std::nullopt;
    // Refusing an empty list here also keeps m_count - 1 below from wrapping.
    if (reader.m_count == 0 || reader.m_top >= reader.m_count) return std::nullopt;
    if (reader.m_tableOffset < kMagic.size() || reader.m_tableOffset > trailer) return std::nullopt;
    // Divided rather than multiplied, since a huge count times the width could overflow. With 10
    // bytes of table and 2-byte offsets, at most 5 objects are accepted.
    if ((trailer - reader.m_tableOffset) / reader.m_offsetSize < reader.m_count) return std::nullopt;
    // References must be wide enough to name every object: 1-byte references allow 256 objects
    // (255 >> 8 is 0) but not 257. Width 8 is left out because shifting a 64-bit number by 64 is
    // undefined.
    if (reader.m_refSize < 8 && ((reader.m_count - 1) >> (8 * reader.m_refSize)) != 0) return std::nullopt;
    return reader;
}

// A reference below m_count has its table entry in bounds, as open checked. The offset found there
// is untrusted input, so it must point past the magic and before the trailer.
std::optional<std::uint64_t> PropertyListReader::offsetOf(Ref ref) const {
    if (ref >= m_count) return std::nullopt;
    std::uint64_t offset = bigEndian(m_bytes, m_tableOffset + ref * m_offsetSize, m_offsetSize);
    if (offset < kMagic.size() || offset >= m_limit) return std::nullopt;
    return offset;
}

// For the types it knows, a returned header promises that the whole payload from start lies before
// the trailer, so callers read it without further checks. count is bytes for data and ASCII, units
// for UTF-16, items for arrays and pairs for dictionaries; it stays 0 for the rest.
std::optional<PropertyListReader::Header> PropertyListReader::header(Ref ref) const {
    const auto at = offsetOf(ref);
    if (!at) return std::nullopt;
    const std::uint64_t offset = *at;
    auto marker = static_cast<unsigned char>(m_bytes[offset]);
    Header header{static_cast<unsigned char>(marker >> 4), static_cast<unsigned char>(marker & 0x0F), 0,
                  offset + 1};
    // The payload's length in bytes, checked against what is left before the trailer.
    std::uint64_t length = 0;
    switch (header.type) {
    case kTypeSimple:
        break;
    case kTypeInteger:
        if (header.info > 4) return std::nullopt;
        // The low bits are a power of two: 0 means 1 byte, 3 means 8 and 4 means 16.
        length = std::uint64_t{1} << header.info;
        break;
    case kTypeReal:
        if (header.info != 2 && header.info != 3) return std::nullopt;
        length = std::uint64_t{1} << header.info;
        break;
    case kTypeDate:
        if (header.info != 3) return std::nullopt;
        length = 8;
        break;
    case kTypeUid:
        // Here the low bits are the size less one, unlike integers and reals.
        length = header.info + 1u;
        if (length > 8) return std::nullopt;
        break;
    case kTypeData:
    case kTypeAscii:
    case kTypeUtf16:
    case kTypeArray:
    case kTypeDictionary: {
        header.count = header.info;
        if (header.info == 0x0F) {
            // The count follows as an integer object.
            if (header.start >= m_limit) return std::nullopt;
            // For example, 5F 10 14 is an ASCII text whose count did not fit: 10 announces a
            // 1-byte integer, 14 makes the count 20, and start moves on by 2 to the first
            // character.
            auto intMarker = static_cast<unsigned char>(m_bytes[header.start]);
            if (intMarker >> 4 != kTypeInteger || (intMarker & 0x0F) > 3) return std::nullopt;
            unsigned size = 1u << (intMarker & 0x0F);
            if (m_limit - header.start - 1 < size) return std::nullopt;
            header.count = bigEndian(m_bytes, header.start + 1, size);
            header.start += 1 + size;
        }
        // Bytes per counted element; a dictionary entry takes two references, one for the key and
        // one for the value.
        std::uint64_t unit = header.type == kTypeUtf16        ? 2
                             : header.type == kTypeArray      ? m_refSize
                             : header.type == kTypeDictionary ? 2 * m_refSize
                                                              : 1;
        // Compared by division, so that the multiplication below cannot overflow whatever count
        // the file claims.
        if (header.start > m_limit || (m_limit - header.start) / unit < header.count) return std::nullopt;
        length = header.count * unit;
        break;
    }
    default:
        return header; // kinds this reader does not decode: Other
    }
    if (header.start > m_limit || m_limit - header.start < length) return std::nullopt;
    return header;
}

// The index is not checked. It must be below count for an array and below twice count for a
// dictionary, whose value references follow its key references.
PropertyListReader::Ref PropertyListReader::refAt(const Header& header, std::uint64_t index) const {
    return bigEndian(m_bytes, header.start + index * m_refSize, m_refSize);
}

// Empty means the reference or its header is invalid; Other means an object was found but is of a
// kind not decoded here, such as null.
std::optional<PropertyListReader::Kind> PropertyListReader::kind(Ref ref) const {
    using enum Kind;
    // By the marker's high nibble; of the simple objects (0x0) only the booleans are read.
    constexpr Kind kKinds[16] = {Other, Integer, Real,  Date,  Data,  String,     String, Other,
                                 Uid,   Other,   Array, Other, Other, Dictionary, Other,  Other};
    auto found = header(ref);
    if (!found) return std::nullopt;
    if (found->type == kTypeSimple) return found->info == 0x8 || found->info == 0x9 ? Bool : Other;
    return kKinds[found->type];
}

PropertyListReader::Ref PropertyListReader::Refs::operator[](std::uint64_t index) const {
    return bigEndianAt(m_start + index * m_refSize, m_refSize);
}

// The result points into the reader's bytes and copies nothing, so it must not outlive them.
std::optional<PropertyListReader::Refs> PropertyListReader::arrayItems(Ref ref) const {
    auto found = header(ref);
    if (!found || found->type != kTypeArray) return std::nullopt;
    return Refs(m_bytes.data() + found->start, found->count, m_refSize);
}

// All key references come first, then all value references. With 3 entries and 2-byte references
// the values start 6 bytes after the keys, and the same index in both lists gives one entry.
std::optional<PropertyListReader::Entries> PropertyListReader::dictionaryEntries(Ref ref) const {
    auto found = header(ref);
    if (!found || found->type != kTypeDictionary) return std::nullopt;
    const char* start = m_bytes.data() + found->start;
    return Entries{Refs(start, found->count, m_refSize),
                   Refs(start + found->count * m_refSize, found->count, m_refSize)};
}

// ASCII is compared in place without building a string; UTF-16 has to be decoded first, which may
// add to the repair counts. Anything that is not text equals no key.
bool PropertyListReader::textEquals(Ref ref, std::string_view key) {
    auto found = header(ref);
    if (!found) return false;
    if (found->type == kTypeAscii) return m_bytes.substr(found->start, found->count) == key;
    if (found->type != kTypeUtf16) return false;
    auto text = stringOf(*found);
    return text && *text == key;
}

std::optional<PropertyListReader::Ref> PropertyListReader::member(Ref dictionary, std::string_view key) {
    auto found = header(dictionary);
    if (!found || found->type != kTypeDictionary) return std::nullopt;
    // Searched from the end so that the last of several equal keys wins, as in mergeDuplicateKeys.
    // The decrement inside the test lets the unsigned index stop at zero and handles an empty
    // dictionary.
    for (std::uint64_t i = found->count; i-- > 0;)
        if (textEquals(refAt(*found, i), key)) return refAt(*found, found->count + i);
    return std::nullopt;
}

// Needs a header from header(), which has already bounded the text. A text counts as one repair
// however many places in it were mended.
std::optional<std::string> PropertyListReader::stringOf(const Header& header) {
    std::string text;
    if (header.type == kTypeAscii) {
        text.assign(m_bytes.substr(header.start, header.count));
        if (makeValidUtf8(text)) ++m_repairs.texts;
        return text;
    }
    if (header.type != kTypeUtf16) return std::nullopt;
    // No unit gives more than three bytes of UTF-8; the text is written in place and cut to its length.
    text.resize(header.count * 3);
    char* next = text.data();
    const char* units = m_bytes.data() + header.start;
    auto unitAt = [units](std::uint64_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(units[2 * i]) << 8 |
                                     static_cast<unsigned char>(units[2 * i + 1]));
    };
    bool repaired = false;
    for (std::uint64_t i = 0; i < header.count; ++i) {
        char32_t unit = unitAt(i);
        if (unit < 0x80) {
            *next++ = static_cast<char>(unit);
            continue;
        }
        // A high surrogate joins with the next unit only if that is a low one: D83D DE00 gives
        // 10000 + F400 + 200, which is U+1F600. The index test keeps a high surrogate at the very
        // end from reading past the text.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < header.count) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                next = putUtf8(next, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate that gets here has no partner. It alone is replaced, and the unit after it
        // is read afresh.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = kReplacement;
            repaired = true;
        }
        next = putUtf8(next, unit);
    }
    text.resize(static_cast<std::size_t>(next - text.data()));
    if (repaired) ++m_repairs.texts;
    return text;
}

std::optional<std::string> PropertyListReader::string(Ref ref) {
    auto found = header(ref);
    if (!found) return std::nullopt;
    return stringOf(*found);
}

std::optional<std::uint64_t> PropertyListReader::uid(Ref ref) const {
    // The commonest object of a keyed archive, read without the general header.
    const auto offset = offsetOf(ref);
    if (!offset) return std::nullopt;
    const auto marker = static_cast<unsigned char>(m_bytes[*offset]);
    const unsigned size = (marker & 0x0F) + 1u;
    // offsetOf puts the marker before m_limit, so the subtraction cannot wrap.
    if (marker >> 4 != kTypeUid || size > 8 || m_limit - *offset - 1 < size) return std::nullopt;
    return bigEndian(m_bytes, *offset + 1, size);
}

std::optional<double> PropertyListReader::real(Ref ref) const {
    auto found = header(ref);
    if (!found || found->type != kTypeReal) return std::nullopt;
    if (found->info == 2)
        return std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(m_bytes, found->start, 4)));
    return std::bit_cast<double>(bigEndian(m_bytes, found->start, 8));
}

// Works out how many values an object would become when copied out in full. Each container's
// result is remembered, so sharing is cheap to measure yet counted in full: an array of 10
// integers costs 11, and an array naming that one 10 times costs 111. Empty means a bad reference,
// a loop, too deep a nesting or a cost over the budget.
std::optional<std::uint64_t> PropertyListReader::costOf(Ref ref, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    auto found = header(ref);
    if (!found) return std::nullopt;
    // Numbers have a count of 0 and cost 1; 160 bytes of data cost 11.
    if (found->type != kTypeArray && found->type != kTypeDictionary) return 1 + found->count / 16;
    // Allocated at the first container, so reading scalars alone never pays for it. 0 means not
    // measured yet, which no real cost can be.
    if (m_cost.empty()) m_cost.assign(m_count, 0);
    if (m_cost[ref] == kBusy) return std::nullopt; // met again on its own path: a loop
    if (m_cost[ref] != 0) return m_cost[ref];
    m_cost[ref] = kBusy;
    std::uint64_t total = 1;
    const std::uint64_t refs = found->type == kTypeDictionary ? 2 * found->count : found->count;
    for (std::uint64_t i = 0; i < refs && total <= m_budget; ++i) {
        auto cost = costOf(refAt(*found, i), depth + 1);
        if (!cost) {
            // The busy mark is taken off on failure, or a later call would mistake this container
            // for a loop.
            m_cost[ref] = 0;
            return std::nullopt;
        }
        // Total is within the budget at this point and the addend is capped to it, so the sum
        // cannot overflow.
        total += std::min(*cost, m_budget);
    }
    if (total > m_budget) {
        m_cost[ref] = 0;
        return std::nullopt;
    }
    m_cost[ref] = total;
    return total;
}

// Needs a header from header(), whose size checks make the fixed-width reads here valid. Null and
// undecoded kinds give nothing, which in turn makes valueAt refuse the container that holds them.
std::optional<Value> PropertyListReader::scalar(const Header& header) {
    switch (header.type) {
    case kTypeSimple:
        if (header.info == 0x8) return Value(false);
        if (header.info == 0x9) return Value(true);
        return std::nullopt;
    case kTypeInteger: {
        // 16-byte integers keep their value in the low 8 bytes; 8 bytes are signed.
        unsigned size = 1u << header.info;
        std::uint64_t offset = header.start + (size == 16 ? 8 : 0);
        // Shorter integers are unsigned: a single byte FF is 255, while eight of them are -1.
        return Value(static_cast<long long>(
            static_cast<std::int64_t>(bigEndian(m_bytes, offset, std::min(size, 8u)))));
    }
    case kTypeReal:
        if (header.info == 2)
            return Value(static_cast<double>(
                std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(m_bytes, header.start, 4)))));
        return Value(std::bit_cast<double>(bigEndian(m_bytes, header.start, 8)));
    case kTypeDate:
        return Value(date(std::bit_cast<double>(bigEndian(m_bytes, header.start, 8))));
    case kTypeData: {
        const auto* begin = reinterpret_cast<const std::uint8_t*>(m_bytes.data() + header.start);
        return Value(Value::Bytes(begin, begin + header.count));
    }
    case kTypeAscii:
    case kTypeUtf16: {
        auto text = stringOf(header);
        if (!text) return std::nullopt;
        return Value(std::move(*text));
    }
    default:
        return std::nullopt;
    }
}

// Reads one object without the measuring walk; containers are refused, since they need it.
std::optional<Value> PropertyListReader::scalarValue(Ref ref) {
    auto found = header(ref);
    if (!found || found->type == kTypeArray || found->type == kTypeDictionary) return std::nullopt;
    return scalar(*found);
}

std::optional<Value> PropertyListReader::value(Ref ref) {
    // Measured first, so that neither a loop nor a small file of shared references that would read out
    // as an enormous value costs more than one walk over the objects.
    auto found = header(ref);
    if (!found) return std::nullopt;
    if (found->type != kTypeArray && found->type != kTypeDictionary) return scalar(*found);
    // The budget is not used up between calls: each container asked for is measured against the
    // whole of it.
    if (!costOf(ref, 0)) return std::nullopt;
    return valueAt(ref, 0);
}

// Relies on costOf having accepted ref: that walk ruled out loops and excessive depth, so neither
// is tested again here. One unreadable item, key or member makes the entire value fail instead of
// leaving a gap.
std::optional<Value> PropertyListReader::valueAt(Ref ref, int depth) {
    auto found = header(ref);
    if (!found) return std::nullopt;
    if (found->type == kTypeArray) {
        Value::Array items;
        // Reserving by the file's own count is bounded, because header checked that this many
        // references fit before the trailer.
        items.reserve(found->count);
        for (std::uint64_t i = 0; i < found->count; ++i) {
            auto item = valueAt(refAt(*found, i), depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    if (found->type != kTypeDictionary) return scalar(*found);
    Value::Object members;
    members.reserve(found->count);
    for (std::uint64_t i = 0; i < found->count; ++i) {
        // The type is looked at before decoding, so a key that is not text is refused.
        auto keyHeader = header(refAt(*found, i));
        auto key = keyHeader && (keyHeader->type == kTypeAscii || keyHeader->type == kTypeUtf16)
                       ? stringOf(*keyHeader)
                       : std::nullopt;
        // A key with a NUL character cannot be a key of the platform's dictionaries.
        if (!key || key->find('\0') != std::string::npos) return std::nullopt;
        auto item = valueAt(refAt(*found, found->count + i), depth + 1);
        if (!item) return std::nullopt;
        members.emplace_back(std::move(*key), std::move(*item));
    }
    // Merged after decoding, because keys stored differently can come out equal: an ASCII and a
    // UTF-16 spelling of one word, or two invalid texts mended to the same characters.
    m_repairs.duplicateKeys += mergeDuplicateKeys(members);
    return Value(std::move(members));
}

} // namespace core
