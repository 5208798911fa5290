/*
 * Drives the school's video service over HTTP through three kinds of request: play information,
 * sealed media and the signed download form. The helpers build the requests, and media() carries
 * the optional Range header for both the plain path and the download form. The range tests fetch
 * the whole file first and compare each part with a slice of it, so no file size is written down
 * here. Knobs set through school() change how one video is answered and outlast a single request,
 * so the order of steps inside a test matters.
 */
#include "ServerTestFixture.h"

#include "platform/core/MediaContainer.h"

namespace {

using servertest::ServerTest;

constexpr const char* kUser = "7E51A08F3C26B4D9";
constexpr const char* kKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";
constexpr const char* kVideo = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602";

class VideoServiceTest : public ServerTest {
protected:
    // The key goes into the hash but not into the address, so the service has to know it to check
    // the request. The hashed text keeps the query's order, with the key where the hash would
    // stand. The time is a constant, which the tests need the service to accept.
    httplib::Result playInfo(const std::string& videoId, const std::string& key = kKey) {
        const std::string time = "1767225600";
        const std::string hash = core::md5Hex("userid=" + std::string(kUser) + "&videoid=" + videoId +
                                              "&time=" + time + "&key=" + key);
        return m_client->Get(("/video/playinfo?userid=" + std::string(kUser) + "&videoid=" + videoId +
                              "&time=" + time + "&hash=" + hash)
                                 .c_str());
    }
    // The download form of a video, signed with key.
    httplib::Result download(const std::string& videoId, const std::string& range = "",
                             const std::string& key = kKey) {
        const std::string time = "1767225600";
        const std::string hash = core::md5Hex("userid=" + std::string(kUser) + "&videoid=" + videoId +
                                              "&time=" + time + "&key=" + key);
        return media("video/download?userid=" + std::string(kUser) + "&videoid=" + videoId + "&time=" + time +
                         "&hash=" + hash,
                     range);
    }
    httplib::Result media(const std::string& path, const std::string& range = "") {
        httplib::Headers headers;
        if (!range.empty()) headers.emplace("Range", range);
        return m_client->Get(("/" + path).c_str(), headers);
    }
    // The clear payload of a file, or of a part of it starting at file offset `from`.
    static std::string openSeal(std::string bytes, const std::string& videoId, std::size_t from) {
        const std::size_t header = core::MediaHeader::kHeaderSize;
        // The header lies in the clear, so whatever part of it starts the bytes is stepped over,
        // and the seal is toggled by payload offset. With from 0 the skip is the whole header and
        // the offset is 0; with from 100 past the header the skip is 0 and the offset 100.
        const std::size_t skip = from < header ? header - from : 0;
        // A piece that ends inside the header holds no payload, and the subtraction of sizes below
        // would wrap around.
        if (bytes.size() > skip)
            core::toggleMediaSeal(videoId, static_cast<std::int64_t>(from + skip - header),
                                  bytes.data() + skip, bytes.size() - skip);
        return bytes;
    }
};

TEST_F(VideoServiceTest, PlayInformationListsTheQualitiesWithTheirMedia) {
    const auto reply = json(playInfo(kVideo));
    ASSERT_EQ(reply["status"], 0) << reply.dump();
    EXPECT_EQ(reply["defaultquality"], 20);
    EXPECT_EQ(reply["qualityDescription"], nlohmann::json({"普通", "清晰", "高清"}));
    ASSERT_EQ(reply["qualities"].size(), 3u);
    EXPECT_EQ(reply["qualities"][1]["desp"], "清晰");
    const std::string url = reply["qualities"][1]["playurl"];
    EXPECT_NE(url.find("/video/media/" + std::string(kVideo) + "/20.pcm"), std::string::npos) << url;

    // A default that matches no entry and a video of one quality are served as they are.
    EXPECT_EQ(json(playInfo("8F3A1C2B7D6E4F5098A1B2C3D4E5F601"))["defaultquality"], 40);
    EXPECT_EQ(json(playInfo("8F3A1C2B7D6E4F5098A1B2C3D4E5F603"))["qualities"].size(), 1u);
}

TEST_F(VideoServiceTest, RefusedPlayInformationCarriesAStatusAndItsWords) {
    // The unknown video is asked for with a correct signature, so -3 answers the id alone; the
    // known one is signed with another key and gets -2.
    struct Case {
        std::string videoId, key;
        int status;
    } cases[] = {{"NOSUCHVIDEO", kKey, -3}, {kVideo, "wrong key", -2}};
    for (const auto& c : cases) {
        const auto reply = json(playInfo(c.videoId, c.key));
        EXPECT_EQ(reply["status"], c.status) << reply.dump();
        EXPECT_TRUE(reply["statusinfo"].is_string());
    }
    ASSERT_TRUE(school().setVideoKnob(kVideo, "status=7"));
    EXPECT_EQ(json(playInfo(kVideo))["status"], 7);
    std::string error;
    EXPECT_FALSE(school().setVideoKnob(kVideo, "speed=3", &error));
    EXPECT_NE(error.find("no such knob"), std::string::npos);
}

TEST_F(VideoServiceTest, MediaIsSealedWholeAndByRange) {
    const std::string path = "video/media/" + std::string(kVideo) + "/10.pcm";
    const auto whole = media(path);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    const auto header = core::MediaHeader::decode(whole->body);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->sealed);
    EXPECT_EQ(header->duration, 1805);
    EXPECT_EQ(static_cast<std::int64_t>(whole->body.size()), core::MediaHeader::kHeaderSize + header->length);

