#include "client/App/AppConfig.h"
#include "platform/core/FileUtil.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"
#include "shell/AppHost.h"
#include "shell/embedded/ModuleServer.h"
#include "tests/shell/ShellProcess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/StandardError.h"
#include "tests/support/UnwritableFile.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Runs `veltaro --home HOME --script SCRIPT` to its end; its status, and its output in `output`.
int runScript(const std::string& home, const std::string& script, const std::string& lines,
              std::string& output) {
    std::ofstream(script) << lines;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--home", home, "--script", script}, false, why)) {
        output = why;
        return -1;
    }
    const int status = veltaro.waitForExit(120);
    output = veltaro.output();
    return status;
}

// The student signs in and opens his orders; the user defaults reach their file at once.
constexpr const char* kToTheOrders =
    "press intro1@2x.png\n"
    "tap 我的\ntap 点此登录\n"
    "tap 手机号/用户名\ntype zhangsan\ntap 密码\ntype 123456\ntap 登录\nwait 1\n"
    "resign\nactivate\n"
    "tap 发现\ntap 书籍\nexpect 新书推荐\npress class_detail_moreList\n"
    "tap 我的订单\n";
// In a later run, signed in already.
constexpr const char* kBackToTheOrders = "tap 发现\ntap 书籍\npress class_detail_moreList\ntap 我的订单\n";
// Pays the order of ￥1234567.89 while the school's site refuses every notice.
constexpr const char* kPayWhileTheSiteRefuses = "server fault / http_500 sticky\n"
                                                "tap 去付款\nexpect ￥1234567.89\ntap 确认支付\ntap 支付宝\n";
constexpr const char* kOrder = "VT202406031105450004";

// The first run over the kept home in folder ("home"): pays while the school's site refuses every
// notice, then ends. Its status (-1 when veltaro cannot run), and its output in output.
int payAndEnd(const shelltest::TemporaryFolder& folder, std::string& output) {
    return runScript(folder.path() + "/home", folder.path() + "/first.vsh",
                     std::string(kToTheOrders) + kPayWhileTheSiteRefuses + "expect 我的订单\nquit\n", output);
}

// What the order list printed last (`screen`) shows of that order: "已付款", "未付款" or nothing.
std::string shownStatus(const std::string& output) {
    const auto at = output.rfind(kOrder);
    if (at == std::string::npos) return {};
    const auto paid = output.find("已付款", at);
    const auto unpaid = output.find("未付款", at);
    if (paid == unpaid) return {};
    return paid < unpaid ? "已付款" : "未付款";
}

// Another program on a port, as many servers take one: while the last run's connections still linger
// on it, and letting any other program that asks listen beside it. It answers everything with status
// and answer, and counts what it is sent.
class PortHolder {
public:
    PortHolder(int port, int status, const char* answer) {
        const auto answerAll = [this, status, answer](const httplib::Request&, httplib::Response& response) {
            ++m_received;
            response.status = status;
            response.set_content(answer, "text/plain");
        };
        m_http.server().Get(".*", answerAll);
        m_http.server().Post(".*", answerAll);
        m_http.server().set_socket_options([](int socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
        });
        m_http.start(port);
    }
    int received() const { return m_received; }

private:
    std::atomic<int> m_received = 0;
    support::LocalHttpServer m_http;
};

// How many notices the school's server believed in this run (`served /`).
std::size_t noticesBelieved(const std::string& output) {
    std::size_t count = 0;
    for (auto at = output.find("(verified)"); at != std::string::npos; at = output.find("(verified)", at + 1))
        ++count;
    return count;
}

