#include "server/SchoolServer.h"

#include "Database.h"
#include "FaultInjector.h"
#include "HttpServer.h"
#include "MethodRegistry.h"
#include "methods/NewsFeed.h"
#include "RequestBody.h"
#include "RequestLog.h"
#include "SmsOutbox.h"
#include "VideoService.h"

#include "ParamTextParser.h"
#include "PaymentNotice.h"
#include "SeedScripts.h"
#include "WebSite.h"

#include "platform/core/TextUtil.h"

#include <httplib.h>
#include <malloc.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>

namespace server {

namespace {

constexpr const char* kTextPlain = "text/plain; charset=utf-8";
// Workers kept at rest, and at most: a client sending a byte at a time holds one until its request's
// deadline, so more are started while connections find none idle, as many as connections the backlog
// holds.
constexpr std::size_t kIdleWorkers = 8;
constexpr std::size_t kMaxWorkers = 512;
// Connections waiting to be accepted; the library's own backlog (5) is built into it.
constexpr int kBacklog = 512;
// A larger announced length is refused at once instead of being read, and a body sent in chunks is
// refused as soon as it passes it.
constexpr std::size_t kMaxRequestBytes = RequestBody::kMaxBytes;
// How long a body's first bytes wait for room among the bodies held at once before it is refused
// (503): well within a request's deadline.
constexpr auto kBodyBudgetWait = std::chrono::seconds(2);
// After a body this large, the memory it took is handed back to the system: the allocator would keep
// it for the worker's next request, one such body per worker.
constexpr std::size_t kTrimAfterBytes = 1024 * 1024;

// The methods whose bodies the server reads itself, under the budget of all bodies (see start()).
bool takesBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// The listening socket's options: an address still held by the last run's closing connections may be
// taken again at once. Never SO_REUSEPORT (the library's default): it lets a second server listen on
// the same port beside the first, and the requests of the one address are then split between two
// servers and their two databases.
void reuseAddress(int socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// A line on the terminal the server runs in. What it quotes of a request (a path, a notice's keys, a
// reason built from a form) is escaped as the shell escapes what it prints, and cut: a request
// cannot retitle, clear or recolour the terminal.
void tell(const std::string& line) {
    std::fprintf(stderr, "veltaro-server: %s\n", core::printable(line, 400).c_str());
}

// Set while a worker runs our handler, so the logger can tell the library's own refusals (a request
// line too long, a body too large, a malformed request) from answers the handler logged itself.
thread_local bool t_handled = false;

std::string dumpJson(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Every field of every row object becomes null (an object reply counts as one row).
void nullEveryField(nlohmann::ordered_json& json) {
    auto nullRow = [](nlohmann::ordered_json& row) {
        if (!row.is_object()) return;
        for (auto& [key, value] : row.items())
            value = nullptr;
    };
    if (json.is_array())
        for (auto& row : json)
            nullRow(row);
    else
        nullRow(json);
}

// The path as the log and the method table name it, without the leading "/".
std::string methodPath(const httplib::Request& request) {
    return !request.path.empty() && request.path[0] == '/' ? request.path.substr(1) : request.path;
}

// The value of the first field so named, or null; not a copy, since a value may be megabytes long.
const std::string* formField(const FormFields& form, const std::string& name) {
    for (const auto& [key, value] : form)
        if (key == name) return &value;
    return nullptr;
}

// Plays the fault of a request that replaces or holds its answer: a delay waits (false: the answer follows);
// the others answer in place of the method (true). Faults that bend the method's own answer give false.
bool playFault(const Fault& fault, FaultInjector& faults, httplib::Response& response) {
    switch (fault.kind) {
    case Fault::Kind::Delay:
        faults.wait(fault.seconds);
        return false;
    case Fault::Kind::EmptyBody:
        response.set_content("", kTextPlain);
        return true;
    case Fault::Kind::OneSpace:
        response.set_content(" ", kTextPlain);
        return true;
    case Fault::Kind::BareText:
        response.set_content(fault.text, kTextPlain);
        return true;
    case Fault::Kind::NonJson:
        response.set_content("<html><body>服务器维护中</body></html>", kTextPlain);
        return true;
    case Fault::Kind::Http500:
        response.status = 500;
        response.set_content("服务器内部错误", kTextPlain);
        return true;
    case Fault::Kind::DropConnection:
        // The headers promise a body that never comes: the client sees the connection close.
        response.set_content_provider(64, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return true;
    case Fault::Kind::WrongContentType:
    case Fault::Kind::NullFields:
    case Fault::Kind::ObjectForArray:
        return false;
    }
    return false;
}

} // namespace

struct SchoolServer::State {
    explicit State(Options given) : options(std::move(given)) {}

    Options options;
    std::string lastError;
    std::unique_ptr<Database> db;
    std::mutex dbMutex;
    MethodRegistry registry;
    RequestLog log;
    FaultInjector faults;
    SmsOutbox sms;
    VideoService video;
    BodyBudget bodies{RequestBody::kMaxBytesInFlight};
    std::string merchantKey; // guarded by dbMutex
    std::atomic<double> now{-1};
    std::function<double()> clock;

    std::unique_ptr<HttpServer> http;
    std::thread thread;
    int port = 0;
};

SchoolServer::SchoolServer() : SchoolServer(Options()) {}

SchoolServer::SchoolServer(Options options) : m_state(std::make_unique<State>(std::move(options))) {
    registerAllMethods(m_state->registry);
    openDatabase();
}

SchoolServer::~SchoolServer() {
    stop();
}

void SchoolServer::openDatabase() {
    try {
        m_state->db = std::make_unique<Database>(m_state->options.dbPath);
        seed();
    } catch (const std::exception& error) {
        m_state->lastError = error.what();
        m_state->db.reset();
    }
}

void SchoolServer::seed() {
    m_state->db->execScript(
        "CREATE TABLE IF NOT EXISTS seed_script (name TEXT PRIMARY KEY, applied_at REAL NOT NULL)");
    for (const auto& script : seedScripts()) {
        auto applied = m_state->db->prepare("SELECT 1 FROM seed_script WHERE name = ?");
        applied.bind(1, script.name);
        if (applied.step()) continue;
        m_state->db->transaction([&] {
            m_state->db->execScript(script.sql);
            m_state->db->prepare("INSERT INTO seed_script (name, applied_at) VALUES (?, ?)")
                .bind(1, script.name)
                .bind(2, now())
                .run();
        });
    }
}

bool SchoolServer::start() {
    if (!m_state->db) return false;
    if (m_state->http) return true;
    // A request must be whole in time however its bytes trickle in: the library alone only limits the
    // silence between two of them.
    const auto requestDeadline =
        std::chrono::milliseconds(static_cast<long>(m_state->options.requestDeadlineSeconds * 1000));
    m_state->http = std::make_unique<HttpServer>(
        kIdleWorkers, kMaxWorkers, requestDeadline, [this, requestDeadline](const std::string& peer) {
            LoggedRequest entry;
            entry.refusal = "refused with status 408: the request of " + peer + " was not whole within " +
                            std::to_string(requestDeadline.count()) + " ms";
            tell(entry.refusal);
            m_state->log.add(std::move(entry));
        });
    m_state->http->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    // Bodies are read by the server itself, counted as they arrive (see RequestBody).
    const auto receiver = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        receive(request, response, reader);
    };
    m_state->http->Post(".*", receiver);
    m_state->http->Put(".*", receiver);
    m_state->http->Patch(".*", receiver);
    m_state->http->Delete(".*", receiver);
    // A body that will not be read is refused before anything reads it, whatever the method; with
    // "Expect: 100-continue" before the client sends the body at all.
    m_state->http->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return refuseUnreadBody(request, response) ? httplib::Server::HandlerResponse::Handled
                                                       : httplib::Server::HandlerResponse::Unhandled;
        });
    m_state->http->set_expect_100_continue_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return refuseUnreadBody(request, response) ? response.status : 100;
        });
    m_state->http->set_keep_alive_timeout(1);
    // A client keeps its connection as long as it likes, as the school's servers let it.
    m_state->http->set_keep_alive_max_count(1000000);
    m_state->http->set_payload_max_length(kMaxRequestBytes);
    m_state->http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        const bool handled = t_handled;
        t_handled = false;
        // The library refused the request itself (a method it does not know, a malformed head) and did
        // not read its body: the connection ends with the answer, or the body would be read, whole and
        // beside the budget of all bodies, as the connection's next request.
        if (!handled && response.status >= 400) RequestDeadlines::closeAfterAnswer();
        // The answer went out: the connection's next request has a deadline of its own.
        RequestDeadlines::answerSent();
        if (handled || response.status < 400 || RequestDeadlines::refusedOnThisThread()) return;
        LoggedRequest entry;
        entry.path = methodPath(request);
        entry.httpMethod = request.method;
        entry.refusal = "refused by the HTTP layer with status " + std::to_string(response.status);
        tell(entry.refusal + ": " + entry.path);
        m_state->log.add(std::move(entry));
    });
    // The video service answers ranges of its media against the file's size; the library would apply
    // them to any answer of known length without looking at its size.
    m_state->http->setRequestSetup([](httplib::Request& request) {
        if (VideoService::handles(methodPath(request))) request.ranges.clear();
    });
    // Small replies go out at once instead of waiting for the client's delayed acknowledgement.
    m_state->http->set_tcp_nodelay(true);
    int listening = -1;
    m_state->http->set_socket_options([&listening](int socket) {
        reuseAddress(socket);
        listening = socket;
    });

    int port = -1;
    errno = 0;
    if (m_state->options.port == 0)
        port = m_state->http->bind_to_any_port(m_state->options.host);
    else if (m_state->http->bind_to_port(m_state->options.host, m_state->options.port))
        port = m_state->options.port;
    if (port <= 0) {
        // The library closes the socket it could not bind, which leaves the reason in errno.
        const int why = errno;
        m_state->lastError = "cannot listen on " + m_state->options.host + ":" +
                             std::to_string(m_state->options.port) +
                             (why == EADDRINUSE ? std::string(": another program listens on that port")
                              : why             ? ": " + std::string(std::strerror(why))
                                                : std::string());
        m_state->http.reset();
        return false;
    }
    m_state->port = port;
    // Listening again on a listening socket only changes its backlog.
    if (listening >= 0) ::listen(listening, kBacklog);
    m_state->http->set_socket_options(reuseAddress);
    m_state->faults.reopen();
    m_state->video.reopen();
    m_state->thread = std::thread([server = m_state->http.get()] { server->listen_after_bind(); });
    // stop() only reaches a server that has begun listening, so wait for that (briefly).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_state->http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_state->http->is_running();
}

