#include "platform/services/PlaybackProxy.h"

#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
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

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool sendStatus(int fd, int status, const char* reason) {
    const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return sendAll(fd, head.data(), head.size());
}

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

// The first and last byte of "bytes=A-B" or "bytes=A-" within a file of `size` bytes.
std::optional<std::pair<std::int64_t, std::int64_t>> parseRange(const std::string& range, std::int64_t size) {
    if (range.rfind("bytes=", 0) != 0) return std::nullopt;
    const std::string rangeText = range.substr(6);
    const auto dash = rangeText.find('-');
    if (dash == std::string::npos || dash == 0 || rangeText.find(',') != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const long long first = std::strtoll(rangeText.c_str(), &end, 10);
    if (end != rangeText.c_str() + dash || first < 0 || first >= size) return std::nullopt;
    long long last = size - 1;
    if (dash + 1 < rangeText.size()) {
        last = std::strtoll(rangeText.c_str() + dash + 1, &end, 10);
        if (*end != '\0' || last < first) return std::nullopt;
        last = std::min<long long>(last, size - 1);
    }
    return std::make_pair(first, last);
}

// Clear bytes of a media file from the bytes as stored, piece by piece from a file offset on: the
// header's seal mark is turned off and the payload unscrambled. A header cut across pieces is held
// back until it is whole.
class SealOpener {
public:
    SealOpener(std::string videoId, std::int64_t offset, bool sealed)
        : m_videoId(std::move(videoId)), m_offset(offset), m_sealed(sealed) {}

    // The clear bytes of the next piece that can be handed on.
    std::string feed(const char* data, std::size_t size) {
        std::string out;
        while (size > 0 && m_offset < static_cast<std::int64_t>(kHeader)) {
            const std::size_t take =
                std::min<std::size_t>(size, kHeader - static_cast<std::size_t>(m_offset));
            m_held.append(data, take);
            data += take;
            size -= take;
            m_offset += static_cast<std::int64_t>(take);
            if (m_offset == static_cast<std::int64_t>(kHeader)) out += openHeader();
        }
        if (size == 0) return out;
        std::string payload(data, size);
        if (m_sealed)
            core::toggleMediaSeal(m_videoId, m_offset - static_cast<std::int64_t>(kHeader), payload.data(),
                                  size);
        m_offset += static_cast<std::int64_t>(size);
        return out + payload;
    }
    // What is held at the end (a file shorter than its header).
    std::string rest() { return std::exchange(m_held, {}); }

private:
    std::string openHeader() {
        std::string held = std::exchange(m_held, {});
        const auto mark = held.find(" sealed=1 ");
        if (mark != std::string::npos) held[mark + 8] = '0';
        return held;
    }

    std::string m_videoId;
    std::int64_t m_offset;
    bool m_sealed;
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

std::optional<Request> readRequest(int fd) {
    std::string head;
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, 5000) <= 0) return std::nullopt;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return std::nullopt;
        head.append(buffer, static_cast<std::size_t>(got));
        if (head.size() > 16384) return std::nullopt;
    }
    Request request;
    const auto lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const auto space = line.find(' ');
    const auto space2 = line.find(' ', space + 1);
    if (space == std::string::npos || space2 == std::string::npos || line.substr(0, space) != "GET")
        return request; // empty target: refused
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

void serveFile(int client, const std::string& path, const std::string& range,
               const std::atomic<bool>& stopping) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file < 0 || ::fstat(file, &info) != 0) {
        if (file >= 0) ::close(file);
        sendStatus(client, 404, "Not Found");
        return;
    }
    const std::int64_t size = info.st_size;
    std::string headText(kHeader, '\0');
    const ssize_t headRead = ::pread(file, headText.data(), kHeader, 0);
    const auto header =
        headRead == static_cast<ssize_t>(kHeader) ? core::MediaHeader::decode(headText) : std::nullopt;
    if (!header) {
        ::close(file);
        sendStatus(client, 415, "Unsupported Media Type");
        return;
    }
    std::int64_t first = 0, last = size - 1;
    int status = 200;
    if (!range.empty()) {
        const auto parsed = parseRange(range, size);
        if (!parsed) {
            ::close(file);
            sendStatus(client, 416, "Range Not Satisfiable");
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
    if (!sendAll(client, head.data(), head.size())) {
        ::close(file);
        return;
    }
    SealOpener opener(header->videoId, first, header->sealed);
    char buffer[65536];
    for (std::int64_t at = first; at <= last && !stopping;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof buffer, last - at + 1));
        const ssize_t got = ::pread(file, buffer, want, at);
        if (got <= 0) break;
        const std::string out = opener.feed(buffer, static_cast<std::size_t>(got));
        if (!sendAll(client, out.data(), out.size())) break;
        at += got;
    }
    const std::string rest = opener.rest();
    sendAll(client, rest.data(), rest.size());
    ::close(file);
}

// Media of the video service, fetched with the client's range and handed on unsealed.
struct Relay {
    CURL* curl = nullptr;
    int client = -1;
    const std::atomic<bool>* stopping = nullptr;
    std::string videoId;
    long status = 0;
    std::string contentLength, contentRange;
    bool headSent = false;
    bool clientGone = false;
    std::optional<SealOpener> opener;

