/*
 * Runs the video downloader against a local HTTP server and checks the file on disk, the callbacks
 * and the requests the server logged. The fixture fetches the served video as a reference, builds
 * downloaders whose blocks write into an Events record, and runs the main loop until a download
 * ends. Tests shape the answers with knobs or injected faults, which must be set before the start
 * or resume that is to meet them. Events gathers over several runs, so it is emptied before a run
 * that is to be judged alone. The stored results of file checks are tested as well, with a clock
 * set by hand and simulated read errors.
 */
#include "platform/services/VideoDownloader.h"
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/services/VideoFileChecks.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/VeltaroTest.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUser = "7E51A08F3C26B4D9";
constexpr const char* kKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";
constexpr const char* kVideo = "8F3A1C2B7D6E4F5098A1B2C3D4E5F604"; // 962 s, default quality 10
// The payload takes 600 bytes for a second of video: 962 * 600 = 577200, and the header comes on
// top.
constexpr std::int64_t kVideoBytes = core::MediaHeader::kHeaderSize + 962 * 600;

// What one downloader told, in order.
struct Events {
    // Totals reached so far, not sizes of single pieces: after a resume the last entry is still
    // the full size of the file.
    std::vector<std::int64_t> progress;
    std::vector<std::string> failures;
    // A count shows a finish that is told twice, which a flag would hide.
    int finished = 0;

    bool ended() const { return finished > 0 || !failures.empty(); }
};

class VideoDownloaderTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        VeltaroTest::SetUp();
        // Sends a start() without an address of its own to the local server.
        services::HostedVideoPlayer::setServiceAddress(server().baseUrl() + "video/");
        httplib::Client client("127.0.0.1", server().port());
        // The reference is read from the media path and not through video/download, so it doesn't
        // show among the requests the tests count.
        const auto reply = client.Get(std::string("/video/media/") + kVideo + "/10.pcm");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        m_served = reply->body;
    }

    std::string pathOf(const std::string& name) const { return core::Sandbox::documents() + "/" + name; }

    // The blocks hold events by reference, so it must outlive the downloader. The tests declare it
    // first, which makes it the last to be destroyed.
    std::unique_ptr<services::VideoDownloader> downloader(Events& events, const std::string& path,
                                                          const std::string& videoId = kVideo) {
        auto made = std::make_unique<services::VideoDownloader>(kUser, videoId, kKey, path);
        made->setTimeoutSeconds(5);
        made->setProgressBlock([&events](std::int64_t bytes) { events.progress.push_back(bytes); });
        made->setFailBlock([&events](const std::string& error) { events.failures.push_back(error); });
        made->setFinishBlock([&events] { ++events.finished; });
        return made;
    }

    // A failure ends the wait just as a finish does, so true says nothing of success; false means
    // that neither came in time.
    static bool runUntilEnded(const Events& events, double seconds = 20) {
        return core::RunLoop::main().runUntil([&] { return events.ended(); }, seconds);
    }
    // Runs the loop until the downloader told of at least this many bytes.
    static bool runUntilBytes(const Events& events, std::int64_t bytes) {
        // An end stops the wait as well, so a download that fails early doesn't hold up the test.
        // A caller that needs it still running has to check ended() afterwards.
        return core::RunLoop::main().runUntil(
            [&] { return events.ended() || (!events.progress.empty() && events.progress.back() >= bytes); });
    }
    // Runs the loop in real time for a while, whatever happens.
    static void runFor(double seconds) {
        // The condition is never met, so the loop runs for the full time and callbacks that are
        // due still get through.
        core::RunLoop::main().runUntil([] { return false; }, seconds);
    }

    // The default quality's file as the video service gives it without knobs.
    const std::string& servedFile() const { return m_served; }
    // Whether the file holds exactly the first bytes of the served file (all of them by default).
    bool holdsServed(const std::string& path, std::size_t bytes = std::string::npos) const {
        // A file that can't be read counts as not holding the bytes. With npos, substr gives the
        // whole reference, so a file that is too long fails too.
        const auto file = core::readWholeFile(path);
        return file && *file == m_served.substr(0, bytes);
    }
    // Three bytes of the payload changed where they lie: the header and the length stay right.
    static void changeThreeBytes(const std::string& path) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // 299999 is the last byte of a file cut at 300000, so this also works on such a partial
        // download without making it longer.
        for (std::streamoff at : {1000, 150000, 299999}) {
            file.seekp(at);
            file.put('!');
        }
    }
    static std::int64_t sizeOf(const std::string& path) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // A missing file gives -1, so it can be told from an empty one and a comparison fails
        // instead of throwing.
        return error ? -1 : static_cast<std::int64_t>(size);
    }
    // How many descriptors of this process have the file open.
    static int openCount(const std::string& path) {
        int count = 0;
        // The entries here are symbolic links to what each descriptor has open. The folder's own .
        // and .. are no links, so readlink fails on them and the length check skips them. The
        // comparison is by text, so path has to be absolute and without links in it.
        DIR* folder = ::opendir("/proc/self/fd");
        while (dirent* entry = folder ? ::readdir(folder) : nullptr) {
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            // readlink adds no terminating zero, so the text must be built from the length it
            // returns.
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
            if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path) ++count;
        }
        if (folder) ::closedir(folder);
        return count;
    }

