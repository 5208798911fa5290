#include "tests/shell/ShellProcess.h"

#include <gtest/gtest.h>

#include <fstream>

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

// A run over a kept home pays while the school's site refuses every notice, then ends. The next run
// over that home (a new process, its own server reopening the school's data in the home) sends the kept
// notice again; the site believes it, since the key the notices are signed with stays with the home,
// and the order is paid.
TEST(KeptHome, ANoticeKeptByOneRunIsTakenByTheNext) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/home";
    std::string output;
    const int first = runScript(home, folder.path() + "/first.vsh",
                                "press intro1@2x.png\n"
                                "tap 我的\ntap 点此登录\n"
                                "tap 手机号/用户名\ntype zhangsan\ntap 密码\ntype 123456\ntap 登录\nwait 1\n"
                                "tap 发现\ntap 书籍\nexpect 新书推荐\npress class_detail_moreList\n"
                                "tap 我的订单\n"
                                "server fault / http_500 sticky\n"
                                "tap 去付款\nexpect ￥1234567.89\ntap 确认支付\ntap 支付宝\nexpect 我的订单\n"
                                "quit\n",
                                output);
    if (first == -1) GTEST_SKIP() << output;
    ASSERT_EQ(first, 0) << output;
    ASSERT_TRUE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;

    const int second = runScript(home, folder.path() + "/second.vsh",
                                 "wait 5\n"
                                 "served /\n"
                                 "tap 发现\ntap 书籍\npress class_detail_moreList\ntap 我的订单\n"
                                 "expect 已付款\n",
                                 output);
    EXPECT_EQ(second, 0) << output;
    EXPECT_NE(output.find("total_fee=1234567.89 (verified)"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(home + "/Library/PaymentNotices.plist")) << output;
}

} // namespace
