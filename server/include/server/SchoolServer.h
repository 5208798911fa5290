#pragma once

// The stand-in server as the shell and the tests see it: start it, point the client at it, read what
// it was sent and make it fail. Its workings (database, methods, site) stay in server/src.

#include "platform/core/ParamText.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

class Database;
class MethodRegistry;
struct Method;

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A file part of a multipart form.
struct UploadedFile {
    std::string field;
    std::string filename;
    std::string contentType;
    std::string content;
};

// A fault the server plays instead of (or on top of) a method's normal answer.
struct Fault {
    enum class Kind {
        Delay,            // hold the request until released (or `seconds` pass), then answer normally
        EmptyBody,        // 200, "text/plain", no body
        OneSpace,         // 200, "text/plain", the body " "
        BareText,         // 200, "text/plain", the body `text`
        NonJson,          // 200, "text/plain", a body that is not JSON
        Http500,          // 500 with a short text
        WrongContentType, // the normal answer labelled "application/json"
        DropConnection,   // headers announce a body that never comes; the connection closes
        NullFields,       // the normal JSON answer with null in every field of every row
        ObjectForArray,   // the normal JSON answer with its first row object in place of an array
    };

    Kind kind = Kind::EmptyBody;
    std::string text;
    double seconds = 30;
    // A sticky fault stays until cleared; otherwise it is used up by the next request.
    bool sticky = false;

    static Fault of(Kind kind, bool sticky = false) { return Fault{kind, {}, 30, sticky}; }
    static Fault bareText(std::string text, bool sticky = false) {
        return Fault{Kind::BareText, std::move(text), 30, sticky};
    }
    static Fault delay(double seconds, bool sticky = false) {
        return Fault{Kind::Delay, {}, seconds, sticky};
    }
};

// One request as it reached the server.
struct LoggedRequest {
    std::string path; // without the leading "/", e.g. "AppActionName.asmx/GetPublicLogin"
    std::string httpMethod;
    std::string query;
    // The raw body, cut after the request log's limit; bodyBytes is its whole length.
    std::string body;
    std::size_t bodyBytes = 0;
    FormFields form; // in arrival order (the text parts of a multipart form by name)
    std::vector<UploadedFile> files;
    std::vector<std::string> paramKeys;   // the keys of the parameter text, in order, once read
    std::vector<std::string> paramValues; // their values
    // Nothing for a method that is not signed, else whether `MD5code` matched.
    std::optional<bool> signatureOk;
    // The Range header, when the request had one.
    std::string range;
    // Why the request was refused before its method ran; empty when it was not.
    std::string refusal;
};

// The school stand-in server: the web services the client calls, with their state in SQLite, and
// the bits of the web site they point to. Tests start it in-process on an ephemeral loopback port
// with the database in memory; `veltaro-server` runs it with a database file.
class SchoolServer {
public:
    struct Options {
        std::string dbPath = ":memory:";
        std::string host = "127.0.0.1";
        int port = 0; // 0: any free port
        // How long a request may take to arrive whole, from when its connection began waiting for it.
        double requestDeadlineSeconds = 10;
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
    int port() const;
    // "http://HOST:PORT/"
    std::string baseUrl() const;
    const std::string& lastError() const;

    // The server's "now" in seconds since 1970; until set, the system clock.
    void setNow(double secondsSince1970);
    // Where "now" comes from instead (called from the server's threads), e.g. the clock of the
    // application in the same process; set it before start(). setNow wins over it.
    void setClock(std::function<double()> now);
    double now() const;

    std::vector<LoggedRequest> requestLog() const;
    void clearRequestLog();

    // Faults per method path ("StudentWebService.asmx/CheckLoginTwo").
    void setFault(const std::string& path, Fault fault);
    void clearFault(const std::string& path);
    void clearFaults();
    // Lets the requests held by a delay fault answer now.
    void releaseDelayed();
    int delayedCount() const;

    // The requests whose bodies are being read or answered, and the bytes of them the server holds
    // (at most three bodies at the cap, across all requests).
    struct BodiesHeld {
        std::size_t requests = 0;
        std::size_t bytes = 0;
    };
    BodiesHeld bodiesHeld() const;

    void setPublicLogin(const PublicLogin& login);
    PublicLogin publicLogin();
    void setFeatureSwitches(const std::vector<FeatureSwitch>& rows);
    // Any JSON value: a text normally, a number or null to try the client.
    void setLastVersion(const nlohmann::json& version);
    // The code every verification message yields from now on; nothing for random codes.
    void setVerificationCode(std::optional<std::string> code);
    std::optional<std::string> lastVerificationCode(const std::string& phone);

    // The video service's knobs of one video ("rate=N", "drop=N", "ignore-range", "status=N", "down",
    // "up"); false with a message for a knob it does not know.
    bool setVideoKnob(const std::string& videoId, const std::string& knob, std::string* error = nullptr);
    void clearVideoKnobs();

    // The merchant's public key (PEM) that payment notices posted to the site's root must verify with;
    // without one every notice is refused.
    void setMerchantPublicKey(std::string pem);

    // A body the news feed answers instead of the news (a test's malformed or odd reply); nothing
    // restores the news.
    void setNewsFeedBody(std::optional<std::string> body);

    // A value bound to a statement of runSql, in the order of its "?" marks.
    using SqlValue = std::variant<std::nullptr_t, long long, double, std::string>;
    // Runs one statement on the database (a test's own rows) while no request is being answered;
    // throws std::runtime_error with the database's message when it fails.
    void runSql(const std::string& sql, const std::vector<SqlValue>& values = {});

    // Runs `work` on the database while no request is being answered.
    void withDatabase(const std::function<void(Database&)>& work);
    // Methods added before start() are served like the built-in ones.
    MethodRegistry& registry();

private:
    void openDatabase();
    void seed();
    // Refuses a request whose body will not be read (true), before anything reads it: one announced
    // past the limit or with a length that is no number, or one on a method that takes none.
    bool refuseUnreadBody(const httplib::Request& request, httplib::Response& response);
    // Reads a request's body, bounded, and answers it (or refuses it).
    void receive(const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& reader);
    // Answers `status` with the connection closed, and logs why.
    void refuse(const httplib::Request& request, httplib::Response& response, int status,
                const std::string& reason);
    void handle(const httplib::Request& request, httplib::Response& response);
    void answerService(const Method& method, LoggedRequest& entry, const std::string& siteUrl,
                       httplib::Response& response);

    // What the server holds (its database, methods, log, faults and listener) stays inside it.
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace server
