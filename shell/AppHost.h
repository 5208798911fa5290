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
    // The key the in-process server believes: a kept home's, else a new one. Nothing when none could be
    // made, or when the home's key could not be read now (unreadable turns true): it is kept as it is.
    std::optional<MerchantKeyPair> throwawayKey(bool& unreadable) const;
    // The port kept in the home, 0 when none, nothing when its file could not be read. keepServerPort
    // keeps the running server's port there instead of the one kept, when it may replace it; whether the
    // home holds the running one's then.
    std::optional<int> keptServerPort() const;
    bool keepServerPort(int kept, bool mayReplace) const;
    struct KeptAddresses {
        // Every address the home's server has had, the running one's among them.
        std::vector<std::string> all;
        // The home's file holds the running server's address.
        bool listeningKept = false;
        // The home's file holds the address of the port kept before this start (or none was kept): the
        // port may be replaced without losing it.
        bool keptPortListed = false;
    };
    // The addresses kept in the home, with those of the port kept before this start (keptPort) and of
    // the running server added to them, and to the home. Lines that are no address are left out; a file
    // that cannot be read is neither trusted nor written over. Without a running server they are only
    // read.
    KeptAddresses keptServerAddresses(int keptPort) const;

    ShellOptions m_options;
    std::string m_home;
    bool m_temporaryHome = false;
    bool m_homeInUse = false;
    std::unique_ptr<EmbeddedServer> m_server;
    std::optional<int> m_exitStatus;
    std::function<void(int)> m_onExit;
};

} // namespace shell
