#include "platform/services/PlaybackProxy.h"

#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/sockios.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace services {

namespace {

constexpr std::size_t kHeader = core::MediaHeader::kHeaderSize;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string statusHead(int status, const char* reason) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// An answer without a body from the listening thread, which never waits: what does not fit in the
// socket's buffer at once is not sent.
void sendStatusNow(int fd, int status, const char* reason) {
    const std::string head = statusHead(status, reason);
    [[maybe_unused]] auto sent = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The player's end of a connection whose request is being answered. A write waits while the player
// takes the bytes, but not for ever: once it has taken none for `seconds`, the write fails and the
// answer ends, so that a player that stopped reading gives its place back. What the player took is
// what its end acknowledged (the bytes handed to the socket less those still queued in it): the
// system goes on taking bytes into the socket's own buffer for a while after the player stopped. The
// socket blocks, a slice of time at most; after each slice in which a piece did not fit whole, the
// deadline is looked at on the proxy's clock.
class Outgoing {
public:
    Outgoing(int fd, const core::Clock& clock, double seconds)
        : m_fd(fd), m_clock(clock), m_seconds(seconds), m_tookAt(clock.now()) {
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        const double slice = m_clock.isManual() ? kManualSlice : kSlice;
        const auto micros = std::max<long long>(1000, std::llround(std::min(slice, m_seconds) * 1e6));
        const timeval limit{static_cast<time_t>(micros / 1000000),
                            static_cast<suseconds_t>(micros % 1000000)};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }

    bool send(const char* data, std::size_t size) {
        while (size > 0 && !m_dropped) {
            const ssize_t sent = ::send(m_fd, data, size, MSG_NOSIGNAL);
            if (sent > 0) {
                data += sent;
                size -= static_cast<std::size_t>(sent);
                m_handed += sent;
                if (size == 0) break;
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                return false;
            }
            // A slice went by without room for the whole piece.
            const double now = m_clock.now();
            if (const std::int64_t taken = takenSoFar(); taken > m_taken) {
                m_taken = taken;
                m_tookAt = now;
            } else if (now - m_tookAt >= m_seconds) {
                char text[96];
                std::snprintf(text, sizeof text, "playback proxy: the player took nothing for %g s; dropped",
                              m_seconds);
                core::log(text);
                m_dropped = true;
            }
        }
        return !m_dropped;
    }

    bool sendStatus(int status, const char* reason) {
        const std::string head = statusHead(status, reason);
        return send(head.data(), head.size());
    }

private:
    // How long a write blocks before the deadline is looked at: the real clock's, and a manual clock's,
    // which moves without telling anyone.
    static constexpr double kSlice = 0.25;
    static constexpr double kManualSlice = 0.02;

    std::int64_t takenSoFar() const {
        int queued = 0;
        if (::ioctl(m_fd, SIOCOUTQ, &queued) != 0) return m_handed;
        return m_handed - queued;
    }

    int m_fd;
    const core::Clock& m_clock;
    double m_seconds;
    std::int64_t m_handed = 0; // bytes the socket took from us
    std::int64_t m_taken = 0;  // of them, what the player's end acknowledged when last looked at
    double m_tookAt;
    bool m_dropped = false;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return out;
}

std::string percentEncode(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/' || c == ':') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// Whether a text holds a byte below the blank or DEL.
bool hasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// A count of bytes in digits alone; one of more digits than any size reads as past every file.
std::optional<std::int64_t> byteCount(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    if (digits.size() > 18) return std::numeric_limits<std::int64_t>::max();
    return std::stoll(std::string(digits));
}

// The first and last byte of "bytes=A-B", "bytes=A-" or "bytes=-N" (the last N bytes) within a file of
// `size` bytes, as the video service reads them: an end past the file is cut to it and a suffix
// longer than the file is all of it. Nothing for a range the file cannot satisfy (a start at or past
// its end, an empty suffix) and for one this reader does not take (a list, a malformed one).
std::optional<std::pair<std::int64_t, std::int64_t>> parseRange(const std::string& range, std::int64_t size) {
    if (range.rfind("bytes=", 0) != 0) return std::nullopt;
    const std::string_view text = std::string_view(range).substr(6);
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = byteCount(text.substr(0, dash));
    const auto last = byteCount(text.substr(dash + 1));
    if (dash == 0) {
        if (!last || *last == 0 || size == 0) return std::nullopt;
        return std::make_pair(std::max<std::int64_t>(0, size - *last), size - 1);
    }
    if (!first || *first >= size) return std::nullopt;
    if (dash + 1 == text.size()) return std::make_pair(*first, size - 1);
    if (!last || *last < *first) return std::nullopt;
    return std::make_pair(*first, std::min(*last, size - 1));
}

// The header of a media file as the player is to see it: its seal mark turned off.
std::string openedHeader(std::string header) {
    const auto mark = header.find(" sealed=1 ");
    if (mark != std::string::npos) header[mark + 8] = '0';
    return header;
}

// Clear bytes of a media file from the bytes as stored, piece by piece from a file offset on: the
// header's seal mark is turned off and the payload unscrambled, in the piece's own buffer. Where the
// mark lies depends on the whole header, so a piece that starts or ends inside the header needs the
// header given up front; without it, a header read from offset 0 is held back until it is whole.
class SealOpener {
public:
    SealOpener(std::string videoId, std::int64_t offset, bool sealed, const std::string& storedHeader = {})
        : m_videoId(std::move(videoId)), m_offset(offset), m_sealed(sealed),
          m_header(storedHeader.size() == kHeader ? openedHeader(storedHeader) : std::string()) {}

    // Opens the next piece where it lies and hands what can be handed on to send(bytes, count): the
    // piece, after the header when that was held back and is now whole. False when send failed.
    template <class Send> bool open(char* data, std::size_t size, Send&& send) {
        const std::size_t inHeader = m_offset < static_cast<std::int64_t>(kHeader)
                                         ? std::min(size, kHeader - static_cast<std::size_t>(m_offset))
                                         : 0;
        std::size_t opened = 0; // the header's bytes at the front of the piece, opened
        if (inHeader > 0 && m_header.empty()) {
            m_held.append(data, inHeader);
            data += inHeader;
            size -= inHeader;
            m_offset += static_cast<std::int64_t>(inHeader);
            if (m_held.size() == kHeader) {
                const std::string header = openedHeader(std::exchange(m_held, {}));
                if (!send(header.data(), header.size())) return false;
            }
        } else if (inHeader > 0) {
            std::memcpy(data, m_header.data() + m_offset, inHeader);
            opened = inHeader;
        }
        if (m_sealed && size > opened)
            core::toggleMediaSeal(
                m_videoId, m_offset + static_cast<std::int64_t>(opened) - static_cast<std::int64_t>(kHeader),
                data + opened, size - opened);
        m_offset += static_cast<std::int64_t>(size);
        return size == 0 || send(data, size);
    }
    // What is held at the end (a file shorter than its header).
    std::string rest() { return std::exchange(m_held, {}); }

private:
    std::string m_videoId;
    std::int64_t m_offset;
    bool m_sealed;
    std::string m_header; // opened; empty when not given
    std::string m_held;
};

// Whether `path` names a ".pcm" file inside `folder` (after following links), without "..".
std::optional<std::string> documentFile(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty() || path[0] != '/') return std::nullopt;
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".pcm") != 0) return std::nullopt;
    if (path.find("/../") != std::string::npos || path.find("/..") == path.size() - 3) return std::nullopt;
    char resolvedFolder[PATH_MAX], resolvedPath[PATH_MAX];
    if (!::realpath(folder.c_str(), resolvedFolder) || !::realpath(path.c_str(), resolvedPath))
        return std::nullopt;
    const std::string inside = std::string(resolvedFolder) + "/";
    if (std::string(resolvedPath).rfind(inside, 0) != 0) return std::nullopt;
    return std::string(resolvedPath);
}