// A run over a kept home pays while the school's site refuses every notice, then ends. The next run
// over that home (a new process, its own server reopening the school's data in the home) sends the kept
// notice again; the site believes it, since the key the notices are signed with stays with the home,
// and the order is paid.
TEST(KeptHome, ANoticeKeptByOneRunIsTakenByTheNext) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::string output;
    const int first = payAndEnd(folder, output);
    if (first == -1) GTEST_SKIP() << output;
    ASSERT_EQ(first, 0) << output;
    ASSERT_TRUE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;

    const int second = runScript(home, folder.path() + "/second.vsh",
                                 std::string("wait 5\nserved /\n") + kBackToTheOrders + "screen\n", output);
    EXPECT_EQ(second, 0) << output;
    EXPECT_NE(output.find("total_fee=1234567.89 (verified)"), std::string::npos) << output;
    EXPECT_EQ(shownStatus(output), "已付款") << output;
    EXPECT_FALSE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;
}

// The same, but before the next run another program takes the port the home kept: one that answers
// 503 to everything, one that answers "success" (and would swallow a notice whole). The next run's
// server cannot listen beside it and takes another port; the kept notice, which names the old one,
// reaches the home's server there. The order is paid on the school's server, and the other program is
// sent nothing.
TEST(KeptHome, AKeptNoticeReachesTheHomesServerWhenAnotherProgramHoldsItsPort) {
    for (const auto& [status, answer] : {std::pair{503, "busy"}, std::pair{200, "success"}}) {
        shelltest::TemporaryFolder folder;
        const std::string home = folder.path() + "/home";
        std::string output;
        const int first = payAndEnd(folder, output);
        if (first == -1) GTEST_SKIP() << output;
        ASSERT_EQ(first, 0) << output;
        const auto port = core::readWholeFile(home + "/server-port");
        ASSERT_TRUE(port) << output;

        PortHolder holder(std::stoi(*port), status, answer);

        const int second =
            runScript(home, folder.path() + "/second.vsh",
                      std::string("wait 5\nserved /\n") + kBackToTheOrders + "screen\n", output);
        EXPECT_EQ(second, 0) << answer << "\n" << output;
        EXPECT_EQ(noticesBelieved(output), 1u) << answer << "\n" << output;
        EXPECT_EQ(shownStatus(output), "已付款") << answer << "\n" << output;
        EXPECT_EQ(holder.received(), 0) << answer;
        EXPECT_FALSE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << answer;
    }
}

// A home kept before its server's addresses were (its port only), whose addresses cannot be written,
// and whose port another program holds: the run listens elsewhere, but the home keeps the old port,
// the only word left of where a notice kept in it may have been paid.
TEST(KeptHome, AHomeWhoseAddressesCannotBeWrittenKeepsItsOldPort) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::string output;
    const int first = runScript(home, folder.path() + "/first.vsh", "quit\n", output);
    if (first == -1) GTEST_SKIP() << output;
    ASSERT_EQ(first, 0) << output;
    const auto port = core::readWholeFile(home + "/server-port");
    ASSERT_TRUE(port) << output;
    std::filesystem::remove(home + "/server-addresses");
    std::filesystem::create_directory(home + "/server-addresses");
    support::LocalHttpServer holder;
    holder.start(std::stoi(*port));

    EXPECT_EQ(runScript(home, folder.path() + "/second.vsh", "quit\n", output), 0) << output;
    EXPECT_EQ(core::readWholeFile(home + "/server-port"), port) << output;
}

