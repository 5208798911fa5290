#pragma once

#include "FormBody.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One request as it reached the server.
struct LoggedRequest {
    std::string path; // without the leading "/", e.g. "AppActionName.asmx/GetPublicLogin"
    std::string httpMethod;
    std::string query;
    // The raw body, cut after RequestLog::kMaxBodyBytes; bodyBytes is its whole length.
    std::string body;
    std::size_t bodyBytes = 0;
    FormFields form; // in arrival order (the text parts of a multipart form by name)
    std::vector<UploadedFile> files;
    std::vector<std::string> paramKeys;   // the keys of the parameter text, in order, once read
    std::vector<std::string> paramValues; // their values
    // Nothing for a method that is not signed, else whether `MD5code` matched.
    std::optional<bool> signatureOk;
    // The Range header, when the request had one.
    std::string range;
    // Why the request was refused before its method ran; empty when it was not.
    std::string refusal;
};

// The requests the server saw, for tests and the shell: the latest kCapacity of them, holding no
// more than kMaxBytes together and no raw body past kMaxBodyBytes, so that neither a server running
// for days nor clients sending huge bodies make it grow without end. Thread-safe.
class RequestLog {
public:
    static constexpr std::size_t kCapacity = 20000;
    static constexpr std::size_t kMaxBodyBytes = 4 * 1024;
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

    void add(LoggedRequest request);
    std::vector<LoggedRequest> entries() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_entries;
    std::deque<std::size_t> m_sizes; // bytes of each entry, as counted when it came in
    std::size_t m_bytes = 0;
};

} // namespace server
