/*
 * Adapts a server::SchoolServer, held by value, to the EmbeddedServer interface. Starting it and
 * setting its clock are not part of that interface, so veltaroStartServer does both on the
 * concrete type before passing the object on.
 */
#pragma once

#include "server/SchoolServer.h"
#include "shell/EmbeddedServer.h"

namespace shell {

// The stand-in server of the server module.
class ModuleServer : public EmbeddedServer {
public:
    explicit ModuleServer(server::SchoolServer::Options options) : m_server(std::move(options)) {}
    // Covers an owner that never calls stop(), and an object dropped after a failed start. After
    // an explicit stop() the inner server is told to stop a second time.
    ~ModuleServer() override { m_server.stop(); }

    // Starts the server and applies the settings; false with a message.
    bool start(const EmbeddedServerSettings& settings, std::string& error);
    void setClock(std::function<double()> now);

    std::string baseUrl() const override { return m_server.baseUrl(); }
    std::vector<server::LoggedRequest> requestLog() const override { return m_server.requestLog(); }
    void setFault(const std::string& path, const server::Fault& fault) override {
        m_server.setFault(path, fault);
    }
    void clearFault(const std::string& path) override { m_server.clearFault(path); }
    void clearFaults() override { m_server.clearFaults(); }
    void releaseDelayed() override { m_server.releaseDelayed(); }
    int delayedCount() const override { return m_server.delayedCount(); }
    bool setVideoKnob(const std::string& videoId, const std::string& knob, std::string& error) override {
        return m_server.setVideoKnob(videoId, knob, &error);
    }
    std::vector<SentMessage> sentMessages() override;
    void stop() override { m_server.stop(); }

private:
    server::SchoolServer m_server;
};

} // namespace shell

// C linkage keeps the symbol's name unmangled, so it can be looked up by that plain name.
extern "C" void veltaroStartServer(const shell::EmbeddedServerSettings& settings,
                                   std::unique_ptr<shell::EmbeddedServer>& server, std::string& error);
