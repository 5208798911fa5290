#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Reads a binary property list ("bplist00") in place: the trailer and offset table are checked once, and
// objects are decoded only when asked for, by their reference. Nothing a file holds can make it read
// outside the bytes, loop, or grow without bound; such files are refused.
//
// Texts come out as valid UTF-8 whatever the file holds (invalid sequences and lone UTF-16 surrogates
// become U+FFFD), and a dictionary that names a key twice keeps the key once, at its first place, with
// the last value, so that whatever was read can be written again and reads back the same. What had to
// be mended is counted in repairs(), dates beyond any calendar included.
class PropertyListReader {
public:
    using Ref = std::uint64_t;
    enum class Kind { Bool, Integer, Real, Date, Data, String, Uid, Array, Dictionary, Other };

    struct Repairs {
        std::size_t texts = 0;
        std::size_t duplicateKeys = 0;
        std::size_t dates = 0;
    };

    static bool isBinary(std::string_view bytes);
    // Nothing when the bytes are no binary property list or their trailer or offset table is damaged.
    // The bytes must outlive the reader.
    static std::optional<PropertyListReader> open(std::string_view bytes);

    Ref top() const { return m_top; }
    // How many objects the file holds; references run from 0 to one below.
    std::uint64_t count() const { return m_count; }

    // References a container holds, read where they lie in the file.
    class Refs {
    public:
        std::uint64_t size() const { return m_count; }
        Ref operator[](std::uint64_t index) const;

    private:
        friend class PropertyListReader;
        Refs(const char* start, std::uint64_t count, unsigned refSize)
            : m_start(start), m_count(count), m_refSize(refSize) {}
        const char* m_start;
        std::uint64_t m_count;
        unsigned m_refSize;
    };
    struct Entries {
        Refs keys;
        Refs values;
    };

    // Nothing for a reference outside the table or an object that is cut off.
    std::optional<Kind> kind(Ref ref) const;
    // The elements of an array.
    std::optional<Refs> arrayItems(Ref ref) const;
    // The keys and values of a dictionary, pairing up by position.
    std::optional<Entries> dictionaryEntries(Ref ref) const;
    // Whether ref is a text equal to key.
    bool textEquals(Ref ref, std::string_view key);
    // The value of key in a dictionary (the last one when the key is there twice).
    std::optional<Ref> member(Ref dictionary, std::string_view key);
    std::optional<std::string> string(Ref ref);
    std::optional<std::uint64_t> uid(Ref ref) const;
    // A real number (not an integer).
    std::optional<double> real(Ref ref) const;
    // A boolean, number, date, data or text as a value; nothing for anything else or a damaged one.
    std::optional<Value> scalarValue(Ref ref);
    // The object and all it holds as a plain property-list value; nothing when anything in it is damaged,
    // is a keyed-archive reference, or a key holds a NUL character.
    std::optional<Value> value(Ref ref);

    const Repairs& repairs() const { return m_repairs; }

    // A date of the file, in seconds since 2001-01-01. One that is no number or lies beyond some 30,000
    // years either way cannot be a date anybody stored; it becomes 2001-01-01 and counts as mended.
    Value::Date date(double sinceReferenceDate);

    // Texts of stored files, shared with the writers. makeValidUtf8 replaces each invalid sequence by
    // U+FFFD and answers whether it had to.
    static bool makeValidUtf8(std::string& text);
    // Appends the UTF-16 form of a UTF-8 text (invalid sequences as U+FFFD) big-endian, as binary
    // property lists hold it; answers its length in units. mended, when given, is set when a sequence
    // had to be replaced.
    static std::size_t appendUtf16(std::string& out, std::string_view text, bool* mended = nullptr);
    // Keeps each key once, at its first place, with its last value; answers how many entries went.
    static std::size_t mergeDuplicateKeys(Value::Object& members);
    // One log line for a file whose reading had to mend something; nothing when it had not.
    static void logRepairs(const Repairs& repairs, std::string_view file);

private:
    struct Header {
        unsigned char type = 0;
        unsigned char info = 0;
        std::uint64_t count = 0;
        std::uint64_t start = 0;
    };

    explicit PropertyListReader(std::string_view bytes) : m_bytes(bytes) {}

    // Where the object lies: nothing when ref or its offset is outside the file.
    std::optional<std::uint64_t> offsetOf(Ref ref) const;
    std::optional<Header> header(Ref ref) const;
    Ref refAt(const Header& header, std::uint64_t index) const;
    std::optional<std::string> stringOf(const Header& header);
    std::optional<Value> valueAt(Ref ref, int depth);
    std::optional<Value> scalar(const Header& header);
    // The size of what ref reads out as, memoised per container; nothing past the budget, for a loop or
    // for anything damaged.
    std::optional<std::uint64_t> costOf(Ref ref, int depth);

    std::string_view m_bytes;
    std::uint64_t m_count = 0;
    Ref m_top = 0;
    std::uint64_t m_tableOffset = 0;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    std::uint64_t m_limit = 0;
    std::uint64_t m_budget = 0;
    std::vector<std::uint64_t> m_cost;
    Repairs m_repairs;
};

} // namespace core
