#pragma once

#include <map>
#include <optional>
#include <string>

// The cues of a subtitle file in SRT form (numbered cues, a start and end time, lines of text), and
// the text to show at a playback time.
class DWMediaSubtitle {
public:
    struct Cue {
        std::string index;
        double start = 0;
        double end = 0;
        std::string text;
    };
    // The reason of a failed parse.
    struct Error {
        std::string domain;
        long code = 0;
        std::string description;
    };

    explicit DWMediaSubtitle(std::optional<std::string> srtPath) : m_srtPath(std::move(srtPath)) {}

    const std::optional<std::string>& srtPath() const { return m_srtPath; }
    const std::optional<Error>& error() const { return m_error; }
    // The cues by their index text; a later cue of an index already seen replaces the earlier one.
    const std::map<std::string, Cue>& subtitles() const { return m_subtitles; }

    // Reads the file and replaces the cues; on failure keeps them and sets error().
    bool parse();
    // parse(), but without a path fails with "path (null)".
    bool start();
    // "HH:MM:SS,mmm" in seconds; the part after the comma counts milliseconds whatever its length.
    static double timeFromString(const std::string& text);
    // The text of the cue shown at a time (both ends inclusive); of overlapping cues, the one that
    // began last. Nothing when no cue covers the time.
    std::optional<std::string> searchWithTime(double seconds) const;
    void setErrorWithString(const std::string& message);

private:
    std::optional<std::string> m_srtPath;
    std::optional<Error> m_error;
    std::map<std::string, Cue> m_subtitles;
};