void SchoolServer::stop() {
    m_state->faults.shutdown();
    m_state->video.shutdown();
    if (!m_state->http) return;
    m_state->http->stop();
    if (m_state->thread.joinable()) m_state->thread.join();
    m_state->http.reset();
}

int SchoolServer::port() const {
    return m_state->port;
}

const std::string& SchoolServer::lastError() const {
    return m_state->lastError;
}

void SchoolServer::setClock(std::function<double()> now) {
    m_state->clock = std::move(now);
}

std::vector<LoggedRequest> SchoolServer::requestLog() const {
    return m_state->log.entries();
}

void SchoolServer::clearRequestLog() {
    m_state->log.clear();
}

void SchoolServer::setFault(const std::string& path, Fault fault) {
    m_state->faults.set(path, std::move(fault));
}

void SchoolServer::clearFault(const std::string& path) {
    m_state->faults.clear(path);
}

void SchoolServer::clearFaults() {
    m_state->faults.clearAll();
}

void SchoolServer::releaseDelayed() {
    m_state->faults.releaseDelayed();
}

int SchoolServer::delayedCount() const {
    return m_state->faults.waitingCount();
}

SchoolServer::BodiesHeld SchoolServer::bodiesHeld() const {
    const auto use = m_state->bodies.use();
    return {use.shares, use.bytes};
}

