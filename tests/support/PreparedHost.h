#pragma once

#include "shell/AppHost.h"
#include "shell/ShellOptions.h"

#include <memory>
#include <string>

namespace support {

// The application's host as the shell makes it, on the test's server and in its home, with no fixed
// port for the playback proxy; prepared, not launched. Null, with why, when it cannot be prepared.
inline std::unique_ptr<shell::AppHost> preparedHost(const std::string& baseUrl, const std::string& home,
                                                    std::string& why) {
    shell::ShellOptions options;
    options.baseUrl = baseUrl;
    options.home = home;
    options.proxyPort = 0;
    auto host = std::make_unique<shell::AppHost>(options);
    if (!host->prepare(why)) return nullptr;
    return host;
}

} // namespace support
