#include "shell/EmbeddedServer.h"

#include "shell/Module.h"

namespace shell {

namespace {

EmbeddedServer::EntryPoint linkedEntryPoint = nullptr;

} // namespace

void EmbeddedServer::setEntryPointForTesting(EntryPoint entry) {
    linkedEntryPoint = entry;
}

std::unique_ptr<EmbeddedServer> EmbeddedServer::start(const EmbeddedServerSettings& settings,
                                                      std::string& error) {
    std::string loadError;
    auto entry = linkedEntryPoint
                     ? linkedEntryPoint
                     : reinterpret_cast<EntryPoint>(moduleEntryPoint(kModuleName, kEntryPoint, loadError));
    if (!entry) {
        error = "the stand-in server is not available: " + loadError;
        return nullptr;
    }
    std::unique_ptr<EmbeddedServer> server;
    // The entry point reports through its reference parameters: when it starts no server, `server`
    // stays null and the caller finds the reason in `error`.
    entry(settings, server, error);
    return server;
}

} // namespace shell
