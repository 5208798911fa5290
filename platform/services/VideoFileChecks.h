#pragma once

#include "platform/core/Clock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace services {

// The downloaded video files found whole (VideoDownloader::videoFileFault), each with how it looked
// then: its size, the times its bytes and its entry last changed, its inode and its video. A start
// checks the file of every finished lesson; reading each through for its digest would cost a second
// or more for a few dozen lessons, so a file that looks as it did when it was found whole is taken as
// whole without being read. Any write to it, a truncation or another file put in its place changes
// how it looks: the system sets the change time on every change, and nothing can set it back.
//
// A file changed within the file system's granularity of time after it was looked at could still look
// the same: a file is remembered only once it has not changed for a while (kSettledSeconds), so a file
// just downloaded is read through again at the next start, and looked at only after that.
//
// Kept in one property list, which is only a cache: a store that is missing, damaged or cannot be read
// only costs reading the files through again. One that could not be read is not written over in that
// run (a read error says nothing of its bytes), and one far larger than the files it may speak of
// warrant (kStoreBytesPerFile each) is set aside unread: reading it would hold the start for seconds.
class VideoFileChecks {
public:
    static constexpr double kSettledSeconds = 2;
    // What the store may hold for one file, far more than an entry takes (a path in Documents, its
    // look and its video: a few hundred bytes), and for none.
    static constexpr std::size_t kStoreBytesPerFile = 8 * 1024;
    static constexpr std::size_t kStoreBaseBytes = 64 * 1024;

    // files is how many files the store may speak of (the lessons of both lists); nothing when that is
    // not known (a list could not be read), and then the store is neither read nor written, so that
    // what it keeps of the lessons not known stays. fileTimes is the clock the file system's times are
    // on: the real one unless a test says otherwise (the loop's clock may be a script's virtual time).
    // A clock given here must outlive this.
    VideoFileChecks(std::string storePath, std::optional<std::size_t> files,
                    const core::Clock* fileTimes = nullptr);

    // Why the file is not a whole video of videoId (any video for an empty id), as
    // VideoDownloader::videoFileFault tells; the file is read only when it does not look as it did
    // when it was last found whole. unreadable, when given, tells a file that could not be read through
    // from one found wrong.
    std::optional<std::string> fault(const std::string& path, const std::string& videoId,
                                     bool* unreadable = nullptr);
    // Drops what is kept of the file: the next fault reads it through (the player could not play it).
    void forget(const std::string& path);
    // Forgets every file that fault was not asked about since this was made: a start asks about every
    // file a list names, and the others are gone or belong to no lesson.
    void forgetOthers();
    // Writes the store when something changed. Answers whether the store is as held here.
    bool save();

private:
    struct Look {
        std::string stamp;
        std::string videoId;
    };
    // How the regular file at path looks now, and whether it has not changed for kSettledSeconds;
    // nothing when there is none.
    struct Stamp {
        std::string text;
        bool settled = false;
    };
    std::optional<Stamp> stampOf(const std::string& path) const;
    void remember(const std::string& path, const std::string& stamp, const std::string& videoId);

    std::string m_storePath;
    const core::Clock* m_fileTimes;
    std::unordered_map<std::string, Look> m_whole;
    std::unordered_set<std::string> m_asked;
    bool m_changed = false;
    // The store was there and could not be read, or was left unread: it is left as it is.
    bool m_storeUnread = false;
};

} // namespace services
