/*
 * Turns an SRT file into a map of cues and answers which text belongs to a playback time. parse()
 * reads the whole file, refuses bytes that are not UTF-8, and walks the text with a Scanner that
 * passes over white space before its steps; each cue gives an index, two times and a text.
 * timeFromString() uses a second Scanner on each time. searchWithTime() reads only the stored map,
 * so it finds nothing until a parse has succeeded. Failures go into m_error.
 */
#include "client/Video/DWMediaSubtitle.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <regex>
#include <string_view>

namespace {

// Decodes the code point at `at` of UTF-8 text; `length` gets its size in bytes.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    // `at` must lie inside the text, since this byte is read unchecked.
    const auto byte = static_cast<unsigned char>(text[at]);
    length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // A sequence cut off by the end counts as one byte, so a caller that advances by `length`
    // never passes the end.
    if (at + length > text.size()) {
        length = 1;
        return byte;
    }
    // The lead byte gives its low bits and each further byte six more: C2 A0 starts as 2, then (2
    // << 6) | 0x20 makes 0xA0.
    char32_t point = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    for (std::size_t i = 1; i < length; ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return point;
}

// Takes a decoded code point, not a byte: the byte 0x85 also occurs inside other characters, such
// as C3 85.
bool isLineBreak(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Space separators and the tab.
bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // The top bits of the lead byte tell the length. A continuation byte (10xxxxxx) in this
        // place matches no case and gets 0, which fails the check.
        std::size_t length = byte < 0x80         ? 1
                             : (byte >> 5) == 6  ? 2
                             : (byte >> 4) == 14 ? 3
                             : (byte >> 3) == 30 ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
        at += length;
    }
    return true;
}