private:
    std::string m_served;
};

TEST_F(VideoDownloaderTest, DownloadsTheDefaultQualityToTheLastByte) {
    Events events;
    const std::string path = pathOf("lesson.pcm");
    auto loader = downloader(events, path);
    loader->start();
    ASSERT_TRUE(runUntilEnded(events));
    ASSERT_TRUE(events.failures.empty()) << events.failures.front();
    EXPECT_EQ(events.finished, 1);
    EXPECT_EQ(loader->remoteFileSize(), kVideoBytes);
    ASSERT_FALSE(events.progress.empty());
    EXPECT_EQ(events.progress.back(), kVideoBytes);
    // Equal neighbours count as sorted: a total may be told twice, but it must not fall.
    EXPECT_TRUE(std::is_sorted(events.progress.begin(), events.progress.end()));
    const auto file = core::readWholeFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(static_cast<std::int64_t>(file->size()), kVideoBytes);
    const auto downloads = requestsTo("video/download");
    ASSERT_EQ(downloads.size(), 1u);
    // A first start has nothing to continue from, so it asks for the file without a range.
    EXPECT_TRUE(downloads[0].range.empty());
}

TEST_F(VideoDownloaderTest, PauseStopsAtOnceAndResumeAsksTheRestByRangeAndAppends) {
    // Slows the answer down, so that there is time to pause between the first 20000 bytes and the
    // end.
    ASSERT_TRUE(server().setVideoKnob(kVideo, "rate=100000"));
    Events events;
    const std::string path = pathOf("paused.pcm");
    auto loader = downloader(events, path);
    loader->start();
    ASSERT_TRUE(runUntilBytes(events, 20000));
    ASSERT_FALSE(events.ended());
    loader->pause();
    EXPECT_EQ(openCount(path), 0) << "the file is closed when pause returns";
    // Where the pause lands isn't known beforehand, so the size is read from the disk and the
    // later checks build on it.
    const std::int64_t kept = sizeOf(path);
    const std::size_t told = events.progress.size();
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, kVideoBytes);
    runFor(0.3);
    EXPECT_EQ(sizeOf(path), kept) << "no byte after pause";
    EXPECT_EQ(events.progress.size(), told) << "no callback after pause";
    EXPECT_FALSE(events.ended());
    EXPECT_EQ(loader->remoteFileSize(), kVideoBytes);

    ASSERT_TRUE(server().setVideoKnob(kVideo, "up"));
    // Takes the first start's request out of the log, so that the count below covers the resume
    // alone.
    clearRequestLog();
    loader->resume();
    ASSERT_TRUE(runUntilEnded(events));
    ASSERT_TRUE(events.failures.empty()) << events.failures.front();
    EXPECT_EQ(events.progress.back(), kVideoBytes);
    const auto asked = requestsTo("video/download");
    ASSERT_EQ(asked.size(), 1u);
    // Offsets count from 0, so the size on disk is also the first missing offset: with 24576 bytes
    // kept, the range is bytes=24576-.
    EXPECT_EQ(asked[0].range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_TRUE(holdsServed(path)) << "the rest was appended to the kept bytes";
}

