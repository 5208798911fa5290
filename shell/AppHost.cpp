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
#include <cstring>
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

// The port a text names: its decimal digits alone, from 1 to 65535; 0 for anything else.
int portNamed(std::string_view digits) {
    int port = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return failed == std::errc() && end == digits.data() + digits.size() && port > 0 && port < 65536 ? port
                                                                                                     : 0;
}

// Whether a line of the addresses file is a server's address: "http://HOST:PORT/", a port from 1 to 65535.
bool isServerAddress(const std::string& line) {
    constexpr std::string_view scheme = "http://";
    if (!line.starts_with(scheme) || !line.ends_with('/')) return false;
    const std::string_view hostAndPort(line.data() + scheme.size(), line.size() - scheme.size() - 1);
    const auto colon = hostAndPort.rfind(':');
    if (colon == std::string_view::npos || colon == 0 ||
        hostAndPort.substr(0, colon).find_first_of("/?#@ ") != std::string_view::npos)
        return false;
    return portNamed(hostAndPort.substr(colon + 1)) > 0;
}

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
    bool keyUnreadable = false;
    if (!m_options.baseUrl) {
        throwaway = throwawayKey(keyUnreadable);
        if (!throwaway && !keyUnreadable) {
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
    } else if (keyUnreadable) {
        // No payment is signed with a key nobody would believe later: each says the key is missing.
        AppConfig::setMerchantPrivateKey("");
    } else {
        AppConfig::setMerchantPrivateKeySource([] {
            auto pair = MerchantKeyPair::generate();
            return pair ? pair->privateKey : std::string();
        });
    }

    // The addresses the home's own stand-in server has had, this run's among them.
    std::vector<std::string> standInAddresses;
    // Whether a later start knows this run's server as the home's own.
    bool standInKept = true;
    if (m_options.baseUrl) {
        MHBaseManager::setServiceBaseAddress(*m_options.baseUrl);
        // Only read: a notice that names one of them is kept for a run where that server listens.
        standInAddresses = keptServerAddresses(0).all;
    } else {
        EmbeddedServerSettings settings;
        // A kept home keeps the school's data too; a temporary one needs no file.
        if (!m_temporaryHome) settings.dbPath = (std::filesystem::path(m_home) / "school.db").string();
        // And the site's address: what the application kept of it (a notice the payment provider
        // still owes the site, addresses from replies) still reaches it in the next run.
        // A port file that cannot be read is neither trusted nor written over.
        const std::optional<int> portRead = m_temporaryHome ? 0 : keptServerPort();
        const int keptPort = portRead.value_or(0);
        if (!m_temporaryHome) settings.port = keptPort;
        settings.switchStatus = m_options.switchStatus;
        settings.lastVersion = m_options.lastVersion;
        settings.smsCode = m_options.smsCode;
        settings.merchantPublicKey = throwaway ? throwaway->publicPem : std::string();
        // A script runs in virtual time; the server keeps the same time, so `wait` moves both.
        if (core::RunLoop::main().clock().isManual())
            settings.now = [] { return core::RunLoop::main().now(); };
        m_server = EmbeddedServer::start(settings, error);
        if (!m_server) return false;
        // The addresses are recorded before the new port replaces the kept one: a run ended between the
        // two writes still knows the old port, which a kept notice may name. The port is replaced only when
        // that loses nothing (the addresses hold the old one, or none was kept), so that a first start
        // whose addresses could not be written still keeps where its server listens.
        const auto kept = keptServerAddresses(keptPort);
        standInAddresses = kept.all;
        if (!m_temporaryHome) {
            const bool portKept = keepServerPort(keptPort, portRead && kept.keptPortListed);
            standInKept = kept.listeningKept || portKept;
            if (!standInKept)
                core::log("the stand-in server's address could not be kept in the home: a payment notice "
                          "of this run that the site does not take at once is not kept for a later start");
        }
        MHBaseManager::setServiceBaseAddress(m_server->baseUrl());
    }
    AppConfig::setSiteBaseAddress(m_options.siteUrl.value_or(MHBaseManager::serviceBaseAddress()));
    // A notice kept from an earlier run names the address the site had then; the home's own server
    // takes it wherever it listens now, and nothing else is sent an address it may not hold.
    services::PaymentClient::shared().notices().setRoute(
        services::PaymentNotices::Route{.site = AppConfig::siteBaseAddress(),
                                        .standIn = m_server ? m_server->baseUrl() : "",
                                        .standInAddresses = standInAddresses,
                                        .standInKept = standInKept});
    // The application's web pages fetch what they show.
    ui::WebViewLoader::install();
    ui::Application::shared().setExitHook([this](int status) {
        m_exitStatus = status;
        if (m_onExit) m_onExit(status);
    });
    return true;
}