    // The payload is scrambled; opened, it matches its digest.
    const std::string payload = whole->body.substr(core::MediaHeader::kHeaderSize);
    EXPECT_NE(payload, openSeal(payload, kVideo, core::MediaHeader::kHeaderSize));
    core::MediaDigest digest;
    const std::string clear = openSeal(whole->body, kVideo, 0).substr(core::MediaHeader::kHeaderSize);
    digest.update(clear.data(), clear.size());
    EXPECT_EQ(digest.hex(), header->digest);

    // A range is the same bytes as the whole file's.
    const auto part = media(path, "bytes=1000-1999");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    // Both ends of a byte range count, so 1000-1999 is 1000 bytes, still sealed.
    EXPECT_EQ(part->body, whole->body.substr(1000, 1000));

    // Told to ignore ranges, the service answers the whole file.
    ASSERT_TRUE(school().setVideoKnob(kVideo, "ignore-range"));
    const auto ignored = media(path, "bytes=1000-1999");
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->status, 200);
    EXPECT_EQ(ignored->body, whole->body);
}

TEST_F(VideoServiceTest, RangesEndAtTheFileAndOnesPastItAreRefused) {
    const std::string path = "video/media/" + std::string(kVideo) + "/10.pcm";
    const auto whole = media(path);
    ASSERT_TRUE(whole);
    const std::string& file = whole->body;
    const std::size_t size = file.size();
    const auto text = [](std::size_t number) { return std::to_string(number); };
    struct Case {
        std::string range;
        std::size_t first, last; // of a 206 answer
        bool refused = false;    // 416
    };
    // Were the file 5000 bytes, 0-5100 and -5050 would both give 0-4999, 4990-5000 would give
    // 4990-4999, and -100 would give 4900-4999. A range that starts at 5000 or later is refused,
    // since the last byte is 4999, and so is -0, which asks for no bytes.
    const Case cases[] = {
        {"bytes=0-" + text(size + 100), 0, size - 1},
        {"bytes=" + text(size - 10) + "-" + text(size), size - 10, size - 1},
        {"bytes=" + text(size - 1) + "-", size - 1, size - 1},
        {"bytes=-100", size - 100, size - 1},
        {"bytes=-" + text(size + 50), 0, size - 1},
        {"bytes=" + text(size) + "-", 0, 0, true},
        {"bytes=" + text(size) + "-" + text(size + 10), 0, 0, true},
        {"bytes=" + text(size + 1) + "-", 0, 0, true},
        {"bytes=999999999999999999-", 0, 0, true},
        {"bytes=-0", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const auto answer = media(path, c.range);
        ASSERT_TRUE(answer);
        if (c.refused) {
            EXPECT_EQ(answer->status, 416);
            EXPECT_EQ(answer->get_header_value("Content-Range"), "bytes */" + text(size));
            EXPECT_EQ(answer->body, "");
            continue;
        }
        EXPECT_EQ(answer->status, 206);
        EXPECT_EQ(answer->get_header_value("Content-Range"),
                  "bytes " + text(c.first) + "-" + text(c.last) + "/" + text(size));
        // The last byte is part of the range, hence the + 1. The comparison stays inside
        // EXPECT_TRUE, so a failure prints the size and not the binary bytes.
        EXPECT_TRUE(answer->body == file.substr(c.first, c.last - c.first + 1)) << answer->body.size();
    }
    // The download form answers its file alike.
    const auto resumed = download(
        kVideo, "bytes=" + text(media("video/media/" + std::string(kVideo) + "/20.pcm")->body.size()) + "-");
    // The range began at the size of 20.pcm, the file the download form serves, as when a finished
    // download is resumed; no byte is left to send.
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->status, 416);
}