TEST_F(VideoDownloaderTest, AWholeFileAnswerToARangeStartsTheFileOver) {
    ASSERT_TRUE(server().setVideoKnob(kVideo, "rate=100000"));
    Events events;
    const std::string path = pathOf("whole.pcm");
    auto loader = downloader(events, path);
    loader->start();
    ASSERT_TRUE(runUntilBytes(events, 20000));
    loader->pause();
    ASSERT_TRUE(server().setVideoKnob(kVideo, "up"));
    // The ranged request now gets the whole file. Appended to the kept bytes, it would make a file
    // that is too long and has a second header in its middle.
    ASSERT_TRUE(server().setVideoKnob(kVideo, "ignore-range"));
    loader->resume();
    ASSERT_TRUE(runUntilEnded(events));
    ASSERT_TRUE(events.failures.empty()) << events.failures.front();
    EXPECT_TRUE(holdsServed(path)) << "not the answer appended to the kept bytes";
}

// Bytes changed on the way (here three bytes of the kept part, before the rest is appended) leave the
// header and the length right, but not the digest the player verifies: the download fails, not finishes.
TEST_F(VideoDownloaderTest, AFileWhosePayloadChangedOnTheWayFails) {
    // Breaks the first answer off after 300000 bytes, which leaves a partial file that can be
    // changed before the rest is fetched.
    ASSERT_TRUE(server().setVideoKnob(kVideo, "drop=300000"));
    Events events;
    const std::string path = pathOf("changed.pcm");
    auto loader = downloader(events, path);
    loader->start();
    ASSERT_TRUE(runUntilEnded(events));
    ASSERT_EQ(sizeOf(path), 300000);
    changeThreeBytes(path);
    ASSERT_TRUE(server().setVideoKnob(kVideo, "up"));
    // Without this the failure of the broken-off start would still be there, ended() would be true
    // at once and nobody would wait for the resume.
    events = {};
    loader->resume();
    ASSERT_TRUE(runUntilEnded(events));
    EXPECT_EQ(events.finished, 0);
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find("digest"), std::string::npos) << events.failures[0];
    // The full length shows that the rest did arrive and that the bad file was left where it is.
    EXPECT_EQ(sizeOf(path), kVideoBytes);
    // Checked on its own, the file gives word for word the failure that the download told.
    EXPECT_EQ(services::VideoDownloader::videoFileFault(path, kVideo), events.failures[0]);

    events = {};
    // start() fetches the file from its beginning, which gets rid of the changed bytes; a resume
    // would have kept them.
    loader->start();
    ASSERT_TRUE(runUntilEnded(events));
    EXPECT_EQ(events.finished, 1) << "started again, it finishes";
    EXPECT_FALSE(services::VideoDownloader::videoFileFault(path, kVideo));
}