std::optional<MerchantKeyPair> AppHost::throwawayKey(bool& unreadable) const {
    unreadable = false;
    if (m_temporaryHome) return MerchantKeyPair::generate();
    // A kept home keeps the school's data, and the key too: a notice the payment provider kept from
    // an earlier run, signed with it, is still believed by the server that reopens that data.
    const std::string path = (std::filesystem::path(m_home) / kMerchantKeyFile).string();
    bool keep = true;
    const auto file = core::readFile(path);
    if (file.isReadError()) {
        // A read that failed says nothing of the key: it stays as it is, and no other key signs or is
        // believed in this run, so that every notice ever kept is believed once it reads again.
        unreadable = true;
        const std::string line =
            path + " cannot be read (" + std::strerror(file.error) +
            "); it is kept as it is, and no payment can be made in this run: the payment "
            "notices signed with it are believed once it can be read again";
        std::cerr << "veltaro: " << core::printable(line, std::string::npos) << std::endl;
        return std::nullopt;
    }
    if (file.outcome != core::FileRead::Outcome::Missing) {
        if (auto kept = file.read() ? MerchantKeyPair::fromPem(file.bytes) : std::nullopt) return kept;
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

std::optional<int> AppHost::keptServerPort() const {
    const std::string path = (std::filesystem::path(m_home) / kServerPortFile).string();
    const auto file = core::readFile(path);
    if (file.isReadError()) {
        core::log("the stand-in server's port could not be read from " + path + " (" +
                  std::strerror(file.error) + "); the file is kept as it is");
        return std::nullopt;
    }
    return portNamed(file.bytes);
}

bool AppHost::keepServerPort(int kept, bool mayReplace) const {
    const std::string url = m_server->baseUrl();
    const auto colon = url.rfind(':');
    const auto slash = url.find('/', colon);
    if (colon == std::string::npos || slash == std::string::npos) return false;
    const std::string port = url.substr(colon + 1, slash - colon - 1);
    // The port kept was free again: nothing to write.
    if (port == std::to_string(kept)) return true;
    if (!mayReplace) return false;
    if (kept > 0)
        core::log("the stand-in server's port " + std::to_string(kept) +
                  " kept in the home is taken by another program; it listens on " + port + " from now on");
    if (core::writeFileAtomically((std::filesystem::path(m_home) / kServerPortFile).string(), port))
        return true;
    core::log("the stand-in server's port could not be kept in the home");
    return false;
}

AppHost::KeptAddresses AppHost::keptServerAddresses(int keptPort) const {
    KeptAddresses kept;
    kept.keptPortListed = keptPort <= 0;
    if (m_temporaryHome) return kept;
    const std::string path = (std::filesystem::path(m_home) / kServerAddressesFile).string();
    const auto file = core::readFile(path);
    const auto listed = [&kept](const std::string& address) {
        return std::find(kept.all.begin(), kept.all.end(), address) != kept.all.end();
    };
    bool junk = false;
    std::istringstream lines(file.read() ? file.bytes : std::string());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        if (!isServerAddress(line))
            junk = true;
        else if (!listed(line))
            kept.all.push_back(line);
    }
    const bool readError = file.isReadError();
    if (readError)
        core::log("the stand-in server's addresses could not be read from " + path + " (" +
                  std::strerror(file.error) +
                  "); the file is kept as it is and read again at the next start");
    if (!m_server) return kept;
    const std::string listening = m_server->baseUrl();
    // What else the home kept: the port of its server's last run (a home kept before its addresses
    // were, or whose addresses file is empty, damaged or unreadable), where a kept notice may have been
    // paid.
    const auto colon = listening.rfind(':');
    if (keptPort > 0 && colon != std::string::npos) {
        const std::string old = listening.substr(0, colon + 1) + std::to_string(keptPort) + "/";
        if (file.read() && listed(old)) kept.keptPortListed = true;
        if (!listed(old)) kept.all.push_back(old);
    }
    kept.listeningKept = file.read() && listed(listening);
    if (!listed(listening)) kept.all.push_back(listening);
    // A file that could not be read may hold addresses this run does not know of: never written over.
    if (readError) return kept;
    std::string text;
    for (const auto& address : kept.all)
        text += address + "\n";
    if (text == file.bytes) return kept;
    if (junk)
        core::log("the stand-in server's addresses in " + path +
                  " held lines that are no address; they are left out");
    if (core::writeFileAtomically(path, text)) {
        kept.listeningKept = true;
        kept.keptPortListed = true;
        return kept;
    }
    core::log("the stand-in server's addresses could not be written to " + path);
    return kept;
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
