/*
 * Gathers the parts of a multipart form in one request and sends a copy of it through the shared
 * client, so the parts stay for another start. Each completion shares a cancel flag with the
 * uploader and looks at it before calling back.
 */
#include "platform/net/MultipartUploader.h"

namespace net {

void MultipartUploader::addText(std::string name, std::string value) {
    m_request.parts.push_back({std::move(name), std::move(value), {}, {}});
}

void MultipartUploader::addFile(std::string name, std::string fileName, std::string contentType,
                                std::string content) {
    m_request.parts.push_back(
        {std::move(name), std::move(content), std::move(fileName), std::move(contentType)});
}

void MultipartUploader::start(Finished finished, Finished failed) {
    *m_cancelled = false;
    // The completion holds the flag itself, not the uploader, so the uploader may be gone when the
    // reply comes.
    HttpClient::shared().send(m_request, [cancelled = m_cancelled, finished = std::move(finished),
                                          failed = std::move(failed)](const HttpResponse& response) {
        if (*cancelled) return;
        if (response.answered()) {
            if (finished) finished(response);
        } else if (failed) {
            failed(response);
        }
    });
}

void MultipartUploader::cancel() {
    *m_cancelled = true;
    // A later start gets a flag of its own; the old completion keeps seeing the cancel.
    m_cancelled = std::make_shared<bool>(true);
}

} // namespace net
