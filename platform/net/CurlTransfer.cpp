#include "platform/net/CurlTransfer.h"

#include "platform/net/FormEncoding.h"

#include <mutex>
#include <vector>

namespace net {

namespace {

TransportError transportError(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return TransportError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return TransportError::TimedOut;
    case CURLE_COULDNT_CONNECT:
        return TransportError::CannotConnect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransportError::CannotFindHost;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return TransportError::ConnectionLost;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransportError::BadUrl;
    default:
        return TransportError::Other;
    }
}

// Easy handles whose transfer ended, kept for the next ones. Never destroyed: a transfer may end while
// other statics are torn down at exit, and handing its handle back must still work then.
class HandlePool {
public:
    static HandlePool& shared() {
        static auto* pool = new HandlePool;
        return *pool;
    }

    CURL* take() {
        {
            std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                CURL* handle = m_idle.back();
                m_idle.pop_back();
                return handle;
            }
        }
        return curl_easy_init();
    }

    void giveBack(CURL* handle) {
        {
            std::lock_guard lock(m_mutex);
            if (m_idle.size() < kKept) {
                m_idle.push_back(handle);
                return;
            }
        }
        curl_easy_cleanup(handle);
    }

private:
    static constexpr std::size_t kKept = 8;
    std::mutex m_mutex;
    std::vector<CURL*> m_idle;
};

} // namespace

void CurlTransfer::initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(const HttpRequest& request) {
    initialiseLibrary();
    m_handle = HandlePool::shared().take();
    if (!m_handle) return;
    m_url = request.url;
    if (request.method == HttpRequest::Method::Get && !request.form.empty()) {
        m_url += m_url.find('?') == std::string::npos ? '?' : '&';
        m_url += formBody(request.form);
    }

    curl_easy_setopt(m_handle, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_USERAGENT, "Veltaro");
    // The stand-in server lives on loopback; a proxy from the environment must not see those calls.
    curl_easy_setopt(m_handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout * 1000));
    // A length announced past the limit is refused before any byte of the body; one that is not announced
    // is cut off as it grows (writeBody).
    m_maxBodyBytes = request.maxReplyBytes;
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBodyBytes));
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeBody);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);

    if (request.method == HttpRequest::Method::Post && !request.parts.empty()) {
        m_mime = curl_mime_init(m_handle);
        for (const FormPart& part : request.parts) {
            curl_mimepart* added = curl_mime_addpart(m_mime);
            curl_mime_name(added, part.name.c_str());
            curl_mime_data(added, part.value.data(), part.value.size());
            if (part.isFile()) curl_mime_filename(added, part.fileName.c_str());
            if (!part.contentType.empty()) curl_mime_type(added, part.contentType.c_str());
        }
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_handle, CURLOPT_MIMEPOST, m_mime);
    } else if (request.method == HttpRequest::Method::Post) {
        const bool raw = !request.contentType.empty();
        m_postBody = raw ? request.body : formBody(request.form);
        m_headers = curl_slist_append(m_headers,
                                      raw ? ("Content-Type: " + request.contentType).c_str()
                                          : "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        // No "100-continue" round trip before larger bodies.
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_handle, CURLOPT_POST, 1L);
        curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, m_postBody.c_str());
        curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_postBody.size()));
    } else {
        curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
}

CurlTransfer::~CurlTransfer() {
    if (m_handle) {
        // Every option of this transfer goes (its buffers, headers and form are freed below) before
        // another takes the handle; what it learned of hosts and connections stays.
        curl_easy_reset(m_handle);
        HandlePool::shared().giveBack(m_handle);
    }
    if (m_headers) curl_slist_free_all(m_headers);
    if (m_mime) curl_mime_free(m_mime);
}

size_t CurlTransfer::writeBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    if (bytes > transfer->m_maxBodyBytes - transfer->m_body.size()) {
        // Returning less than was given ends the transfer with a write error.
        transfer->m_tooLarge = true;
        return 0;
    }
    transfer->m_body.append(data, bytes);
    return bytes;
}

HttpResponse CurlTransfer::finish(CURLcode result) {
    HttpResponse response;
    response.url = m_url;
    response.error = transportError(result);
    if (m_tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = TransportError::TooLarge;
        response.errorText = "reply too large";
        m_body.clear();
        m_body.shrink_to_fit();
        return response;
    }
    if (!response.answered()) {
        response.errorText = curl_easy_strerror(result);
        return response;
    }
    long status = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    char* contentType = nullptr;
    curl_easy_getinfo(m_handle, CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType) response.contentType = contentType;
    response.body = std::move(m_body);
    return response;
}

} // namespace net
