#pragma once

#include "server/SchoolServer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// How the shell wants its stand-in server.
struct EmbeddedServerSettings {
    // The database file; none keeps the school's data in memory.
    std::optional<std::string> dbPath;
    // The loopback port to listen on when it is free (else any free port); 0 takes any.
    int port = 0;
    // What the switch request answers as its status, the newest version, the verification code.
    std::optional<std::string> switchStatus;
    std::optional<std::string> lastVersion;
    std::optional<std::string> smsCode;
    // The merchant's public key (PEM) that payment notices must verify with.
    std::string merchantPublicKey;
    // Where the server reads "now" (from its own threads); the system clock when empty.
    std::function<double()> now;
};

// A verification message the stand-in server "sent": to a phone number or an e-mail address.
struct SentMessage {
    std::string to;
    std::string code;
    // What it was sent for: "register", "password", "change" (a phone number), "email".
    std::string purpose;
};

// The school stand-in server the shell starts on loopback when it is given no web services. The
// server brings cpp-httplib and SQLite with it, which a start against the web services never uses,
// so it lives in a module beside the executable (veltaro-server.so), loaded only when the shell
// starts a server.
class EmbeddedServer {
public:
    static constexpr const char* kModuleName = "veltaro-server.so";
    static constexpr const char* kEntryPoint = "veltaroStartServer";
    // The module's entry point: a started server in `server`, or a message in `error`.
    using EntryPoint = void (*)(const EmbeddedServerSettings& settings,
                                std::unique_ptr<EmbeddedServer>& server, std::string& error);

    virtual ~EmbeddedServer() = default;

    // Loads the module and starts a server on loopback; nothing, with a message, when either fails.
    static std::unique_ptr<EmbeddedServer> start(const EmbeddedServerSettings& settings, std::string& error);
    // For tests, which link the module's server in (they cannot load the module, whose calls resolve
    // against the executable): start uses entry instead of the module's; nothing goes back to the module.
    static void setEntryPointForTesting(EntryPoint entry);

    virtual std::string baseUrl() const = 0;
    virtual std::vector<server::LoggedRequest> requestLog() const = 0;
    // Faults per method path; clearing one lets the requests a delay holds answer now.
    virtual void setFault(const std::string& path, const server::Fault& fault) = 0;
    virtual void clearFault(const std::string& path) = 0;
    virtual void clearFaults() = 0;
    virtual void releaseDelayed() = 0;
    // How many requests a delay holds now.
    virtual int delayedCount() const = 0;
    // One knob of one video of the video service ("rate=N", "drop=N", "ignore-range", "status=N",
    // "down", "up"); false with a message for a knob it does not know.
    virtual bool setVideoKnob(const std::string& videoId, const std::string& knob, std::string& error) = 0;
    // The verification messages sent so far, oldest first.
    virtual std::vector<SentMessage> sentMessages() = 0;
    virtual void stop() = 0;
};

} // namespace shell