// A merchant key damaged between two runs is set aside beside itself, never written over, with a line on
// the terminal that says so and that the notices signed with it will not be believed; the run goes on
// with a new key. The notice kept before, signed with the old key, is refused and stays owed.
TEST(KeptHome, ADamagedMerchantKeyIsSetAsideWithALineOnTheTerminal) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::string output;
    const int first = payAndEnd(folder, output);
    if (first == -1) GTEST_SKIP() << output;
    ASSERT_EQ(first, 0) << output;
    const std::string key = home + "/merchant-key.pem";
    const auto pem = core::readWholeFile(key);
    ASSERT_TRUE(pem);
    const std::string damaged = pem->substr(0, pem->size() / 2);
    ASSERT_TRUE(core::writeFileAtomically(key, damaged, 0600));

    const int second = runScript(home, folder.path() + "/second.vsh", "wait 5\nserved /\n", output);
    EXPECT_EQ(second, 0) << output;
    EXPECT_NE(
        output.find("veltaro: " + key + " holds no merchant key; it is set aside as " + key +
                    ".corrupt and a new key made: the payment notices signed with it will not be believed"),
        std::string::npos)
        << output;
    EXPECT_EQ(core::readWholeFile(key + ".corrupt"), damaged);
    const auto made = core::readWholeFile(key);
    ASSERT_TRUE(made);
    EXPECT_NE(made->find("BEGIN PRIVATE KEY"), std::string::npos);
    struct stat about {};
    ASSERT_EQ(::stat(key.c_str(), &about), 0);
    EXPECT_EQ(about.st_mode & 0777, 0600u);
    EXPECT_NE(output.find("payment notice refused: signature not verified"), std::string::npos) << output;
    EXPECT_EQ(noticesBelieved(output), 0u) << output;
    EXPECT_TRUE(std::filesystem::exists(home + "/Library/PaymentNotices.plist"));
}

// A payment writes twice in the home: its notice owed, then the order paid. The first run pays while the
// site refuses every notice, one of the two writes failing (as on a full disk; here its file is made
// unwritable), and is killed. With the notice kept and the paid mark lost, as when a run is killed
// between the two, paying the order again in the next run charges nothing: the kept notice is sent at
// once and pays it. With the notice lost, the first payment is undone at once (支付失败) and the next run
// pays the order. Either way the order ends paid on the school's server by one notice.
TEST(KeptHome, APaymentOneOfWhoseWritesFailedIsPaidOnceInTheEnd) {
    struct Case {
        const char* unwritable;
        const char* firstRun;  // what the first run's payment shows
        const char* secondRun; // what paying again in the next run shows, then the order list
    };
    const Case cases[] = {
        {"PaymentPaidOrders.plist", "expect 我的订单\n", "expect 我的订单\n"},
        {"PaymentNotices.plist", "expect 支付失败\nalert 确定\n", "expect 我的订单\n"},
    };
    for (const auto& c : cases) {
        shelltest::TemporaryFolder folder;
        const std::string home = folder.path() + "/home";
        const std::string path = home + "/Library/" + c.unwritable;
        std::filesystem::create_directories(home + "/Library");
        ASSERT_TRUE(
            core::PropertyList::writeFile(path, core::Value::array(), core::PropertyList::Format::Binary));
        support::UnwritableFile unwritable(path);
        if (!unwritable.isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";

        shelltest::ShellProcess first;
        std::string why;
        if (!first.start({"--home", home, "--script", "/dev/stdin"}, false, why)) GTEST_SKIP() << why;
        first.write(std::string(kToTheOrders) + kPayWhileTheSiteRefuses + c.firstRun +
                    "defaults killedHere\n");
        ASSERT_TRUE(first.waitFor("killedHere=(null)", 120)) << c.unwritable << "\n" << first.output();
        first.signal(SIGKILL);
        EXPECT_EQ(first.waitForExit(), -1);
        unwritable.release();

        std::string output;
        const int second = runScript(home, folder.path() + "/second.vsh",
                                     std::string(kBackToTheOrders) +
                                         "tap 去付款\nexpect ￥1234567.89\ntap 确认支付\ntap 支付宝\n" +
                                         c.secondRun + "expect 我的订单\nserved /\nscreen\n",
                                     output);
        EXPECT_EQ(second, 0) << c.unwritable << "\n" << output;
        EXPECT_EQ(noticesBelieved(output), 1u) << c.unwritable << "\n" << output;
        EXPECT_EQ(shownStatus(output), "已付款") << c.unwritable << "\n" << output;
    }
}

} // namespace

