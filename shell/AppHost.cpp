#include "shell/AppHost.h"

#include "client/App/AppConfig.h"
#include "client/App/AppDelegate.h"
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "client/Order/Model/OrderSigner.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/TextUtil.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebViewLoader.h"
#include "shell/Interruption.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <system_error>

namespace shell {

namespace {

// How long the shell's waits wait for a picture still coming, from the start of its fetch: at the
// prompt and in the window a person waits for no picture (a quick host's is in the next shot); a
// script's shots are to show the pictures a host sends within seconds, since its time is not the
// host's.
constexpr double kPictureGrace = 1;
constexpr double kScriptPictureBound = 10;

} // namespace

AppHost::AppHost(ShellOptions options) : m_options(std::move(options)) {}

AppHost::~AppHost() {
    tearDown();
    // The client's kept-alive connections go first: the server would otherwise wait for each of
    // them to idle out before it stops.
    net::HttpClient::shared().closeIdleConnections(1);
    // What is still on its way (Ctrl-C cut the wait for it) is nobody's now: its completions go with
    // the application, not at the process's exit.
    net::HttpClient::shared().abandonRequests();
    ui::ImageLoader::forgetTransfers();
    if (m_server) m_server->stop();
    services::PaymentClient::shared().notices().setRoute(std::nullopt);
    auto& loop = core::RunLoop::main();
    loop.setIncidentalGrace(std::numeric_limits<double>::infinity());
    loop.setInterruption(nullptr);
    if (m_temporaryHome) {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
}

bool AppHost::prepare(std::string& error) {
    if (m_options.home) {
        m_home = *m_options.home;
        std::error_code failed;
        std::filesystem::create_directories(m_home, failed);
        if (failed) {
            error = "cannot make the home " + m_home + ": " + failed.message();
            return false;
        }
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a temporary home";
            return false;
        }
        m_home = pattern;
        m_temporaryHome = true;
    }
    // Nothing in the home is read or written (the server's database lives there too) before this
    // process has it to itself.
    std::string why;
    switch (core::Sandbox::claimRoot(m_home, why)) {
    case core::Sandbox::Claim::Claimed:
        break;
    case core::Sandbox::Claim::InUse:
        m_homeInUse = true;
        error = why + ": quit the veltaro that uses it, or give another --home";
        return false;
    case core::Sandbox::Claim::Failed:
        error = why;
        return false;
    }
    // Ctrl-C stops any wait of a command. A script runs in virtual time.
    auto& loop = core::RunLoop::main();
    loop.setIncidentalGrace(loop.clock().isManual() ? kScriptPictureBound : kPictureGrace);
    loop.setInterruption([] { return Interruption::pending() > 0; });
    ui::Screen::setSize({m_options.screenWidth, m_options.screenHeight});
    AppConfig::setPlaybackProxyPort(m_options.proxyPort);

    // Payments are signed with the key given, else with a throwaway one; the in-process server
    // believes only notices signed with the throwaway key. The key is never printed. Against other
    // web services nothing believes the throwaway key, so it is made only if a payment is signed:
    // making one costs more than the rest of a start.
    std::optional<MerchantKeyPair> throwaway;
    if (!m_options.baseUrl) {
        throwaway = throwawayKey();
        if (!throwaway) {
            error = "cannot make a merchant key";
            return false;
        }
    }
    if (m_options.merchantKey) {
        const auto pem = core::readWholeFile(*m_options.merchantKey);
        const auto key = pem ? merchantKeyFromPem(*pem) : std::nullopt;
        if (!key) {
            error = "--merchant-key: " + *m_options.merchantKey +
                    (pem ? " is no PKCS #8 private key file (BEGIN PRIVATE KEY)" : " cannot be read");
            return false;
        }
        AppConfig::setMerchantPrivateKey(*key);
    } else if (throwaway) {
        AppConfig::setMerchantPrivateKey(throwaway->privateKey);
    } else {
        AppConfig::setMerchantPrivateKeySource([] {
            auto pair = MerchantKeyPair::generate();
            return pair ? pair->privateKey : std::string();
        });
    }

    // The addresses the home's own stand-in server has had, this run's among them.
    std::vector<std::string> standInAddresses;
    if (m_options.baseUrl) {
        MHBaseManager::setServiceBaseAddress(*m_options.baseUrl);
        // Only read: a notice that names one of them is kept for a run where that server listens.
        standInAddresses = keptServerAddresses(0);
    } else {
        EmbeddedServerSettings settings;
        // A kept home keeps the school's data too; a temporary one needs no file.
        if (!m_temporaryHome) settings.dbPath = (std::filesystem::path(m_home) / "school.db").string();
        // And the site's address: what the application kept of it (a notice the payment provider
        // still owes the site, addresses from replies) still reaches it in the next run.
        const int keptPort = m_temporaryHome ? 0 : keptServerPort();
        if (!m_temporaryHome) settings.port = keptPort;
        settings.switchStatus = m_options.switchStatus;
        settings.lastVersion = m_options.lastVersion;
        settings.smsCode = m_options.smsCode;
        settings.merchantPublicKey = throwaway->publicPem;
        // A script runs in virtual time; the server keeps the same time, so `wait` moves both.
        if (core::RunLoop::main().clock().isManual())
            settings.now = [] { return core::RunLoop::main().now(); };
        m_server = EmbeddedServer::start(settings, error);
        if (!m_server) return false;
        // The address is recorded before the new port replaces the kept one: a run ended between the two
        // writes still knows the old port, which a kept notice may name.
        // Were they not written, the kept port stays the only word of the old address.
        bool recorded = true;
        standInAddresses = keptServerAddresses(keptPort, &recorded);
        if (!m_temporaryHome && recorded) keepServerPort(settings.port);
        MHBaseManager::setServiceBaseAddress(m_server->baseUrl());
    }
    AppConfig::setSiteBaseAddress(m_options.siteUrl.value_or(MHBaseManager::serviceBaseAddress()));
    // A notice kept from an earlier run names the address the site had then; the home's own server
    // takes it wherever it listens now, and nothing else is sent an address it may not hold.
    services::PaymentClient::shared().notices().setRoute(
        services::PaymentNotices::Route{.site = AppConfig::siteBaseAddress(),
                                        .standIn = m_server ? m_server->baseUrl() : "",
                                        .standInAddresses = standInAddresses});
    // The application's web pages fetch what they show.
    ui::WebViewLoader::install();
    ui::Application::shared().setExitHook([this](int status) {
        m_exitStatus = status;
        if (m_onExit) m_onExit(status);
    });
    return true;
}

std::optional<MerchantKeyPair> AppHost::throwawayKey() const {
    if (m_temporaryHome) return MerchantKeyPair::generate();
    // A kept home keeps the school's data, and the key too: a notice the payment provider kept from
    // an earlier run, signed with it, is still believed by the server that reopens that data.
    const std::string path = (std::filesystem::path(m_home) / kMerchantKeyFile).string();
    bool keep = true;
    if (core::fileExists(path)) {
        const auto pem = core::readWholeFile(path);
        if (auto kept = pem ? MerchantKeyPair::fromPem(*pem) : std::nullopt) return kept;
        // The key may still be mended by hand, and the notices signed with it are believed again once
        // it is back: it is set aside, never written over.
        const auto aside = core::keepAside(path);
        keep = aside.has_value();
        // The home's path was given, and may hold anything: escaped, it never reaches the terminal raw.
        const std::string line =
            path + " holds no merchant key; " +
            (aside ? "it is set aside as " + *aside + " and a new key made"
                   : "it cannot be set aside, so a new key signs this run's payments and is not kept") +
            ": the payment notices signed with it will not be believed";
        std::cerr << "veltaro: " << core::printable(line, std::string::npos) << std::endl;
    }
    auto made = MerchantKeyPair::generate();
    if (made && keep && !core::writeFileAtomically(path, made->privatePem, 0600))
        core::log("merchant key: " + path +
                  " could not be written; notices kept now are believed in this run only");
    return made;
}

int AppHost::keptServerPort() const {
    const auto text = core::readWholeFile((std::filesystem::path(m_home) / kServerPortFile).string());
    if (!text) return 0;
    int port = 0;
    const auto [end, failed] = std::from_chars(text->data(), text->data() + text->size(), port);
    return failed == std::errc() && end == text->data() + text->size() && port > 0 && port < 65536 ? port : 0;
}

void AppHost::keepServerPort(int kept) const {
    const std::string url = m_server->baseUrl();
    const auto colon = url.rfind(':');
    const auto slash = url.find('/', colon);
    if (colon == std::string::npos || slash == std::string::npos) return;
    const std::string port = url.substr(colon + 1, slash - colon - 1);
    // The port kept was free again: nothing to write.
    if (port == std::to_string(kept)) return;
    if (kept > 0)
        core::log("the stand-in server's port " + std::to_string(kept) +
                  " kept in the home is taken by another program; it listens on " + port + " from now on");
    if (!core::writeFileAtomically((std::filesystem::path(m_home) / kServerPortFile).string(), port))
        core::log("the stand-in server's port could not be kept in the home");
}

std::vector<std::string> AppHost::keptServerAddresses(int keptPort, bool* recorded) const {
    if (m_temporaryHome) return {};
    const std::string path = (std::filesystem::path(m_home) / kServerAddressesFile).string();
    const auto kept = core::readWholeFile(path);
    std::vector<std::string> addresses;
    std::istringstream lines(kept.value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) addresses.push_back(line);
    if (!m_server) return addresses;
    const std::string listening = m_server->baseUrl();
    // A home kept before its addresses were knows its server's last port.
    const auto colon = listening.rfind(':');
    if (!kept && keptPort > 0 && colon != std::string::npos)
        addresses.push_back(listening.substr(0, colon + 1) + std::to_string(keptPort) + "/");
    if (std::find(addresses.begin(), addresses.end(), listening) == addresses.end())
        addresses.push_back(listening);
    std::string text;
    for (const auto& address : addresses)
        text += address + "\n";
    if (text != kept && !core::writeFileAtomically(path, text)) {
        if (recorded) *recorded = false;
        core::log("the stand-in server's address could not be kept in the home: a notice paid in this run "
                  "reaches it only while it listens there");
    }
    return addresses;
}

void AppHost::launch() {
    auto delegate = std::make_shared<AppDelegate>();
    ui::Application::shared().setDelegate(delegate);
    ui::Application::shared().launch();
    // The payment provider still owes the site the notices an earlier run could not deliver.
    services::PaymentClient::shared().notices().resume();
}

void AppHost::resign() {
    ui::Application::shared().resignActive();
}

void AppHost::activate() {
    ui::Application::shared().becomeActive();
}

bool AppHost::openUrl(const std::string& url) {
    return ui::Application::shared().deliverURL(url);
}

std::shared_ptr<AppDelegate> AppHost::delegate() const {
    return AppDelegate::current();
}

void AppHost::tearDown() {
    auto& application = ui::Application::shared();
    if (!application.delegate()) return;
    application.resignActive();
    core::RunLoop::main().settle(10);
    application.reset();
    core::RunLoop::main().reset();
    core::NotificationCenter::defaultCenter().reset();
    // The network stays as it was; only the monitors of the ended run go.
    auto network = net::Reachability::networkStatus();
    net::Reachability::reset();
    net::Reachability::setNetworkStatus(network);
    ui::AlertCenter::shared().reset();
    ui::ProgressHud::shared().reset();
    ui::Keyboard::shared().reset();
    services::SocialClient::shared().reset();
    services::PaymentClient::shared().reset();
    core::UserDefaults::standard().synchronize(core::Durability::FlushedWhenReplacing);
}

void AppHost::relaunch() {
    tearDown();
    core::UserDefaults::standard().reload();
    launch();
}

} // namespace shell