struct Request {
    std::string target;
    std::string range;
};

// The end of a request head, or npos while it is not whole.
std::size_t headEnd(const std::string& head) {
    return head.find("\r\n\r\n");
}

// The target and range of a whole request head; an empty target for anything but a GET.
Request parseRequest(const std::string& head) {
    Request request;
    const auto lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const auto space = line.find(' ');
    const auto space2 = line.find(' ', space + 1);
    if (space == std::string::npos || space2 == std::string::npos || line.substr(0, space) != "GET")
        return request;
    request.target = line.substr(space + 1, space2 - space - 1);
    for (std::size_t at = lineEnd + 2; at < head.size();) {
        const auto end = head.find("\r\n", at);
        if (end == std::string::npos || end == at) break;
        const std::string header = head.substr(at, end - at);
        const auto colon = header.find(':');
        if (colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            for (auto& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = header.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            if (name == "range") request.range = value;
        }
        at = end + 2;
    }
    return request;
}

// How much of a file is read and sent at a time.
constexpr std::size_t kFileChunk = 64 * 1024;

void serveFile(Outgoing& client, const std::string& path, const std::string& range,
               const std::atomic<bool>& stopping) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file < 0 || ::fstat(file, &info) != 0) {
        if (file >= 0) ::close(file);
        client.sendStatus(404, "Not Found");
        return;
    }
    const std::int64_t size = info.st_size;
    std::string headText(kHeader, '\0');
    const ssize_t headRead = ::pread(file, headText.data(), kHeader, 0);
    const auto header =
        headRead == static_cast<ssize_t>(kHeader) ? core::MediaHeader::decode(headText) : std::nullopt;
    if (!header) {
        ::close(file);
        client.sendStatus(415, "Unsupported Media Type");
        return;
    }
    std::int64_t first = 0, last = size - 1;
    int status = 200;
    if (!range.empty()) {
        const auto parsed = parseRange(range, size);
        if (!parsed) {
            ::close(file);
            client.sendStatus(416, "Range Not Satisfiable");
            return;
        }
        std::tie(first, last) = *parsed;
        status = 206;
    }
    std::string head =
        "HTTP/1.1 " + std::to_string(status) + (status == 206 ? " Partial Content" : " OK") +
        "\r\nContent-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\nContent-Length: " +
        std::to_string(last - first + 1) + "\r\n";
    if (status == 206)
        head += "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                std::to_string(size) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!client.send(head.data(), head.size())) {
        ::close(file);
        return;
    }
    // The header is known, so every piece is opened where it was read and sent from there.
    SealOpener opener(header->videoId, first, header->sealed, headText);
    const auto send = [&](const char* bytes, std::size_t count) { return client.send(bytes, count); };
    const auto buffer = std::make_unique_for_overwrite<char[]>(kFileChunk);
    for (std::int64_t at = first; at <= last && !stopping;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kFileChunk, last - at + 1));
        const ssize_t got = ::pread(file, buffer.get(), want, at);
        if (got <= 0 || !opener.open(buffer.get(), static_cast<std::size_t>(got), send)) break;
        at += got;
    }
    ::close(file);
}