namespace {

// The next run over the home in folder: it lets the notices kept be sent, then shows the order list.
// Its status (-1 when veltaro cannot run), and its output in output.
int payLater(const shelltest::TemporaryFolder& folder, std::string& output) {
    return runScript(folder.path() + "/home", folder.path() + "/later.vsh",
                     std::string("wait 5\nserved /\n") + kBackToTheOrders + "screen\n", output);
}

} // namespace

// A first start whose addresses cannot be written (one small write failing, as on a full disk) still
// records where its server listens: a payment made then whose notice the site refuses is kept, and the
// next start, its addresses writable again, sends it to its own server, which pays the order.
TEST(KeptHome, AFirstStartWhoseAddressesCannotBeWrittenStillRoutesItsNotices) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::filesystem::create_directories(home);
    ASSERT_TRUE(core::writeFileAtomically(home + "/server-addresses", ""));
    support::UnwritableFile unwritable(home + "/server-addresses");
    if (!unwritable.isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
    std::string output;
    const int first = payAndEnd(folder, output);
    if (first == -1) GTEST_SKIP() << output;
    ASSERT_EQ(first, 0) << output;
    EXPECT_TRUE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;
    unwritable.release();

    EXPECT_EQ(payLater(folder, output), 0) << output;
    EXPECT_EQ(noticesBelieved(output), 1u) << output;
    EXPECT_EQ(shownStatus(output), "已付款") << output;
    EXPECT_FALSE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;
}

// A run pays while the home can keep no payment's notice (every write of the payment's files fails, as on
// a full disk) and the school's site gives no answer to the notices (the connection drops after each went
// out): the payment stands, its notice owed from memory and sent again after longer and longer pauses.
// The home can write again, and 20 s later the run is killed, long before the next send. The notice was
// kept meanwhile: the next run sends it, and the order list shows the order paid by that one notice, with
// nothing to pay.
TEST(KeptHome, ANoticeOwedFromMemoryOutlastsAKillOnceTheHomeCanKeepIt) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::filesystem::create_directories(home + "/Library");
    std::vector<std::unique_ptr<support::UnwritableFile>> unwritable;
    for (const char* name : {"PaymentNotices.plist", "PaymentPaidOrders.plist"}) {
        const std::string path = home + "/Library/" + name;
        ASSERT_TRUE(
            core::PropertyList::writeFile(path, core::Value::array(), core::PropertyList::Format::Binary));
        unwritable.push_back(std::make_unique<support::UnwritableFile>(path));
        if (!unwritable.back()->isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
    }

    shelltest::ShellProcess first;
    std::string why;
    if (!first.start({"--home", home, "--script", "/dev/stdin"}, false, why)) GTEST_SKIP() << why;
    // Sent again 2, 6, 14, 30 and 62 s after paying; the next send waits 64 s more.
    first.write(std::string(kToTheOrders) +
                "server fault / dropped_connection sticky\n"
                "tap 去付款\nexpect ￥1234567.89\ntap 确认支付\ntap 支付宝\n"
                "expect 支付结果确认中\nalert 确定\nwait 70\ndefaults writable\n");
    ASSERT_TRUE(first.waitFor("writable=(null)", 120)) << first.output();
    unwritable.clear();
    first.write("wait 20\ndefaults killedHere\n");
    ASSERT_TRUE(first.waitFor("killedHere=(null)", 60)) << first.output();
    first.signal(SIGKILL);
    EXPECT_EQ(first.waitForExit(), -1);

    std::string output;
    EXPECT_EQ(payLater(folder, output), 0) << output;
    EXPECT_EQ(noticesBelieved(output), 1u) << output;
    EXPECT_EQ(shownStatus(output), "已付款") << output;
    EXPECT_FALSE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;
}

