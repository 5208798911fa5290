#pragma once

#include "platform/core/Clock.h"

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
// Kept in one property list. A store that is missing or cannot be read only costs reading the files
// through again.
class VideoFileChecks {
public:
    static constexpr double kSettledSeconds = 2;

    // fileTimes is the clock the file system's times are on: the real one unless a test says otherwise
    // (the loop's clock may be a script's virtual time). A clock given here must outlive this.
    explicit VideoFileChecks(std::string storePath, const core::Clock* fileTimes = nullptr);

    // Why the file is not a whole video of videoId (any video for an empty id), as
    // VideoDownloader::videoFileFault tells; the file is read only when it does not look as it did
    // when it was last found whole.
    std::optional<std::string> fault(const std::string& path, const std::string& videoId);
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
};

} // namespace services