int stopWhenAsked(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return *static_cast<const std::atomic<bool>*>(stopping) ? 1 : 0;
}

// A transfer of media of the video service that ends when the proxy stops.
CURL* mediaTransfer(const std::string& address, const std::atomic<bool>& stopping) {
    CURL* curl = curl_easy_init();
    if (!curl) return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &stopWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
    return curl;
}

// The header of media of the service as stored, asked for on its own; nothing when it does not come.
std::optional<std::string> fetchStoredHeader(const std::string& address, const std::atomic<bool>& stopping) {
    CURL* curl = mediaTransfer(address, stopping);
    if (!curl) return std::nullopt;
    std::string header;
    auto take = +[](char* data, size_t size, size_t count, void* self) -> size_t {
        auto* bytes = static_cast<std::string*>(self);
        bytes->append(data, std::min(size * count, kHeader - bytes->size()));
        return bytes->size() < kHeader ? size * count : 0; // enough: the rest is not wanted
    };
    curl_easy_setopt(curl, CURLOPT_RANGE, ("0-" + std::to_string(kHeader - 1)).c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &header);
    curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if ((status != 200 && status != 206) || header.size() != kHeader) return std::nullopt;
    return header;
}

// Media of the video service, fetched with the client's range and handed on unsealed.
struct Relay {
    CURL* curl = nullptr;
    Outgoing* client = nullptr;
    const std::atomic<bool>* stopping = nullptr;
    std::string videoId;
    std::string storedHeader; // when the range starts or ends inside the header
    long status = 0;
    std::string contentLength, contentRange;
    bool headSent = false;
    std::optional<SealOpener> opener;
    std::vector<char> chunk;

