#pragma once

#include "platform/core/LargeBuffer.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Builds a binary property list ("bplist00") one object at a time. Every add answers the object's
// reference, which containers added later use for their elements; finish lays out the objects, the
// offset table and the trailer. Equal scalars (texts, numbers, UIDs...) are stored once and shared, as the
// platform's own writer does. Texts are written as UTF-8 is read: invalid sequences become U+FFFD, so the
// file always reads back.
class PropertyListWriter {
public:
    using Ref = std::uint64_t;

    // A writer works in the arrays the last writer to end left behind (BufferKeep), emptied, so that
    // writing the same short file again finds its memory in place; a large file's arrays go back to the
    // system when its writer ends.
    PropertyListWriter();
    ~PropertyListWriter();
    // Not copied: a writer holds a whole file's objects.
    PropertyListWriter(const PropertyListWriter&) = delete;
    PropertyListWriter& operator=(const PropertyListWriter&) = delete;

    Ref addBool(bool value);
    Ref addInteger(std::int64_t value);
    Ref addReal(double value);
    // Seconds since 2001-01-01, the format's reference date.
    Ref addDate(double sinceReferenceDate);
    Ref addData(const Value::Bytes& bytes);
    Ref addString(std::string_view text);
    // Asks the memory for the place addString(text) will look up, well before it is added: in the table
    // of shared scalars of a long list each new text is a wait for memory otherwise.
    void prefetchString(std::string_view text) const;
    // The keyed archives' object references.
    Ref addUid(std::uint64_t uid);
    Ref addArray(std::span<const Ref> items);
    // keys and values pair up by position.
    Ref addDictionary(std::span<const Ref> keys, std::span<const Ref> values);

    // Room for about this many objects, references held by containers and bytes of scalars, given
    // before a large file is laid out: its tables then do not grow by copying themselves.
    void reserve(std::size_t objects, std::size_t refs, std::size_t scalarBytes);
    // Room in the table of shared scalars for this many different ones in all, once they can be told.
    void reserveShared(std::size_t scalars);
    // How many different scalars the writer holds so far.
    std::size_t sharedScalars() const { return m_sharedCount; }

    // A whole value tree; nothing when it holds a missing or null value, or nests too deep.
    std::optional<Ref> addValue(const Value& value);

    // The file's bytes with top as its root object.
    std::string finish(Ref top);
    // The same bytes laid out in a buffer of the writer's own, without a copy: valid until the writer
    // ends or lays the file out again.
    std::string_view layOut(Ref top);

private:
    struct Object {
        // Scalars: their encoded bytes in m_scalars. Containers: their references in m_refs (keys, then
        // values for a dictionary).
        std::uint64_t begin = 0;
        std::uint32_t size = 0;
        unsigned char marker = 0;
        bool container = false;
    };

    // One place of the table of shared scalars: the high half of the hash of the encoded bytes, which
    // also gives the place, and the object holding them (kNoSlotRef for an empty place). Open addressing in
    // one array of small places: a list of thousands of records looks up every text and number it writes, and
    // a table of nodes cost more than the rest of the writing together.
    struct SharedSlot {
        std::uint32_t tag;
        std::uint32_t ref;
    };
    static constexpr std::uint32_t kNoSlotRef = ~std::uint32_t{0};

    std::optional<Ref> addValue(const Value& value, int depth);
    // The scalar just encoded at the end of m_work.scalars from begin on: a new object, or the equal one
    // stored before (and the new bytes dropped).
    Ref commitScalar(std::uint64_t begin);
    // The same with the hash it is shared by (texts are hashed by their UTF-8 form).
    Ref commitScalar(std::uint64_t begin, std::uint64_t hash);
    // An empty table of shared scalars of slots places (a power of two).
    void startShared(std::size_t slots);
    // The same entries in a table of slots places (a power of two).
    void growShared(std::size_t slots);
    Ref addContainer(unsigned char marker, std::span<const Ref> refs, std::span<const Ref> more);

    // The arrays that grow with the file: a list of a hundred thousand records takes tens of megabytes.
    template <class T> using Large = std::vector<T, LargeBufferAllocator<T>>;
    using Bytes = std::basic_string<char, std::char_traits<char>, LargeBufferAllocator<char>>;

    // What a writer works in, kept from one writer to the next.
    struct Buffers {
        Large<Object> objects;
        Bytes scalars;
        // A text's UTF-16 form before its marker, which holds its length, is known.
        std::string utf16;
        Large<Ref> refs;
        Large<Ref> uidRefs;
        Large<SharedSlot> shared;
        // The table the shared scalars move to when they outgrow theirs.
        Large<SharedSlot> grownShared;
        ScratchBytes file;
    };

    Buffers m_work;
    std::size_t m_sharedCount = 0;
};

} // namespace core