    bool sendHead() {
        headSent = true;
        std::string head = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Error") +
                           "\r\nContent-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n";
        if (!contentLength.empty()) head += "Content-Length: " + contentLength + "\r\n";
        if (!contentRange.empty()) head += "Content-Range: " + contentRange + "\r\n";
        head += "Connection: close\r\n\r\n";
        return sendAll(client, head.data(), head.size());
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
            if (!sendHead()) return clientGone = true, false;
            if (status >= 300)
                opener.reset();
            else {
                std::int64_t offset = 0;
                // "bytes A-B/T"
                if (status == 206 && contentRange.rfind("bytes ", 0) == 0)
                    offset = std::strtoll(contentRange.c_str() + 6, nullptr, 10);
                opener.emplace(videoId, offset, true);
            }
        }
        const std::string out = opener ? opener->feed(data, size) : std::string(data, size);
        if (!sendAll(client, out.data(), out.size())) return clientGone = true, false;
        return true;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return *static_cast<Relay*>(self)->stopping ? 1 : 0;
    }
};

void relayMedia(int client, const std::string& address, const std::string& videoId, const std::string& range,
                const std::atomic<bool>& stopping) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        sendStatus(client, 502, "Bad Gateway");
        return;
    }
    Relay relay;
    relay.client = client;
    relay.stopping = &stopping;
    relay.videoId = videoId;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Relay::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &relay);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Relay::onBody);
    relay.curl = curl;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &relay);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Relay::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &relay);
    if (range.rfind("bytes=", 0) == 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.substr(6).c_str());
    const CURLcode result = curl_easy_perform(curl);
    if (!relay.headSent) {
        // Nothing came: the service refused the connection or answered an empty body.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &relay.status);
        if (result == CURLE_OK && relay.status > 0)
            relay.sendHead();
        else
            sendStatus(client, 502, "Bad Gateway");
    } else if (relay.opener) {
        const std::string rest = relay.opener->rest();
        sendAll(client, rest.data(), rest.size());
    }
    curl_easy_cleanup(curl);
}

} // namespace

PlaybackProxy::~PlaybackProxy() {
    stop();
}

std::string PlaybackProxy::playAddress(int port, const std::string& contentAddress) {
    return "http://127.0.0.1:" + std::to_string(port) + "/play?url=" + percentEncode(contentAddress);
}

bool PlaybackProxy::start() {
    if (isRunning()) return true;
    if (m_port < 0 || m_port > 65535) {
        core::log("playback proxy: no such port " + std::to_string(m_port));
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        core::log(std::string("playback proxy: socket: ") + std::strerror(errno));
        return false;
    }
    // Lets a new proxy take the port while connections of the previous one linger in TIME_WAIT; a
    // port with a live listener still refuses the bind.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        core::log("playback proxy: cannot listen on port " + std::to_string(m_port) + ": " +
                  std::strerror(errno));
        ::close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    if (::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_stopping = false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void PlaybackProxy::stop() {
    if (!isRunning()) return;
    m_stopping = true;
    char byte = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFds[1], &byte, 1);
    if (m_thread.joinable()) m_thread.join();
    closeFd(m_listenFd);
    closeFd(m_wakeFds[0]);
    closeFd(m_wakeFds[1]);
    std::lock_guard lock(m_connectionsMutex);
    for (auto& connection : m_connections)
        ::shutdown(connection.fd, SHUT_RDWR);
    for (auto& connection : m_connections) {
        if (connection.thread.joinable()) connection.thread.join();
        closeFd(connection.fd);
    }
    m_connections.clear();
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
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        int ready = ::poll(fds, 2, 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        reapFinished();
        if (!(fds[0].revents & POLLIN)) continue;
        int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(m_connectionsMutex);
        Connection& connection = m_connections.emplace_back();
        connection.fd = client;
        connection.thread = std::thread([this, client, &connection] {
            answer(client);
            ::shutdown(client, SHUT_WR);
            connection.finished = true;
        });
    }
}

void PlaybackProxy::answer(int client) {
    const auto request = readRequest(client);
    if (!request) return;
    const std::string prefix = "/play?url=";
    const auto address = request->target.rfind(prefix, 0) == 0
                             ? percentDecode(request->target.substr(prefix.size()))
                             : std::nullopt;
    if (!address) {
        sendStatus(client, 404, "Not Found");
        return;
    }
    if (address->rfind("file://", 0) == 0) {
        const auto path = percentDecode(address->substr(7));
        const auto file = path ? documentFile(*path, m_routes.documents) : std::nullopt;
        if (!file) {
            core::log("playback proxy: refused " + *address);
            sendStatus(client, 404, "Not Found");
            return;
        }
        serveFile(client, *file, request->range, m_stopping);
        return;
    }
    const std::string& origin = m_routes.mediaOrigin;
    if (origin.empty() || address->rfind(origin + "media/", 0) != 0 ||
        address->find("..") != std::string::npos) {
        core::log("playback proxy: refused " + *address);
        sendStatus(client, 404, "Not Found");
        return;
    }
    const std::string rest = address->substr(origin.size() + 6);
    const std::string videoId = rest.substr(0, rest.find('/'));
    if (videoId.empty() || videoId.size() == rest.size()) {
        sendStatus(client, 404, "Not Found");
        return;
    }
    relayMedia(client, *address, videoId, request->range, m_stopping);
}

} // namespace services
