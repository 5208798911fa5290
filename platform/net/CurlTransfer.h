#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <curl/curl.h>

#include <string>

namespace net {

// One libcurl easy handle set up for one request, with the buffers it writes into. Used by
// HttpClient and by fetchSync alike, so both send the same bytes. Handles are reused: one whose
// transfer ended goes back to a small pool, and the next transfer resets and takes it instead of
// making a new one.
class CurlTransfer {
public:
    explicit CurlTransfer(const HttpRequest& request);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return m_handle; }
    // Builds the response once libcurl is done with the handle.
    HttpResponse finish(CURLcode result);

    // curl_global_init, once per process, before any handle exists.
    static void initialiseLibrary();

private:
    static size_t writeBody(char* data, size_t size, size_t count, void* self);

    CURL* m_handle = nullptr;
    curl_slist* m_headers = nullptr;
    curl_mime* m_mime = nullptr;
    std::string m_url;
    std::string m_postBody;
    std::string m_body;
    std::size_t m_maxBodyBytes = 0;
    bool m_tooLarge = false;
};

} // namespace net