// The addresses file emptied or garbled between two runs reads as missing: the next start, whose old port
// another program holds, falls back on the port the home kept, sends the kept notice to its own server
// (nothing to the other program) and records the old address again beside the new one.
TEST(KeptHome, AnEmptiedOrGarbledAddressesFileFallsBackOnTheKeptPort) {
    for (const std::string& damage : {std::string(), std::string("\x01\xFFgarbled\n\0\0\0", 13)}) {
        shelltest::TemporaryFolder folder;
        const std::string home = folder.path() + "/home";
        std::string output;
        const int first = payAndEnd(folder, output);
        if (first == -1) GTEST_SKIP() << output;
        ASSERT_EQ(first, 0) << output;
        const auto port = core::readWholeFile(home + "/server-port");
        ASSERT_TRUE(port) << output;
        ASSERT_TRUE(core::writeFileAtomically(home + "/server-addresses", damage));
        PortHolder holder(std::stoi(*port), 200, "success");

        EXPECT_EQ(payLater(folder, output), 0) << damage.size() << "\n" << output;
        EXPECT_EQ(noticesBelieved(output), 1u) << damage.size() << "\n" << output;
        EXPECT_EQ(shownStatus(output), "已付款") << damage.size() << "\n" << output;
        EXPECT_EQ(holder.received(), 0) << damage.size();
        const auto addresses = core::readWholeFile(home + "/server-addresses");
        ASSERT_TRUE(addresses);
        EXPECT_NE(addresses->find("http://127.0.0.1:" + *port + "/\n"), std::string::npos) << *addresses;
        EXPECT_EQ(addresses->find("garbled"), std::string::npos) << *addresses;
    }
}

namespace {

// The host of a kept home in this process, its stand-in server linked in.
class KeptHomeHost : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        shell::EmbeddedServer::setEntryPointForTesting(&veltaroStartServer);
    }
    void TearDown() override {
        shell::EmbeddedServer::setEntryPointForTesting(nullptr);
        core::clearReadFaultsForTesting();
        support::VeltaroTest::TearDown();
    }
    // Leaves the home a host here claimed to other processes: the lock goes back to the test's home.
    void letGo() {
        std::string why;
        ASSERT_EQ(core::Sandbox::claimRoot(home(), why), core::Sandbox::Claim::Claimed) << why;
    }
};

} // namespace

// A read error is not damage: a start at which the home's merchant key cannot be read (one EIO) keeps
// the key as it is, says so on the terminal, and signs no payment; the next start reads it, and the
// notice kept before, signed with it, is believed and pays the order.
TEST_F(KeptHomeHost, AMerchantKeyThatCannotBeReadIsKeptAsItIs) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::string output;
    const int first = payAndEnd(folder, output);
    if (first == -1) GTEST_SKIP() << output;
    ASSERT_EQ(first, 0) << output;
    const std::string key = home + "/merchant-key.pem";
    const auto pem = core::readWholeFile(key);
    ASSERT_TRUE(pem);

    {
        shell::ShellOptions options;
        options.home = home;
        options.proxyPort = 0;
        shell::AppHost host(options);
        core::failReadsForTesting("/merchant-key.pem", EIO, 1);
        std::string error;
        bool prepared = false;
        const std::string told = support::standardErrorOf([&] { prepared = host.prepare(error); });
        ASSERT_TRUE(prepared) << error;
        EXPECT_NE(
            told.find("veltaro: " + key +
                      " cannot be read (Input/output error); it is kept as it is, and no payment can be "
                      "made in this run"),
            std::string::npos)
            << told;
        EXPECT_TRUE(AppConfig::merchant().privateKey.empty()) << "no payment is signed with another key";
    }
    letGo();
    EXPECT_EQ(core::readWholeFile(key), pem);
    EXPECT_FALSE(std::filesystem::exists(key + ".corrupt"));

    EXPECT_EQ(payLater(folder, output), 0) << output;
    EXPECT_EQ(noticesBelieved(output), 1u) << output;
    EXPECT_EQ(shownStatus(output), "已付款") << output;
}
