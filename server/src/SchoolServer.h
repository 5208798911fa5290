#pragma once

#include "Database.h"
#include "Fault.h"
#include "FaultInjector.h"
#include "MethodRegistry.h"
#include "RequestLog.h"
#include "SmsOutbox.h"
#include "VideoService.h"

#include "platform/core/ParamText.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

// The school stand-in server: the web services the client calls, with their state in SQLite, and
// the bits of the web site they point to. Tests start it in-process on an ephemeral loopback port
// with the database in memory; `veltaro-server` runs it with a database file.
class SchoolServer {
public:
    struct Options {
        std::string dbPath = ":memory:";
        std::string host = "127.0.0.1";
        int port = 0; // 0: any free port
    };

    // The public-login switch; a field without value is answered as JSON null.
    struct PublicLogin {
        core::OptText user;
        core::OptText pwd;
        core::OptText status;
    };

    // One row of the mine tab's feature switches.
    struct FeatureSwitch {
        core::OptText buttonName;
        core::OptText buttonStatus;
    };

    // Opens the database and seeds it on first use; a failure is kept in lastError() and makes
    // start() fail.
    SchoolServer();
    explicit SchoolServer(Options options);
    ~SchoolServer();
    SchoolServer(const SchoolServer&) = delete;
    SchoolServer& operator=(const SchoolServer&) = delete;

    // Binds and serves on a thread of its own; false when the database or the port failed.
    bool start();
    void stop();
    bool isRunning() const;
    int port() const { return m_port; }
    // "http://HOST:PORT/"
    std::string baseUrl() const;
    const std::string& lastError() const { return m_lastError; }

    // The server's "now" in seconds since 1970; until set, the system clock.
    void setNow(double secondsSince1970);
    // Where "now" comes from instead (called from the server's threads), e.g. the clock of the
    // application in the same process; set it before start(). setNow wins over it.
    void setClock(std::function<double()> now) { m_clock = std::move(now); }
    double now() const;

    std::vector<LoggedRequest> requestLog() const { return m_log.entries(); }
    void clearRequestLog() { m_log.clear(); }

    // Faults per method path ("StudentWebService.asmx/CheckLoginTwo").
    void setFault(const std::string& path, Fault fault) { m_faults.set(path, std::move(fault)); }
    void clearFault(const std::string& path) { m_faults.clear(path); }
    void clearFaults() { m_faults.clearAll(); }
    // Lets the requests held by a delay fault answer now.
    void releaseDelayed() { m_faults.releaseDelayed(); }
    int delayedCount() const { return m_faults.waitingCount(); }

    void setPublicLogin(const PublicLogin& login);
    PublicLogin publicLogin();
    void setFeatureSwitches(const std::vector<FeatureSwitch>& rows);
    // Any JSON value: a text normally, a number or null to try the client.
    void setLastVersion(const nlohmann::json& version);
    // The code every verification message yields from now on; nothing for random codes.
    void setVerificationCode(std::optional<std::string> code) { m_sms.setFixedCode(std::move(code)); }
    std::optional<std::string> lastVerificationCode(const std::string& phone);

    // The video service's knobs of one video ("rate=N", "drop=N", "ignore-range", "status=N", "down",
    // "up"); false with a message for a knob it does not know.
    bool setVideoKnob(const std::string& videoId, const std::string& knob, std::string* error = nullptr) {
        return m_video.setKnob(videoId, knob, error);
    }
    void clearVideoKnobs() { m_video.clearKnobs(); }

    // The merchant's public key (PEM) that payment notices posted to the site's root must verify with;
    // without one every notice is refused.
    void setMerchantPublicKey(std::string pem);

    // Runs `work` on the database while no request is being answered.
    void withDatabase(const std::function<void(Database&)>& work);
    // Methods added before start() are served like the built-in ones.
    MethodRegistry& registry() { return m_registry; }

private:
    void openDatabase();
    void seed();
    void handle(const httplib::Request& request, httplib::Response& response);
    void answerService(const Method& method, LoggedRequest& entry, const std::string& siteUrl,
                       httplib::Response& response);

    Options m_options;
    std::string m_lastError;
    std::unique_ptr<Database> m_db;
    std::mutex m_dbMutex;
    MethodRegistry m_registry;
    RequestLog m_log;
    FaultInjector m_faults;
    SmsOutbox m_sms;
    VideoService m_video;
    std::string m_merchantKey; // guarded by m_dbMutex
    std::atomic<double> m_now{-1};
    std::function<double()> m_clock;

    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace server