void SchoolServer::setVerificationCode(std::optional<std::string> code) {
    m_state->sms.setFixedCode(std::move(code));
}

bool SchoolServer::setVideoKnob(const std::string& videoId, const std::string& knob, std::string* error) {
    return m_state->video.setKnob(videoId, knob, error);
}

void SchoolServer::clearVideoKnobs() {
    m_state->video.clearKnobs();
}

MethodRegistry& SchoolServer::registry() {
    return m_state->registry;
}

bool SchoolServer::isRunning() const {
    return m_state->http && m_state->http->is_running();
}

std::string SchoolServer::baseUrl() const {
    const std::string host = m_state->options.host == "0.0.0.0" ? "127.0.0.1" : m_state->options.host;
    return "http://" + host + ":" + std::to_string(m_state->port) + "/";
}

void SchoolServer::setNow(double secondsSince1970) {
    m_state->now = secondsSince1970;
}

double SchoolServer::now() const {
    const double set = m_state->now;
    if (set >= 0) return set;
    if (m_state->clock) return m_state->clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SchoolServer::withDatabase(const std::function<void(Database&)>& work) {
    if (!m_state->db) return;
    std::lock_guard lock(m_state->dbMutex);
    work(*m_state->db);
}

void SchoolServer::setPublicLogin(const PublicLogin& login) {
    withDatabase([&](Database& db) {
        db.prepare("INSERT OR REPLACE INTO public_login (id, user, pwd, status) VALUES (1, ?, ?, ?)")
            .bind(1, login.user)
            .bind(2, login.pwd)
            .bind(3, login.status)
            .run();
    });
}

SchoolServer::PublicLogin SchoolServer::publicLogin() {
    PublicLogin login;
    withDatabase([&](Database& db) {
        auto row = db.prepare("SELECT user, pwd, status FROM public_login WHERE id = 1");
        if (!row.step()) return;
        login = {row.optionalText(0), row.optionalText(1), row.optionalText(2)};
    });
    return login;
}

void SchoolServer::setFeatureSwitches(const std::vector<FeatureSwitch>& rows) {
    withDatabase([&](Database& db) {
        db.transaction([&] {
            db.prepare("DELETE FROM feature_switch").run();
            auto insert = db.prepare(
                "INSERT INTO feature_switch (position, ButtonName, ButtonStatus) VALUES (?, ?, ?)");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                insert.bind(1, static_cast<long long>(i))
                    .bind(2, rows[i].buttonName)
                    .bind(3, rows[i].buttonStatus);
                insert.run();
                insert.reset();
            }
        });
    });
}