// A file found whole is taken as whole again without being read only while it looks as it did: one just
// written is not remembered at all (a change within the same tick of the file system's clock would not
// show), and bytes changed in place with their times set back, or another video, are found out.
TEST_F(VideoDownloaderTest, CheckedFilesAreReadAgainOnceTheyChanged) {
    const std::string path = pathOf("kept.pcm");
    const std::string store = core::Sandbox::library() + "/checks.plist";
    ASSERT_TRUE(core::writeFileAtomically(path, servedFile()));
    {
        services::VideoFileChecks checks(store, 1);
        // fault() gives no value for a whole file and a text for a wrong one, so false means that
        // the check passed.
        EXPECT_FALSE(checks.fault(path, kVideo));
        EXPECT_TRUE(checks.save());
        EXPECT_FALSE(core::pathStatus(store).exists()) << "a file just written is not remembered";
    }
    // The file system's clock as it will be once the file has been left alone for a while.
    const core::ManualClock later(core::RealClock().now() + 10);
    {
        services::VideoFileChecks checks(store, 1, &later);
        EXPECT_FALSE(checks.fault(path, kVideo));
        // The ids differ in the last character alone, 4 and 1. A good result for one must not
        // answer for the other, and the text names the video that the file holds.
        EXPECT_EQ(checks.fault(path, "8F3A1C2B7D6E4F5098A1B2C3D4E5F601").value_or(""),
                  std::string("the file is the video ") + kVideo);
        ASSERT_TRUE(checks.save());
        ASSERT_TRUE(core::pathStatus(store).exists());
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    changeThreeBytes(path);
    // The change kept the length, and putting both times back makes the file look untouched by
    // those as well. The change time of the inode is what utimensat cannot set back.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // A new object starts from the store saved above, so it has a good result on record that it
    // must not trust.
    services::VideoFileChecks checks(store, 1, &later);
    EXPECT_NE(checks.fault(path, kVideo).value_or("").find("digest"), std::string::npos);

    // A store that cannot be read costs only reading the files again; one whose read failed (a read
    // error says nothing of its bytes) is not written over in that run, and neither is a file whose read
    // failed taken for one found wrong.
    ASSERT_TRUE(core::writeFileAtomically(store, "no list"));
    // Undoes the three changed bytes, so that the checks from here on meet a whole file.
    ASSERT_TRUE(core::writeFileAtomically(path, servedFile()));
    services::VideoFileChecks unread(store, 1, &later);
    EXPECT_FALSE(unread.fault(path, kVideo));
    EXPECT_TRUE(unread.save());
    // What the save just wrote, kept to show later that a run whose read of the store failed
    // leaves it alone.
    const auto kept = core::readWholeFile(store);
    ASSERT_TRUE(kept);
    core::failReadsForTesting(store, EIO, 1);
    services::VideoFileChecks failed(store, 1, &later);
    // The 1 makes a single read fail: the first fault() below meets the error, the second reads
    // the file and finds it whole.
    core::failReadsForTesting(path, EIO, 1);
    bool unreadable = false;
    // A read error gives a fault text too, so the flag is what tells an unreadable file from a
    // wrong one. A later call that can read the file sets it back to false.
    EXPECT_TRUE(failed.fault(path, kVideo, &unreadable));
    EXPECT_TRUE(unreadable);
    EXPECT_FALSE(failed.fault(path, kVideo, &unreadable)) << "read again, it is whole";
    EXPECT_FALSE(unreadable);
    EXPECT_FALSE(failed.save());
    EXPECT_EQ(core::readWholeFile(store), kept);
    // The simulated errors are held outside the objects of this test, so they are cleared before
    // another test reads a file.
    core::clearReadFaultsForTesting();
}

TEST_F(VideoDownloaderTest, FailuresKeepThePartialFile) {
    struct Case {
        const char* knob;
        bool resumed; // the failure meets a resume, not the first start
        const char* error;
    };
    // A first answer cut after 50000 bytes, a resume turned away with 503, and a resume cut after
    // 30000 further bytes.
    for (const Case& c : {Case{"drop=50000", false, "connection ended"}, Case{"down", true, "HTTP 503"},
                          Case{"drop=30000", true, "connection ended"}}) {
        SCOPED_TRACE(c.knob);
        server().clearVideoKnobs();
        Events events;
        const std::string path = pathOf(std::string("failed-") + c.knob + ".pcm");
        auto loader = downloader(events, path);
        std::int64_t kept = 0;
        if (c.resumed) {
            ASSERT_TRUE(server().setVideoKnob(kVideo, "rate=100000"));
            loader->start();
            ASSERT_TRUE(runUntilBytes(events, 20000));
            loader->pause();
            kept = sizeOf(path);
            // The slow rate was needed just for the pause; it goes before the knob under test is
            // set.
            server().clearVideoKnobs();
        }
        ASSERT_TRUE(server().setVideoKnob(kVideo, c.knob));
        c.resumed ? loader->resume() : loader->start();
        ASSERT_TRUE(runUntilEnded(events));
        EXPECT_EQ(events.finished, 0);
        ASSERT_EQ(events.failures.size(), 1u);
        EXPECT_NE(events.failures[0].find(c.error), std::string::npos) << "[" << events.failures[0] << "]";
        // c.knob + 5 skips the five characters of "drop=", so "drop=50000" gives 50000. The knob
        // "down" brings no video bytes, hence 0.
        const std::int64_t dropped = c.knob == std::string("down") ? 0 : std::stoll(c.knob + 5);
        // New bytes add to the kept ones: with 20480 kept, "drop=30000" has to leave 50480.
        EXPECT_EQ(sizeOf(path), kept + dropped) << "every byte that came is kept";
        // Comparing the content, and not just the size, also shows that the body of an error
        // answer was not written into the video.
        EXPECT_EQ(core::readWholeFile(path),
                  servedFile().substr(0, static_cast<std::size_t>(kept + dropped)));
    }
}

TEST_F(VideoDownloaderTest, AResumeAnsweredWithAnotherFileOrPlaceFailsAndLeavesTheKeptBytes) {
    // A media file of 1000 bytes; the first answer breaks off after 400 of them, the resume gets one of
    // the scripted answers below.
    const std::string payload(1000 - core::MediaHeader::kHeaderSize, 'b');
    // The header has to describe the payload truthfully, because the last case is to finish and a
    // finished file is checked against its digest.
    core::MediaDigest digest;
    digest.update(payload.data(), payload.size());
    core::MediaHeader header;
    header.duration = 1;
    header.quality = 10;
    header.digest = digest.hex();
    header.length = static_cast<std::int64_t>(payload.size());
    header.videoId = "SCRIPTED";
    const std::string file = header.encode().value() + payload;
    struct Case {
        const char* contentRange; // of a 206 answer
        const char* error;
    };
    // The handler reads the case through this pointer, so one server serves all of them; it has to
    // be set before the round's first request.
    const Case* current = nullptr;
    support::LocalHttpServer scripted;
    scripted.server().Get("/file", [&](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_header("Range")) {
            // Announces 1000 bytes but gives 400. Asked again at offset 400, the provider returns
            // false, which makes the library give up the answer and end the connection.
            response.set_content_provider(1000, "application/octet-stream",
                                          [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return offset < 400 && sink.write(file.data(), 400);
                                          });
            return;
        }
        response.status = 206;
        // An empty text stands for a 206 that has no Content-Range at all.
        if (*current->contentRange) response.set_header("Content-Range", current->contentRange);
        // Sent in chunks, so that the library leaves the scripted answer as it is.
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](std::size_t, httplib::DataSink& sink) {
                                                  // The same fitting 600 bytes go out in every case,
                                                  // so it is the header alone that decides between
                                                  // failure and finish.
                                                  sink.write(file.data() + 400, 600);
                                                  sink.done();
                                                  return true;
                                              });
    });
    scripted.start();
    // With 400 of 1000 bytes kept, the first case tells another total, 1200, the second begins at
    // 0 instead of 400, and the third tells no place. The fourth begins at 400 and leaves the
    // total open with *, which contradicts nothing and is accepted.
    for (const Case& c : {Case{"bytes 400-1199/1200", "the file changed on the server"},
                          Case{"bytes 0-599/1000", "asked from 400"},
                          Case{"", "without a usable Content-Range"}, Case{"bytes 400-999/*", nullptr}}) {
        SCOPED_TRACE(c.contentRange);
        current = &c;
        Events events;
        const std::string path = pathOf("scripted.pcm");
        auto loader = downloader(events, path);
        loader->start(scripted.baseUrl() + "file");
        ASSERT_TRUE(runUntilEnded(events));
        ASSERT_EQ(events.failures.size(), 1u);
        ASSERT_EQ(sizeOf(path), 400);
        // The resume is judged by its own callbacks, not by the failure of the broken-off start.
        events = {};
        loader->resume();
        ASSERT_TRUE(runUntilEnded(events));
        if (!c.error) {
            EXPECT_EQ(events.finished, 1) << "a range of an untold total ends at the size known before: "
                                          << (events.failures.empty() ? "" : events.failures[0]);
            EXPECT_TRUE(core::readWholeFile(path) == file);
            continue;
        }
        ASSERT_EQ(events.failures.size(), 1u);
        EXPECT_NE(events.failures[0].find(c.error), std::string::npos) << events.failures[0];
        EXPECT_TRUE(core::readWholeFile(path) == file.substr(0, 400)) << "the kept bytes are untouched";
    }
}