    bool sendHead() {
        headSent = true;
        std::string head = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Error") +
                           "\r\nContent-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n";
        if (!contentLength.empty()) head += "Content-Length: " + contentLength + "\r\n";
        if (!contentRange.empty()) head += "Content-Range: " + contentRange + "\r\n";
        head += "Connection: close\r\n\r\n";
        return client->send(head.data(), head.size());
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* relay = static_cast<Relay*>(self);
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            relay->contentLength.clear();
            relay->contentRange.clear();
        }
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (auto& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
                value.pop_back();
            if (name == "content-length") relay->contentLength = value;
            if (name == "content-range") relay->contentRange = value;
        }
        return size * count;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* relay = static_cast<Relay*>(self);
        if (!relay->headSent) curl_easy_getinfo(relay->curl, CURLINFO_RESPONSE_CODE, &relay->status);
        return relay->pass(data, size * count) ? size * count : 0;
    }

    bool pass(const char* data, size_t size) {
        if (*stopping) return false;
        if (!headSent) {
            if (!sendHead()) return false;
            if (status >= 300)
                opener.reset();
            else {
                std::int64_t offset = 0;
                // "bytes A-B/T"
                if (status == 206 && contentRange.rfind("bytes ", 0) == 0)
                    offset = std::strtoll(contentRange.c_str() + 6, nullptr, 10);
                opener.emplace(videoId, offset, true, storedHeader);
            }
        }
        if (!opener) return client->send(data, size);
        // The transfer's buffer is its own: the piece is opened in a copy.
        chunk.assign(data, data + size);
        return opener->open(chunk.data(), chunk.size(), [this](const char* bytes, std::size_t count) {
            return client->send(bytes, count);
        });
    }
};

// Whether a range of the client's starts or ends inside the header, so that the bytes handed on do
// not hold the whole header. A suffix starts inside the header of media short enough, whose size is
// known only once it comes: every suffix is taken to.
bool cutsTheHeader(const std::string& range) {
    if (range.rfind("bytes=-", 0) == 0) return true;
    const auto bounds = parseRange(range, std::numeric_limits<std::int64_t>::max());
    return bounds && bounds->first < static_cast<std::int64_t>(kHeader) &&
           (bounds->first > 0 || bounds->second < static_cast<std::int64_t>(kHeader) - 1);
}

void relayMedia(Outgoing& client, const std::string& address, const std::string& videoId,
                const std::string& range, const std::atomic<bool>& stopping) {
    Relay relay;
    if (cutsTheHeader(range)) {
        const auto header = fetchStoredHeader(address, stopping);
        if (!header) {
            client.sendStatus(502, "Bad Gateway");
            return;
        }
        relay.storedHeader = *header;
    }
    CURL* curl = mediaTransfer(address, stopping);
    if (!curl) {
        client.sendStatus(502, "Bad Gateway");
        return;
    }
    relay.client = &client;
    relay.stopping = &stopping;
    relay.videoId = videoId;
    relay.curl = curl;
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Relay::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &relay);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Relay::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &relay);
    if (range.rfind("bytes=", 0) == 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.substr(6).c_str());
    const CURLcode result = curl_easy_perform(curl);
    if (!relay.headSent) {
        // Nothing came: the service refused the connection or answered an empty body.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &relay.status);
        if (result == CURLE_OK && relay.status > 0)
            relay.sendHead();
        else
            client.sendStatus(502, "Bad Gateway");
    } else if (relay.opener) {
        const std::string rest = relay.opener->rest();
        client.send(rest.data(), rest.size());
    }
    curl_easy_cleanup(curl);
}

// How long the proxy waits before taking connections again after the process ran out of descriptors:
// from the first pause, doubling while it lasts.
constexpr double kFirstAcceptPause = 0.1;
constexpr double kLongestAcceptPause = 1;
// A request head longer than this is refused.
constexpr std::size_t kLongestHead = 16384;

bool outOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

} // namespace

PlaybackProxy::~PlaybackProxy() {
    stop();
}

std::string PlaybackProxy::playAddress(int port, const std::string& contentAddress) {
    return "http://127.0.0.1:" + std::to_string(port) + "/play?url=" + percentEncode(contentAddress);
}

