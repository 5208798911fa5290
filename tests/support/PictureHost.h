#pragma once

#include "tests/support/LocalHttpServer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace support {

// A host of pictures on loopback: every GET is answered with a small square PNG, a path beginning
// with "/missing" with 404. A path beginning with "/stalled" is answered only after release(), as a
// stalled host keeps its requests; the wait is bounded in real time, so a failing test cannot hang.
// One beginning with "/late" is answered kLate seconds late, as a slow host answers. A path holding
// "/large/" is answered with a large picture (about 3 MB of bytes that do not compress, as a photo's).
class PictureHost {
public:
    PictureHost();
    ~PictureHost();
    PictureHost(const PictureHost&) = delete;
    PictureHost& operator=(const PictureHost&) = delete;

    static constexpr double kLate = 1.5;

    // The address of a picture on the host.
    std::string url(const std::string& name) const;
    // The stalled requests are answered, and later ones at once.
    void release();
    // How many requests are stalled now.
    int waiting() const;
    // Waits until `count` requests are stalled at once; false when `seconds` passed first.
    bool waitForStalled(int count, double seconds);
    // How many requests for the picture (its name as url() takes it) came, answered or not.
    int requests(const std::string& name) const;
    // The pictures the host answers with: the small one, and the large one, 1400 x 1000 pixels whose
    // colours scatter around kLargeColour.
    static const std::string& png();
    static const std::string& largePng();
    static constexpr unsigned char kLargeColour[3] = {60, 150, 90};

private:
    LocalHttpServer m_http;
    mutable std::mutex m_mutex;
    std::condition_variable m_release;
    std::condition_variable m_stalled;
    bool m_released = false;
    int m_waiting = 0;
    std::map<std::string, int> m_requests;
};

} // namespace support