void SchoolServer::setLastVersion(const nlohmann::json& version) {
    withDatabase([&](Database& db) {
        db.prepare("INSERT OR REPLACE INTO app_setting (name, value) VALUES ('LastVersion', ?)")
            .bind(1, version.dump())
            .run();
    });
}

void SchoolServer::setNewsFeedBody(std::optional<std::string> body) {
    withDatabase([&](Database& db) { server::setNewsFeedBody(db, body); });
}

void SchoolServer::runSql(const std::string& sql, const std::vector<SqlValue>& values) {
    if (!m_state->db) throw std::runtime_error("no database: " + m_state->lastError);
    withDatabase([&](Database& db) {
        Statement statement = db.prepare(sql);
        int index = 0;
        for (const SqlValue& value : values) {
            ++index;
            std::visit(
                [&](const auto& bound) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(bound)>, std::nullptr_t>)
                        statement.bindNull(index);
                    else
                        statement.bind(index, bound);
                },
                value);
        }
        statement.run();
    });
}

void SchoolServer::setMerchantPublicKey(std::string pem) {
    std::lock_guard lock(m_state->dbMutex);
    m_state->merchantKey = std::move(pem);
}

std::optional<std::string> SchoolServer::lastVerificationCode(const std::string& phone) {
    std::optional<std::string> code;
    withDatabase([&](Database& db) { code = SmsOutbox::lastCode(db, phone); });
    return code;
}

bool SchoolServer::refuseUnreadBody(const httplib::Request& request, httplib::Response& response) {
    const std::string length = request.get_header_value("Content-Length").substr(0, 40);
    if (const auto status = RequestBody::refusalOfAnnouncedLength(request, kMaxRequestBytes)) {
        refuse(request, response, *status,
               *status == 413 ? "a body of " + length + " bytes announced, over the limit of " +
                                    std::to_string(kMaxRequestBytes)
                              : "a body length that is no number announced: " + length);
        return true;
    }
    // The library would read the body of any other method itself, whole, beside the budget of all
    // bodies; no page or method takes one.
    if (!takesBody(request.method) && RequestBody::announcesBody(request)) {
        refuse(request, response, 400, "a body on " + request.method + ", which takes none");
        return true;
    }
    return false;
}