int PlaybackProxy::listenOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_startError = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    // Lets a new proxy take the port while connections of the previous one linger in TIME_WAIT; a
    // port with a live listener still refuses the bind.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        m_startError = "cannot listen on port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PlaybackProxy::start(PortChoice choice) {
    if (isRunning()) return true;
    m_startError.clear();
    if (m_port < 0 || m_port > 65535) {
        m_startError = "no such port " + std::to_string(m_port);
        core::log("playback proxy: " + m_startError);
        return false;
    }
    int fd = listenOn(m_port);
    if (fd < 0 && m_port != 0 && choice == PortChoice::OrAnyFree) {
        // Another process (a second copy of the application, any server) holds the usual port: the
        // player is told the port taken instead, so the proxy need not have that one.
        core::log("playback proxy: " + m_startError + "; taking a free port instead");
        fd = listenOn(0);
    }
    if (fd < 0) {
        core::log("playback proxy: " + m_startError);
        return false;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_startError = std::string("pipe: ") + std::strerror(errno);
        core::log("playback proxy: " + m_startError);
        ::close(fd);
        return false;
    }
    m_startError.clear();
    m_listenFd = fd;
    m_stopping = false;
    m_acceptPause = 0;
    m_acceptAgainAt = 0;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void PlaybackProxy::stop() {
    if (!isRunning()) return;
    m_stopping = true;
    wake();
    if (m_thread.joinable()) m_thread.join();
    closeFd(m_listenFd);
    for (auto& pending : m_pending)
        closeFd(pending.fd);
    m_pending.clear();
    {
        std::lock_guard lock(m_connectionsMutex);
        for (auto& connection : m_connections)
            ::shutdown(connection.fd, SHUT_RDWR);
        for (auto& connection : m_connections) {
            if (connection.thread.joinable()) connection.thread.join();
            closeFd(connection.fd);
        }
        m_connections.clear();
    }
    // Last: the connections' threads wake the listening thread as they end.
    closeFd(m_wakeFds[0]);
    closeFd(m_wakeFds[1]);
}

void PlaybackProxy::wake() {
    char byte = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFds[1], &byte, 1);
}

const core::Clock& PlaybackProxy::clock() const {
    static const core::RealClock realClock;
    return m_limits.clock ? *m_limits.clock : static_cast<const core::Clock&>(realClock);
}

double PlaybackProxy::now() const {
    return clock().now();
}

int PlaybackProxy::held() {
    std::lock_guard lock(m_connectionsMutex);
    return static_cast<int>(m_pending.size() + m_connections.size());
}

void PlaybackProxy::reapFinished() {
    std::lock_guard lock(m_connectionsMutex);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (!it->finished) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        closeFd(it->fd);
        it = m_connections.erase(it);
    }
}

void PlaybackProxy::serve() {
    std::vector<pollfd> fds;
    for (;;) {
        reapFinished();
        expireHeads();
        const double at = now();
        const bool room = held() < m_limits.maxConnections;
        const bool accepting = room && at >= m_acceptAgainAt;
        fds.clear();
        fds.push_back({m_wakeFds[0], POLLIN, 0});
        // A negative descriptor is left out by poll.
        fds.push_back({accepting ? m_listenFd : -1, POLLIN, 0});
        for (const auto& pending : m_pending)
            fds.push_back({pending.fd, POLLIN, 0});

        // Wakes for the next head deadline, the end of a pause in accepting, or once a second.
        double wait = 1;
        for (const auto& pending : m_pending)
            wait = std::min(wait, pending.takenAt + m_limits.headSeconds - at);
        if (room && !accepting) wait = std::min(wait, m_acceptAgainAt - at);
        // A manual clock moves without telling anyone: look at it often while waiting for it.
        if (m_limits.clock && m_limits.clock->isManual() && (!m_pending.empty() || (room && !accepting)))
            wait = std::min(wait, 0.02);
        const int timeout = static_cast<int>(std::ceil(std::clamp(wait, 0.0, 1.0) * 1000));

        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            core::log(std::string("playback proxy: poll: ") + std::strerror(errno));
            return;
        }
        if (fds[0].revents & POLLIN) {
            char drained[64];
            while (::read(m_wakeFds[0], drained, sizeof drained) > 0) {
            }
            if (m_stopping) return;
        }
        // From the back, so that taking one out leaves the others' places.
        for (std::size_t i = m_pending.size(); i-- > 0;) {
            if (fds[2 + i].revents == 0) continue;
            if (!readHead(m_pending[i])) m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (fds[1].revents & POLLIN) accept();
    }
}