TEST_F(VideoServiceTest, KnobsDropAndRefuseUntilUp) {
    const std::string path = "video/media/" + std::string(kVideo) + "/10.pcm";
    ASSERT_TRUE(school().setVideoKnob(kVideo, "drop=5000"));
    const auto dropped = media(path);
    // The cut can reach the client as no result at all or as a short body, and either one passes.
    EXPECT_TRUE(!dropped || dropped->body.size() < 10000) << "the connection ends after the bytes asked";

    ASSERT_TRUE(school().setVideoKnob(kVideo, "down"));
    const auto refused = media(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(playInfo(kVideo)->status, 503);

    ASSERT_TRUE(school().setVideoKnob(kVideo, "up"));
    EXPECT_EQ(json(playInfo(kVideo))["status"], 0);
    EXPECT_EQ(media(path, "bytes=0-9")->status, 206);
}

TEST_F(VideoServiceTest, TheDownloadFormGivesTheDefaultQualityByRangesToSignedRequestsOnly) {
    const auto whole = media("video/media/" + std::string(kVideo) + "/20.pcm");
    ASSERT_TRUE(whole);
    const auto form = download(kVideo);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    EXPECT_TRUE(form->body == whole->body) << "the default quality, 清晰";
    const auto rest = download(kVideo, "bytes=1000-");
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, 206);
    // The open end is filled in with the last byte: for a file of 5000 bytes this reads "bytes
    // 1000-4999/5000".
    EXPECT_EQ(rest->get_header_value("Content-Range"), "bytes 1000-" +
                                                           std::to_string(whole->body.size() - 1) + "/" +
                                                           std::to_string(whole->body.size()));
    EXPECT_TRUE(rest->body == whole->body.substr(1000));
    // Each range asked is in the log.
    const auto logged = school().requestLog();
    // The ranged download was the last request sent, so its entry is at the back of the log; a
    // request added just before the log is read would take its place.
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().path, "video/download");
    EXPECT_EQ(logged.back().range, "bytes=1000-");

    // Refusals are sent whole, a range asked or not.
    struct Case {
        std::string videoId, key, knob;
        int status;
    } cases[] = {{kVideo, "wrong key", "", 403}, {"NOSUCHVIDEO", kKey, "", 404}, {kVideo, kKey, "down", 503}};
    // The down case has to come last, because its knob stays set for the video that the first case
    // also asks for.
    for (const auto& c : cases) {
        if (!c.knob.empty()) {
            ASSERT_TRUE(school().setVideoKnob(c.videoId, c.knob));
        }
        const auto refused = download(c.videoId, "bytes=5-", c.key);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, c.status) << c.videoId;
        // Applying bytes=5- to the refusal would add this header and cut five characters off its
        // message.
        EXPECT_FALSE(refused->has_header("Content-Range"));
        EXPECT_GT(refused->body.size(), 5u) << refused->body;
    }
}

} // namespace