void SchoolServer::receive(const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) {
    std::size_t received = 0;
    {
        // Given back once the body and what was made of it are gone.
        BodyBudget::Share share(m_state->bodies);
        httplib::Request whole;
        const auto body = RequestBody::read(request, reader, kMaxRequestBytes, share, kBodyBudgetWait, whole);
        received = body.bytes;
        if (RequestDeadlines::refusedOnThisThread()) {
            // Answered 408 already, and logged.
        } else if (body.outcome == RequestBody::Outcome::TooLarge) {
            refuse(request, response, 413,
                   "a body over the limit of " + std::to_string(kMaxRequestBytes) +
                       (request.is_multipart_form_data()
                            ? " bytes or " + std::to_string(RequestBody::kMaxParts) + " parts"
                            : "") +
                       (request.get_header_value("Transfer-Encoding").empty() ? "" : ", sent in chunks"));
        } else if (body.outcome == RequestBody::Outcome::OverBudget) {
            refuse(request, response, 503,
                   "no room for its body among those of other requests (" +
                       std::to_string(RequestBody::kMaxBytesInFlight) + " bytes at once) after " +
                       std::to_string(body.bytes) + " bytes");
        } else if (body.outcome == RequestBody::Outcome::Broken) {
            refuse(request, response, 400,
                   "a body cut short or malformed after " + std::to_string(body.bytes) + " bytes");
        } else if (request.method == "POST") {
            handle(whole, response);
        } else {
            // No page or method takes another method; logged as the library's own refusal.
            response.status = 404;
        }
    }
    // The body's buffers are freed: hand their pages back rather than keep them for this worker.
    if (received >= kTrimAfterBytes) ::malloc_trim(0);
}

void SchoolServer::refuse(const httplib::Request& request, httplib::Response& response, int status,
                          const std::string& reason) {
    t_handled = true;
    LoggedRequest entry;
    entry.path = methodPath(request);
    entry.httpMethod = request.method;
    entry.refusal = "refused with status " + std::to_string(status) + ": " + reason;
    tell(entry.refusal + ": " + entry.path);
    m_state->log.add(std::move(entry));
    response.status = status;
    response.set_content(status == 413   ? "请求过大"
                         : status == 503 ? "服务器繁忙，请稍后再试"
                                         : "请求错误",
                         kTextPlain);
    // What is left of the body is never read: the connection cannot carry another request.
    response.set_header("Connection", "close");
    RequestDeadlines::closeAfterAnswer();
}

void SchoolServer::handle(const httplib::Request& request, httplib::Response& response) {
    RequestDeadlines::requestWhole();
    t_handled = true;
    LoggedRequest entry;
    entry.path = methodPath(request);
    entry.httpMethod = request.method;
    const auto question = request.target.find('?');
    if (question != std::string::npos) entry.query = request.target.substr(question + 1);
    // The log keeps the head of a body only: no second copy of a large one.
    entry.body = request.body.substr(0, RequestLog::kMaxBodyBytes);
    entry.bodyBytes = request.body.size();
    if (request.method == "GET") {
        entry.form = parseFormBody(entry.query);
    } else if (request.is_multipart_form_data()) {
        for (const auto& [name, part] : request.files) {
            if (part.filename.empty())
                entry.form.emplace_back(name, part.content);
            else
                entry.files.push_back({name, part.filename, part.content_type, part.content});
        }
    } else {
        entry.form = parseFormBody(request.body);
    }
    const std::string host = request.get_header_value("Host");
    const std::string siteUrl = host.empty() ? baseUrl() : "http://" + host + "/";

    entry.range = request.get_header_value("Range");
    if (VideoService::handles(entry.path)) {
        const std::string path = entry.path;
        m_state->log.add(std::move(entry));
        // The video service meets the faults that stand in for its answer, as the methods do.
        const auto fault = m_state->faults.take(path);
        // Its answers take no range from the library (see start()): a fault's arrives as the fault made it.
        if (fault && playFault(*fault, m_state->faults, response)) return;
        {
            std::lock_guard lock(m_state->dbMutex);
            m_state->video.answer(path, request, response, *m_state->db, siteUrl);
        }
        // The faults that bend an answer bend the play information's as they do a method's.
        if (!fault || response.content_provider_) return;
        if (fault->kind == Fault::Kind::WrongContentType) {
            const std::string body = response.body;
            response.set_content(body, "application/json; charset=utf-8");
        } else if (auto json = nlohmann::ordered_json::parse(response.body, nullptr, false);
                   !json.is_discarded()) {
            if (fault->kind == Fault::Kind::NullFields) nullEveryField(json);
            if (fault->kind == Fault::Kind::ObjectForArray && json.is_array())
                json = json.empty() ? nlohmann::ordered_json::object() : nlohmann::ordered_json(json[0]);
            response.set_content(dumpJson(json), kTextPlain);
        }
        return;
    }

    if (request.method == "POST" && entry.path.empty()) {
        // The site's root meets its faults too, so a site refusing notices for a moment can be stood in for.
        if (const auto fault = m_state->faults.take(entry.path);
            fault && playFault(*fault, m_state->faults, response)) {
            entry.refusal = "answered by a fault";
            m_state->log.add(std::move(entry));
            return;
        }
        PaymentNotice::Outcome outcome;
        {
            std::lock_guard lock(m_state->dbMutex);
            outcome = PaymentNotice::receive(request.body, m_state->merchantKey, *m_state->db, now());
        }
        if (!outcome.accepted) {
            entry.refusal = "payment notice refused: " + outcome.reason;
            tell(entry.refusal);
        }
        m_state->log.add(std::move(entry));
        response.set_content(outcome.accepted ? "success" : "fail", kTextPlain);
        return;
    }

    if (const Method* method = m_state->registry.find(entry.path)) {
        answerService(*method, entry, siteUrl, response);
        return;
    }

    // A page or a picture meets the faults too, so a slow or broken picture host can be stood in for.
    if (const auto fault = m_state->faults.take(entry.path);
        fault && playFault(*fault, m_state->faults, response)) {
        m_state->log.add(std::move(entry));
        return;
    }
    std::optional<SiteReply> page;
    try {
        std::lock_guard lock(m_state->dbMutex);
        page = WebSite::answer(entry.path, *m_state->db);
    } catch (const std::exception& error) {
        entry.refusal = std::string("site failure: ") + error.what();
    }
    if (!page) {
        if (entry.refusal.empty()) entry.refusal = "no such page or method";
        tell("404 " + entry.path);
        m_state->log.add(std::move(entry));
        response.status = 404;
        response.set_content("404 没有找到该页面", kTextPlain);
        return;
    }
    m_state->log.add(std::move(entry));
    response.status = page->status;
    response.set_content(page->body, page->contentType.c_str());
}

