/*
 * Starts an embedded server and hands it to the caller only once it runs. veltaroStartServer
 * builds the object, gives it the clock and then calls start, which applies the remaining settings
 * to the running server. On failure the caller's pointer is left as it was and error holds the
 * reason.
 */
#include "shell/embedded/ModuleServer.h"

#include "Database.h"

namespace shell {

void ModuleServer::setClock(std::function<double()> now) {
    m_server.setClock(std::move(now));
}

bool ModuleServer::start(const EmbeddedServerSettings& settings, std::string& error) {
    if (!m_server.start()) {
        error = "the stand-in server did not start: " + m_server.lastError();
        return false;
    }
    // The login is read, changed in one field and written back, so its other fields keep the
    // server's values.
    if (settings.switchStatus) {
        auto login = m_server.publicLogin();
        login.status = *settings.switchStatus;
        m_server.setPublicLogin(login);
    }
    if (settings.lastVersion) m_server.setLastVersion(*settings.lastVersion);
    if (settings.smsCode) m_server.setVerificationCode(*settings.smsCode);
    m_server.setMerchantPublicKey(settings.merchantPublicKey);
    return true;
}

std::vector<SentMessage> ModuleServer::sentMessages() {
    // The server keeps its outbox in its database, which the module reads like the server's own code.
    std::vector<SentMessage> messages;
    m_server.withDatabase([&](server::Database& db) {
        auto query = db.prepare("SELECT phone, code, purpose FROM sms_message ORDER BY id");
        while (query.step())
            messages.push_back({query.text(0), query.text(1), query.text(2)});
    });
    return messages;
}

} // namespace shell

void veltaroStartServer(const shell::EmbeddedServerSettings& settings,
                        std::unique_ptr<shell::EmbeddedServer>& server, std::string& error) {
    server::SchoolServer::Options options;
    if (settings.dbPath) options.dbPath = *settings.dbPath;
    // Each attempt gets a new object, and a failed one is destroyed with the local pointer.
    // Clearing error keeps the first attempt's message from outliving a successful second one.
    const auto startOn = [&](int port) {
        options.port = port;
        auto started = std::make_unique<shell::ModuleServer>(options);
        if (settings.now) started->setClock(settings.now);
        error.clear();
        if (started->start(settings, error)) server = std::move(started);
    };
    startOn(settings.port);
    // The port asked for is taken (by another program): any free one will do.
    if (!server && settings.port != 0) startOn(0);
}
