#pragma once

#include "shell/EmbeddedServer.h"
#include "shell/ShellOptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;
struct MerchantKeyPair;

namespace shell {

// Runs the application for the shell: its home, the stand-in server (unless the web services are
// given), the launch, the lifecycle events and a relaunch over the same home. The application ends
// through the platform's exit hook, which the host records instead of ending the process.
class AppHost {
public:
    explicit AppHost(ShellOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Prepares the home, the screen and the server; false with a message when something is missing
    // or the home is in use by another process.
    bool prepare(std::string& error);
    bool homeInUse() const { return m_homeInUse; }
    void launch();
    void resign();
    void activate();
    // Ends the running application (it resigns first, as when a person closes it) and launches it
    // again over the same home; the server keeps running.
    void relaunch();
    bool openUrl(const std::string& url);

    std::shared_ptr<AppDelegate> delegate() const;
    // The in-process stand-in server; none when the shell talks to the web services.
    EmbeddedServer* server() const { return m_server.get(); }
    const std::string& home() const { return m_home; }
    // The status the application ended with, once it did.
    std::optional<int> exitStatus() const { return m_exitStatus; }
    // Told when the application ends (the terminal stops its loop).
    void setExitHandler(std::function<void(int)> handler) { m_onExit = std::move(handler); }

private:
    // The key the in-process server checks payment notices with; a kept home keeps it in this file.
    static constexpr const char* kMerchantKeyFile = "merchant-key.pem";
    // The loopback port of the in-process server of a kept home, taken again while it is free.
    static constexpr const char* kServerPortFile = "server-port";
    // Every address the in-process server of a kept home has listened on, one a line: a payment notice
    // naming one of them is the home's server's, wherever it listens now.
    static constexpr const char* kServerAddressesFile = "server-addresses";

    void tearDown();
    std::optional<MerchantKeyPair> throwawayKey() const;
    // The port kept in the home, 0 when none; keeps the server's port there unless it is the one kept.
    int keptServerPort() const;
    void keepServerPort(int kept) const;
    // The addresses kept in the home, with the running server's added to them (and to the home);
    // keptPort is the port the home kept before this start. Without a running server they are only
    // read. recorded, if given, turns false when the home could not be written.
    std::vector<std::string> keptServerAddresses(int keptPort, bool* recorded = nullptr) const;

    ShellOptions m_options;
    std::string m_home;
    bool m_temporaryHome = false;
    bool m_homeInUse = false;
    std::unique_ptr<EmbeddedServer> m_server;
    std::optional<int> m_exitStatus;
    std::function<void(int)> m_onExit;
};

} // namespace shell