// A text scanner that passes over white space and line breaks before every step, as the platform's
// scanner does by default.
class Scanner {
public:
    // The scanner holds only a view, so the text must outlive it; parse() and timeFromString()
    // keep theirs alive for the whole scan.
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool isAtEnd() {
        skip();
        return m_at >= m_text.size();
    }
    // The characters up to the next line break (or the end); false when there were none.
    bool scanUpToLineBreak(std::string& out) {
        skip();
        const std::size_t begin = m_at;
        while (m_at < m_text.size()) {
            std::size_t length = 1;
            if (isLineBreak(codePointAt(m_text, m_at, length))) break;
            m_at += length;
        }
        out = std::string(m_text.substr(begin, m_at - begin));
        return m_at > begin;
    }
    // The characters up to the next occurrence of `mark` (or the end); false when there were none.
    bool scanUpTo(std::string_view mark, std::string& out) {
        // White space goes first, so a mark that begins with a space is sought only after it. The
        // position stops on the mark, which the caller has to consume.
        skip();
        const std::size_t begin = m_at;
        const std::size_t found = m_text.find(mark, m_at);
        m_at = found == std::string_view::npos ? m_text.size() : found;
        out = std::string(m_text.substr(begin, m_at - begin));
        return m_at > begin;
    }
    bool scanString(std::string_view text) {
        skip();
        // substr shortens itself near the end, so a remainder shorter than `text` simply compares
        // unequal.
        if (m_text.substr(m_at, text.size()) != text) return false;
        m_at += text.size();
        return true;
    }
    // An optional sign and digits; 0 and the position unchanged when there are none.
    long long scanInteger() {
        skip();
        std::size_t at = m_at;
        bool negative = false;
        if (at < m_text.size() && (m_text[at] == '-' || m_text[at] == '+')) negative = m_text[at++] == '-';
        const std::size_t digits = at;
        long long value = 0;
        // The bound keeps the value below 10^12, so hours * 3600 cannot overflow; the next loop
        // passes over the digits left.
        while (at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9' && value < 100000000000LL)
            value = value * 10 + (m_text[at++] - '0');
        while (at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9')
            ++at;
        // A sign without digits is not consumed, as m_at has not moved yet.
        if (at == digits) return 0;
        m_at = at;
        return negative ? -value : value;
    }
    // Unlike the scanning steps this skips nothing; otherwise a mark with a leading space could
    // never match.
    bool reached(std::string_view mark) const { return m_text.substr(m_at, mark.size()) == mark; }

private:
    void skip() {
        while (m_at < m_text.size()) {
            std::size_t length = 1;
            const char32_t c = codePointAt(m_text, m_at, length);
            if (!isBlank(c) && !isLineBreak(c)) break;
            m_at += length;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::string trimBlanks(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end) {
        std::size_t length = 1;
        if (!isBlank(codePointAt(text, begin, length))) break;
        begin += length;
    }
    // Walk back over whole code points.
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over continuation bytes to the lead byte, so that a blank of several bytes
        // such as E3 80 80 (0x3000) is decoded and removed whole.
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t length = 1;
        if (!isBlank(codePointAt(text, start, length))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace

bool DWMediaSubtitle::start() {
    if (!m_srtPath) {
        setErrorWithString("path (null)");
        return false;
    }
    return parse();
}

bool DWMediaSubtitle::parse() {
    const auto contents = m_srtPath ? core::readWholeFile(*m_srtPath) : std::nullopt;
    if (!contents || !isValidUtf8(*contents)) {
        // 260 means that no contents were read, which includes a missing path; 261 means that they
        // were read but are not UTF-8.
        m_error = Error{"file", contents ? 261 : 260,
                        contents ? "cannot read " + m_srtPath.value_or("") + " as UTF-8 text"
                                 : "cannot open " + m_srtPath.value_or("(null)")};
        return false;
    }
    static const std::regex kTags(R"([<|\{][^>|\^}]*[>|\}])", std::regex::icase);
    // Cleared only once the file has been read and checked, which is how a failure leaves the old
    // cues in place.
    m_subtitles.clear();
    Scanner scanner(*contents);
    // Each round makes progress: text remains after the skip, so the index line takes at least one
    // character.
    while (!scanner.isAtEnd()) {
        Cue cue;
        std::string start, end;
        scanner.scanUpToLineBreak(cue.index);
        // A cue cut short by the end of the file (no timing, or no text after it) is dropped.
        scanner.scanUpTo(" --> ", start);
        if (!scanner.reached(" --> ")) break;
        // scanUpTo stopped on the space before the arrow; scanString skips it and then takes the
        // arrow.
        scanner.scanString("-->");
        scanner.scanUpToLineBreak(end);
        if (!scanner.scanUpTo("\r\n\r\n", cue.text)) break;
        // Tags in angle brackets or braces go: "{\an8}<i>Hi</i>" becomes "Hi".
        cue.text = std::regex_replace(trimBlanks(cue.text), kTags, "");
        cue.start = timeFromString(start);
        cue.end = timeFromString(end);
        // The key is looked up before the assignment moves the cue's strings away, so cue.index is
        // still whole here.
        m_subtitles[cue.index] = std::move(cue);
    }
    core::log("subtitles: " + std::to_string(m_subtitles.size()) + " cues of " + *m_srtPath);
    return true;
}

// "01:02:03,450" gives 3600 + 120 + 3 + 0.45 = 3723.45. A missing number counts as 0, and whatever
// follows the milliseconds is ignored.
double DWMediaSubtitle::timeFromString(const std::string& text) {
    Scanner scanner(text);
    const long long hours = scanner.scanInteger();
    scanner.scanString(":");
    const long long minutes = scanner.scanInteger();
    scanner.scanString(":");
    const long long seconds = scanner.scanInteger();
    scanner.scanString(",");
    const long long millis = scanner.scanInteger();
    return static_cast<double>(hours * 3600 + minutes * 60 + seconds) + static_cast<double>(millis) / 1000;
}

// The map is ordered by index text ("10" before "2"), not by time, so every cue is looked at.
// Where one cue ends at 2.0 and another begins there, 2.0 gives the second.
std::optional<std::string> DWMediaSubtitle::searchWithTime(double seconds) const {
    const Cue* shown = nullptr;
    for (const auto& [index, cue] : m_subtitles)
        if (cue.start <= seconds && seconds <= cue.end && (!shown || cue.start >= shown->start)) shown = &cue;
    if (!shown) return std::nullopt;
    return shown->text;
}

// Code 0 tells these errors from the 260 and 261 of parse(); the cues are not touched.
void DWMediaSubtitle::setErrorWithString(const std::string& message) {
    m_error = Error{"DWMediaSubtitle", 0, message};
}