TEST_F(VideoDownloaderTest, AnAnswerThatIsNoVideoIsAFailureNotAFinish) {
    using server::Fault;
    struct Case {
        Fault fault;
        const char* error;
    };
    // For the first three kinds it is the content that gives the answer away, for the last two the
    // status or the connection.
    for (const Case& c : {Case{Fault::of(Fault::Kind::EmptyBody), "no video file"},
                          Case{Fault::of(Fault::Kind::OneSpace), "no video file"},
                          Case{Fault::of(Fault::Kind::NonJson), "no video file"},
                          Case{Fault::of(Fault::Kind::Http500), "HTTP 500"},
                          Case{Fault::of(Fault::Kind::DropConnection), "connection ended"}}) {
        Events events;
        const std::string path = pathOf("faulted.pcm");
        auto loader = downloader(events, path);
        injectFault("video/download", c.fault);
        loader->start();
        ASSERT_TRUE(runUntilEnded(events));
        EXPECT_EQ(events.finished, 0) << c.error;
        ASSERT_EQ(events.failures.size(), 1u) << c.error;
        EXPECT_NE(events.failures[0].find(c.error), std::string::npos) << events.failures[0];
        // The same fault meeting a resume leaves the kept bytes, and the next resume finishes.
        ASSERT_TRUE(server().setVideoKnob(kVideo, "drop=20000"));
        events = {};
        loader->start();
        ASSERT_TRUE(runUntilEnded(events));
        server().clearVideoKnobs();
        // An injected fault hits one request: the next resume meets it, and the one after that
        // finishes although nothing clears it.
        injectFault("video/download", c.fault);
        events = {};
        loader->resume();
        ASSERT_TRUE(runUntilEnded(events));
        EXPECT_EQ(events.finished, 0) << c.error;
        // After a 500 or a dropped connection the 20000 bytes must still be there. For the other
        // kinds the bound is 0, which leaves the size open but still asks for a file, as sizeOf
        // gives -1 when there is none.
        EXPECT_GE(sizeOf(path),
                  c.fault.kind == Fault::Kind::Http500 || c.fault.kind == Fault::Kind::DropConnection ? 20000
                                                                                                      : 0);
        events = {};
        loader->resume();
        ASSERT_TRUE(runUntilEnded(events));
        EXPECT_EQ(events.finished, 1)
            << c.error << ": " << (events.failures.empty() ? "" : events.failures[0]);
        EXPECT_TRUE(holdsServed(path)) << c.error;
    }
}