void PlaybackProxy::accept() {
    while (held() < m_limits.maxConnections) {
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client >= 0) {
            m_acceptPause = 0;
            m_pending.push_back({client, now(), {}});
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
        if (outOfDescriptors(errno)) {
            // The connection stays in the backlog, and poll would report it at once again: wait.
            if (m_acceptPause == 0)
                core::log(std::string("playback proxy: cannot take a connection: ") + std::strerror(errno) +
                          "; trying again shortly");
            m_acceptPause = std::clamp(m_acceptPause * 2, kFirstAcceptPause, kLongestAcceptPause);
            m_acceptAgainAt = now() + m_acceptPause;
        }
        return;
    }
}

bool PlaybackProxy::readHead(Pending& pending) {
    char buffer[2048];
    for (;;) {
        const ssize_t got = ::recv(pending.fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got <= 0) {
            closeFd(pending.fd);
            return false;
        }
        pending.head.append(buffer, static_cast<std::size_t>(got));
        if (headEnd(pending.head) != std::string::npos) break;
        if (pending.head.size() > kLongestHead) {
            sendStatusNow(pending.fd, 431, "Request Header Fields Too Large");
            closeFd(pending.fd);
            return false;
        }
    }
    // Answered on a thread of its own, which writes as the player reads.
    answerOnThread(std::exchange(pending.fd, -1), std::move(pending.head));
    return false;
}

void PlaybackProxy::expireHeads() {
    const double at = now();
    std::erase_if(m_pending, [&](Pending& pending) {
        if (at - pending.takenAt < m_limits.headSeconds) return false;
        sendStatusNow(pending.fd, 408, "Request Timeout");
        closeFd(pending.fd);
        return true;
    });
}

void PlaybackProxy::answerOnThread(int client, std::string head) {
    std::lock_guard lock(m_connectionsMutex);
    Connection& connection = m_connections.emplace_back();
    connection.fd = client;
    connection.thread = std::thread([this, client, &connection, head = std::move(head)] {
        answer(client, head);
        ::shutdown(client, SHUT_WR);
        connection.finished = true;
        wake();
    });
}

void PlaybackProxy::answer(int fd, const std::string& head) {
    Outgoing client(fd, clock(), m_limits.sendSeconds);
    const Request request = parseRequest(head);
    const std::string prefix = "/play?url=";
    const auto address = request.target.rfind(prefix, 0) == 0
                             ? percentDecode(request.target.substr(prefix.size()))
                             : std::nullopt;
    if (!address) {
        client.sendStatus(404, "Not Found");
        return;
    }
    // A control byte has no place in an address; a NUL would cut a path after it was checked.
    const auto path = address->rfind("file://", 0) == 0 ? percentDecode(address->substr(7)) : std::nullopt;
    if (hasControlByte(request.target) || hasControlByte(*address) || (path && hasControlByte(*path))) {
        core::log("playback proxy: refused an address with a control character");
        client.sendStatus(404, "Not Found");
        return;
    }
    if (address->rfind("file://", 0) == 0) {
        const auto file = path ? documentFile(*path, m_routes.documents) : std::nullopt;
        if (!file) {
            core::log("playback proxy: refused " + *address);
            client.sendStatus(404, "Not Found");
            return;
        }
        serveFile(client, *file, request.range, m_stopping);
        return;
    }
    const std::string& origin = m_routes.mediaOrigin;
    if (origin.empty() || address->rfind(origin + "media/", 0) != 0 ||
        address->find("..") != std::string::npos) {
        core::log("playback proxy: refused " + *address);
        client.sendStatus(404, "Not Found");
        return;
    }
    const std::string rest = address->substr(origin.size() + 6);
    const std::string videoId = rest.substr(0, rest.find('/'));
    if (videoId.empty() || videoId.size() == rest.size()) {
        client.sendStatus(404, "Not Found");
        return;
    }
    relayMedia(client, *address, videoId, request.range, m_stopping);
}

} // namespace services
