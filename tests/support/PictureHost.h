#pragma once

#include "tests/support/LocalHttpServer.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace support {

// A host of pictures on loopback: every GET is answered with a small square PNG, a path beginning
// with "/missing" with 404. A path beginning with "/stalled" is answered only after release(), as a
// stalled host keeps its requests; the wait is bounded in real time, so a failing test cannot hang.
class PictureHost {
public:
    PictureHost();
    ~PictureHost();
    PictureHost(const PictureHost&) = delete;
    PictureHost& operator=(const PictureHost&) = delete;

    // The address of a picture on the host.
    std::string url(const std::string& name) const;
    // The stalled requests are answered, and later ones at once.
    void release();
    // How many requests are stalled now.
    int waiting() const;
    // The picture the host answers with.
    static const std::string& png();

private:
    LocalHttpServer m_http;
    mutable std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
    int m_waiting = 0;
};

} // namespace support