TEST_F(VideoDownloaderTest, NoByteWithinTheTimeOutFails) {
    ASSERT_TRUE(server().setVideoKnob(kVideo, "rate=1"));
    Events events;
    const std::string path = pathOf("slow.pcm");
    auto loader = downloader(events, path);
    // Replaces the 5 s of the fixture and stays far below the 5 s the loop waits, so the end comes
    // from the downloader's own time-out.
    loader->setTimeoutSeconds(0.3);
    loader->start();
    ASSERT_TRUE(runUntilEnded(events, 5));
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find("no byte came for 0.3 s"), std::string::npos) << events.failures[0];
    EXPECT_TRUE(core::pathStatus(path).exists());
}

TEST_F(VideoDownloaderTest, AFullDiskFailsTheDownload) {
    Events events;
    // On Linux, writing to /dev/full fails with ENOSPC, so this acts like a full disk without
    // filling one.
    auto loader = downloader(events, "/dev/full");
    loader->start();
    ASSERT_TRUE(runUntilEnded(events));
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find("No space left on device"), std::string::npos) << events.failures[0];
}

TEST_F(VideoDownloaderTest, ASecondDownloadOfAFileBeingWrittenFailsAndLeavesTheFirstAlone) {
    ASSERT_TRUE(server().setVideoKnob(kVideo, "rate=1000000"));
    Events first;
    Events second;
    const std::string path = pathOf("shared.pcm");
    auto writer = downloader(first, path);
    writer->start();
    ASSERT_TRUE(runUntilBytes(first, 10000));
    auto intruder = downloader(second, path);
    intruder->start();
    ASSERT_TRUE(runUntilEnded(second));
    ASSERT_EQ(second.failures.size(), 1u);
    EXPECT_NE(second.failures[0].find("being written by another download"), std::string::npos)
        << second.failures[0];
    // The first download may have written more than it has told so far, hence at least and not
    // equal.
    EXPECT_GE(sizeOf(path), first.progress.back()) << "the first download's bytes were not cut";
    // Nor when the file was deleted under the first one and another stands at its path.
    ASSERT_TRUE(core::removeFile(path));
    second = {};
    // With the file removed nothing stands at the path, so the refusal can't come from looking at
    // a file there. The first download still has its file open and, on Linux, goes on writing to
    // it without a name.
    intruder->start();
    ASSERT_TRUE(runUntilEnded(second));
    ASSERT_EQ(second.failures.size(), 1u);
    EXPECT_FALSE(core::pathStatus(path).exists()) << "the second download created no file";
    ASSERT_TRUE(runUntilEnded(first));
    // The bytes came to the last one, so the failure below is about the missing file and not about
    // the transfer.
    EXPECT_EQ(first.progress.back(), kVideoBytes);
    ASSERT_EQ(first.failures.size(), 1u) << "a file deleted under its download is no finished download";
    EXPECT_NE(first.failures[0].find("gone"), std::string::npos) << first.failures[0];
}

TEST_F(VideoDownloaderTest, WritesNowhereButItsOwnPath) {
    const std::string elsewhere = pathOf("elsewhere.txt");
    ASSERT_TRUE(core::writeFileAtomically(elsewhere, "keep me"));
    const std::string link = pathOf("link.pcm");
    ASSERT_EQ(::symlink(elsewhere.c_str(), link.c_str()), 0);
    // A link to another file, a folder with a slash at the end, the parent folder and an empty
    // path: none of them names a plain file of its own.
    for (const std::string& path : {link, core::Sandbox::documents() + "/", pathOf(".."), std::string()}) {
        SCOPED_TRACE(path);
        Events events;
        auto loader = downloader(events, path);
        loader->start();
        ASSERT_TRUE(runUntilEnded(events));
        EXPECT_EQ(events.failures.size(), 1u);
    }
    // A download that followed the link would have replaced this text.
    EXPECT_EQ(core::readWholeFile(elsewhere), "keep me");
    EXPECT_EQ(requestsTo("video/download").size(), 0u) << "nothing was asked for";
}

} // namespace