void SchoolServer::answerService(const Method& method, LoggedRequest& entry, const std::string& siteUrl,
                                 httplib::Response& response) {
    const MethodShape& shape = method.shape;
    std::map<std::string, std::string> params;
    int refusalStatus = 0;
    if (!shape.field.empty()) {
        const auto value = formField(entry.form, shape.field);
        if (!value) {
            entry.refusal = "form field " + shape.field + " is missing";
            refusalStatus = 400;
        } else if (!shape.keys.empty()) {
            std::string error;
            if (auto values = parseParamText(*value, shape.keys, &error)) {
                entry.paramKeys = shape.keys;
                entry.paramValues = *values;
                for (std::size_t i = 0; i < shape.keys.size(); ++i)
                    params[shape.keys[i]] = (*values)[i];
            } else {
                entry.refusal = "parameter text of " + shape.field + ": " + error;
                refusalStatus = 400;
            }
        }
        if (shape.isSigned) {
            const auto signature = formField(entry.form, "MD5code");
            entry.signatureOk = value && signature && *signature == core::requestSignature(*value);
            if (!*entry.signatureOk && refusalStatus == 0) {
                entry.refusal = "MD5code does not sign " + shape.field;
                refusalStatus = 403;
            }
        }
    }
    if (refusalStatus != 0) {
        tell("refused " + entry.path + ": " + entry.refusal);
        m_state->log.add(entry);
        response.status = refusalStatus;
        response.set_content(refusalStatus == 403 ? "签名错误" : "参数错误", kTextPlain);
        return;
    }
    m_state->log.add(entry);

    const std::optional<Fault> fault = m_state->faults.take(entry.path);
    const Fault::Kind kind = fault ? fault->kind : Fault::Kind::Delay;
    if (fault && playFault(*fault, m_state->faults, response)) return;

    Reply reply;
    try {
        std::lock_guard lock(m_state->dbMutex);
        RequestContext context{entry.form, entry.files, params, *m_state->db, m_state->sms, now(), siteUrl};
        reply = method.handler(context);
    } catch (const std::exception& error) {
        tell(entry.path + " failed: " + error.what());
        reply = Reply::ofText("服务出错", 500);
    }

    if (fault && reply.kind == Reply::Kind::Json) {
        if (kind == Fault::Kind::NullFields) nullEveryField(reply.json);
        if (kind == Fault::Kind::ObjectForArray && reply.json.is_array())
            reply.json =
                reply.json.empty() ? nlohmann::ordered_json::object() : nlohmann::ordered_json(reply.json[0]);
    }
    const bool wrongType = fault && kind == Fault::Kind::WrongContentType;
    response.status = reply.status;
    response.set_content(reply.kind == Reply::Kind::Json ? dumpJson(reply.json) : reply.text,
                         wrongType                   ? "application/json; charset=utf-8"
                         : reply.contentType.empty() ? kTextPlain
                                                     : reply.contentType.c_str());
}

} // namespace server
