#pragma once

// The school's services on a server of the test's own, for a `veltaro --base-url` of another process,
// with the discovery home's three banners on a host of pictures: large pictures, held until the host
// lets them go or sent late (see PictureHost).
#include "server/SchoolServer.h"
#include "tests/shell/ShellProcess.h"
#include "tests/support/PictureHost.h"

#include <cstddef>
#include <string>

namespace shelltest {

class BannerSite {
public:
    // The banners' addresses on the host begin with prefix ("stalled/large/").
    explicit BannerSite(const std::string& prefix) {
        if (!m_server.start()) return;
        // "images/banner/home1.png" becomes PREFIX "home1.png" on the host.
        m_server.runSql("UPDATE banner SET BannerImg = ? || substr(BannerImg, 15) WHERE scope = 0",
                        {pictures.url(prefix)});
    }

    bool started() const { return m_server.isRunning(); }
    std::string baseUrl() const { return m_server.baseUrl(); }
    server::SchoolServer& server() { return m_server; }

    // The names of the three banners on the host, as its requests() takes them.
    static constexpr const char* kBanners[] = {"home1.png", "home2.png", "home3.png"};

    // Lets the shell's time pass, a fifth of a second at a time, until its screen shows the first banner
    // (a minute of looks at most); false when it never did, or the shell stopped answering.
    static bool untilTheFirstBannerCame(ShellProcess& veltaro) {
        for (int look = 0; look < 300; ++look) {
            veltaro.write("wait 0.2\nscreen\ndefaults looked\n");
            const std::size_t from = veltaro.output().size();
            if (!veltaro.waitFor("looked=", 60)) return false;
            if (veltaro.output().find("home1.png]", from) != std::string::npos) return true;
        }
        return false;
    }

    support::PictureHost pictures;

private:
    server::SchoolServer m_server;
};

} // namespace shelltest
