// The bytes of the files the writer lays out, pinned by their SHA-256: download lists long enough that
// references and offsets take one, two and four bytes, and a property list of many values. Whatever
// the writer does to be faster, the files it writes stay byte for byte those of earlier runs.
#include "platform/core/KeyedArchive.h"
#include "platform/core/PropertyList.h"
#include "tests/platform/core/TempHome.h"

#include <malloc.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using core::KeyedArchive;
using core::PropertyList;
using core::Value;

namespace {

std::string sha256(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::string hex;
    for (unsigned char byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// A download record as the application stores it, varied the way a real list varies: chapters shared by
// runs of records, a definition that changes, a record now and then without one, sizes past four
// thousand million, progress and status of every kind.
Value record(std::size_t i) {
    const std::string n = std::to_string(i);
    Value::Object members;
    members.emplace_back("titleStr", "第" + n + "讲 会计要素与会计等式");
    members.emplace_back("sectionStr", "初级会计实务-第" + std::to_string(i / 50) + "章");
    members.emplace_back("videoId", "C7F3A1B2D4E5" + n);
    members.emplace_back("videoPath", "/home/user/Documents/C7F3A1B2D4E5" + n + ".pcm");
    if (i % 97 != 0) members.emplace_back("definition", i % 3 == 0 ? "标清" : "高清");
    members.emplace_back("videoDownloadProgress", static_cast<double>(static_cast<float>(i % 7) / 7.0f));
    members.emplace_back("videoFileSize", static_cast<long long>(5'000'000'000LL + (i % 5) * 1'048'576));
    members.emplace_back("videoDownloadedSize", static_cast<long long>(i % 4 == 0 ? 0 : i * 4096));
    members.emplace_back("videoDownloadStatus", static_cast<long long>(i % 6));
    return Value(std::move(members));
}

std::string listBytes(std::size_t count) {
    auto bytes = KeyedArchive::archiveList(count, record);
    return bytes ? *bytes : std::string();
}

} // namespace

// One list after another, longer and shorter, as a run writes them: each file is the one pinned, so
// nothing one write leaves behind reaches the next.
TEST(ListBytes, DownloadListsAreTheBytesOfEarlierRuns) {
    struct Case {
        std::size_t records;
        std::size_t size;
        // The trailer's widths of an offset and of a reference.
        int offsetBytes;
        int refBytes;
        const char* sha256;
    };
    const Case cases[] = {
        {0, 245, 1, 1, "6440fe39396d71e01f8381a0f3115eeac2fd0ea3795ac7288507664d5b6ff82e"},
        {1, 714, 2, 1, "b7571bb0a0ed0954cdc5556615b1d81f0d64bc0358168485706b4ec3bec5642e"},
        {300, 59'185, 2, 2, "65631ec3cb36619203df00358da1ccff89b6fa13b10fdaef062b072d3e9850bd"},
        {7'000, 1'988'865, 4, 4, "c39dcf8240a7313a5d184e432d1e7780971ffb3ed2b1b3188d768d5293cd5c66"},
        {300, 59'185, 2, 2, "65631ec3cb36619203df00358da1ccff89b6fa13b10fdaef062b072d3e9850bd"},
        {1, 714, 2, 1, "b7571bb0a0ed0954cdc5556615b1d81f0d64bc0358168485706b4ec3bec5642e"},
        {7'000, 1'988'865, 4, 4, "c39dcf8240a7313a5d184e432d1e7780971ffb3ed2b1b3188d768d5293cd5c66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        const std::string bytes = listBytes(c.records);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes[bytes.size() - 26], c.offsetBytes);
        EXPECT_EQ(bytes[bytes.size() - 25], c.refBytes);
        EXPECT_EQ(sha256(bytes), c.sha256);
    }
}

// Writers at the same time, one inside another's element and two on threads of their own, each lay out
// the list pinned above: what one writer works in is never another's.
TEST(ListBytes, WritersAtTheSameTimeEachWriteTheirOwnList) {
    constexpr const char* kThreeHundred = "65631ec3cb36619203df00358da1ccff89b6fa13b10fdaef062b072d3e9850bd";
    std::string inner;
    auto nested = KeyedArchive::archiveList(300, [&inner](std::size_t i) {
        if (i == 150) inner = listBytes(300);
        return record(i);
    });
    ASSERT_TRUE(nested);
    EXPECT_EQ(sha256(*nested), kThreeHundred);
    EXPECT_EQ(sha256(inner), kThreeHundred);

    std::string results[2];
    std::vector<std::thread> threads;
    for (std::string& result : results)
        threads.emplace_back([&result] {
            for (int round = 0; round < 20 && result.empty(); ++round)
                if (const std::string digest = sha256(listBytes(300)); digest != kThreeHundred)
                    result = digest;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(results[0], "");
    EXPECT_EQ(results[1], "");
}

// A list written to a file is the same bytes as in memory, and the file reads back record by record.
TEST(ListBytes, AListFileHoldsThePinnedBytesAndReadsBack) {
    TempHome home;
    const std::string path = home.path() + "/downloading.plist";
    constexpr std::size_t kRecords = 7'000;
    ASSERT_TRUE(KeyedArchive::archiveListToFile(kRecords, record, path));
    // Read twice, as a run reads its lists each time it becomes active.
    for (int pass = 0; pass < 2; ++pass) {
        const auto bytes = core::readWholeFile(path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(sha256(*bytes), "c39dcf8240a7313a5d184e432d1e7780971ffb3ed2b1b3188d768d5293cd5c66");
        std::size_t read = 0;
        bool same = true;
        EXPECT_TRUE(KeyedArchive::unarchiveListFile(path, [&](Value&& element) {
            same = same && element.toJson() == record(read).toJson();
            ++read;
        }));
        EXPECT_EQ(read, kRecords);
        EXPECT_TRUE(same);
    }
    // What is no list file is refused at once, a folder or a pipe named like one included.
    const std::string pipe = home.path() + "/pipe.plist";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(home.path() + "/empty.plist");
    for (const std::string& notAList :
         {home.path() + "/missing.plist", home.path(), pipe, home.path() + "/empty.plist"}) {
        EXPECT_FALSE(KeyedArchive::unarchiveListFile(notAList, [](Value&&) {})) << notAList;
        EXPECT_FALSE(KeyedArchive::unarchiveFile(notAList)) << notAList;
    }
}

// The heap's bytes handed out and not yet given back, as its allocator counts them: the address
// sanitizer's where it runs, the C library's otherwise.
std::int64_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

// A long list written and read leaves none of its working memory behind in the process: its arrays and
// the buffer the file was read into go back, whatever a short list keeps for the next one.
TEST(ListBytes, ALongListLeavesNoWorkingMemoryBehind) {
    TempHome home;
    const std::string path = home.path() + "/downloading.plist";
    std::size_t read = 0;
    auto count = [&read](Value&&) { ++read; };
    // A short list first: what is kept between lists is in place before the count starts.
    ASSERT_TRUE(KeyedArchive::archiveListToFile(300, record, path));
    ASSERT_TRUE(KeyedArchive::unarchiveListFile(path, count));
    const std::int64_t before = heapInUse();
    constexpr std::size_t kRecords = 10'000;
    ASSERT_TRUE(KeyedArchive::archiveListToFile(kRecords, record, path));
    const std::int64_t afterWrite = heapInUse();
    read = 0;
    ASSERT_TRUE(KeyedArchive::unarchiveListFile(path, count));
    EXPECT_EQ(read, kRecords);
    const std::int64_t afterRead = heapInUse();
    constexpr std::int64_t kBound = 1 << 20;
    EXPECT_LT(afterWrite - before, kBound) << "bytes held after the write";
    EXPECT_LT(afterRead - before, kBound) << "bytes held after the read";
}

// A binary property list of many values (the user defaults' shape): the same bytes as ever.
TEST(ListBytes, PropertyListsAreTheBytesOfEarlierRuns) {
    Value defaults = Value::object();
    for (int i = 0; i < 5'000; ++i)
        defaults.set("answer" + std::to_string(i), i % 3 == 0 ? Value("第" + std::to_string(i) + "题的答案")
                                                   : i % 3 == 1 ? Value(static_cast<long long>(i) * 977)
                                                                : Value(i % 2 == 0));
    const auto bytes = PropertyList::serialize(defaults, PropertyList::Format::Binary);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 146'502u);
    EXPECT_EQ(sha256(*bytes), "fb4dc5cf1f4ed8e9bab7a251377f4a8db0019457c784696080ed000d7c82a57c");
}
