// The first screens of the application compared with reference pictures in tests/reference. They
// guard the layout: a view that moves, grows or disappears changes the picture. After a deliberate
// change of a screen, scripts/update-references draws them anew.
#include "tests/support/PreparedHost.h"
#include "tests/support/VeltaroTest.h"

#include "platform/core/FileUtil.h"
#include "platform/core/RunLoop.h"
#include "platform/image/ImageEncoder.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/AppHost.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Channels may differ this much (font smoothing); a few pixels beyond it are let through, far fewer
// than a view moved by one point changes.
constexpr int kTolerance = 16;
constexpr long kAllowedPixels = 40;
// One pixel per point keeps the reference files small; layout shows as well.
constexpr double kScale = 1;

std::filesystem::path referenceFolder() {
    return std::filesystem::path(VELTARO_REFERENCE_DIR);
}

bool updating() {
    const char* flag = std::getenv("VELTARO_UPDATE_REFERENCES");
    return flag && *flag && std::string(flag) != "0";
}

class ReferenceScreensTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        std::string error;
        m_host = support::preparedHost(server().baseUrl(), home(), error);
        ASSERT_TRUE(m_host) << error;
        // The pictures of a reference are waited for until they come, however loaded the machine.
        core::RunLoop::main().setIncidentalGrace(std::numeric_limits<double>::infinity());
        m_host->launch();
        m_shell = std::make_unique<shell::Shell>(*m_host, m_out);
    }
    void TearDown() override {
        m_shell.reset();
        m_host.reset();
        support::VeltaroTest::TearDown();
    }

    void run(const std::string& lines) {
        std::istringstream script(lines);
        ASSERT_EQ(m_shell->runScript(script), 0) << m_out.str();
        settle();
    }

    // Compares the screen with the reference of that name (or writes it when updating).
    void matches(const std::string& name) {
        auto window = ui::Application::shared().keyWindow();
        ASSERT_TRUE(window);
        render::Bitmap picture = render::Renderer::renderWindow(*window, kScale);
        std::filesystem::path file = referenceFolder() / (name + ".png");
        if (updating()) {
            std::string error;
            ASSERT_TRUE(picture.writePng(file.string(), &error)) << error;
            return;
        }
        auto reference = render::Bitmap::readPng(file.string());
        ASSERT_TRUE(reference) << "no reference " << file << " (scripts/update-references draws it)";
        auto difference = render::compareBitmaps(picture, *reference, kTolerance);
        bool same = difference.sameSize && difference.differingPixels <= kAllowedPixels;
        if (!same) {
            // The picture as drawn now, beside the test's files, for a look.
            picture.writePng((std::filesystem::current_path() / (name + ".actual.png")).string());
        }
        EXPECT_TRUE(same) << name << ": " << difference.differingPixels << " pixels differ, the first at "
                          << difference.firstX << "," << difference.firstY << " (written " << name
                          << ".actual.png in " << std::filesystem::current_path() << ")";
    }

    std::ostringstream m_out;
    std::unique_ptr<shell::AppHost> m_host;
    std::unique_ptr<shell::Shell> m_shell;
};

TEST_F(ReferenceScreensTest, StartUpAndSignInScreensLookAsTheirReferences) {
    run("screen\n");
    matches("welcome");
    run("tap @160,507\nexpect 发现\n");
    matches("discovery");
    run("tap 我的\nexpect 点此登录\n");
    matches("mine_signed_out");
    run("tap @52,292\nexpect 直接使用合作账号登录\n");
    matches("sign_in");
    run("tap @160,123\ntype zhangsa\ntap @160,171\ntype 12345\ntap 登录\nwait 1\nexpect 帐号不存在\n");
    matches("alert_unknown_account");
    run("alert 确定\ntap @160,123\ntype n\ntap @160,171\ntype 6\ntap 登录\nwait 1\nexpect 张三\n");
    matches("mine_signed_in");
}

// The live home on the test's clock: the server sets its lives out from it, so the countdowns read
// the same on every run.
TEST_F(ReferenceScreensTest, LiveHomeLooksAsItsReference) {
    server().setNow(clock().now());
    run("tap @160,507\nexpect 发现\ntap 直播\nexpect 最新直播\n");
    matches("live_home");
}

// A category page with its banner, practice tiles and open classes, and a course's details with
// their pictures and buttons.
TEST_F(ReferenceScreensTest, CategoryAndCourseScreensLookAsTheirReferences) {
    server().setNow(clock().now());
    run("tap @160,507\nexpect 发现\ntap #1\nexpect 最新公开课\n");
    matches("category");
    run("back\nexpect 发现\ntap 课程\ntap CFA\ntap CFA一级网课&面授直通班\nexpect 课程详情\n");
    matches("course_detail");
}

// A question being answered, with its option marks and the bar's icons, and the report of a paper
// handed in, white figures on its header picture.
TEST_F(ReferenceScreensTest, QuestionAndReportLookAsTheirReferences) {
    run("tap @160,507\ntap 我的\npress my_course.png\ntap 手机号/用户名\ntype zhangsan\ntap 密码\ntype "
        "123456\n"
        "tap 登录\nwait 1\ntap #1\nalert 确定\npress drapdown_icon@2x.png\npress plus@2x.png\n"
        "expect 所有科目\ntap CFA一级\ntap 保存科目\ntap 证券从业\ntap 金融市场基础知识（上）\n"
        "expect 第一章 金融市场体系\npress 2 doing_exercise_icon@2x.png\nexpect / 5\ntap A\nwait 1\n");
    matches("question");
    run("tap A\ntap C\npress answer_sheet_icon@2x.png\nexpect 答题卡\ntap 提交查看结果\nalert 确定\n"
        "expect 全部解析\n");
    matches("report");
}

// The player half a minute into a lesson, its controls brought back by a tap: the picture with the
// lesson's title, second and bar, both bars, the volume and the menu buttons, turned to landscape.
TEST_F(ReferenceScreensTest, PlayerLooksAsItsReference) {
    run("tap @160,507\ntap 我的\ntap 点此登录\ntap 手机号/用户名\ntype zhangsan\ntap 密码\ntype 123456\n"
        "tap 登录\nwait 1\npress my_course.png\nwait 1\ntap 继续学习\nwait 1\nwaitfor 00:30:05\nwait 30\n"
        "tap @160,284\nexpect 00:00:30\n");
    matches("player");
}

// The book mall home: its banner, the collapsed category grid and the new books with their covers.
TEST_F(ReferenceScreensTest, BookMallHomeLooksAsItsReference) {
    run("tap @160,507\nexpect 发现\ntap 书籍\nexpect 新书推荐\n");
    matches("book_mall");
}

// The personal centre's hub: the round avatar, the sex and age badge, nickname and introduction, the
// interest chips and the red sign-out button at the bottom.
TEST_F(ReferenceScreensTest, PersonalHubLooksAsItsReference) {
    run("tap @160,507\ntap 我的\npress my_course.png\ntap 手机号/用户名\ntype zhangsan\ntap 密码\ntype "
        "123456\n"
        "tap 登录\nwait 1\npress set.png\nwait 1\nexpect 小张同学\n");
    matches("personal_hub");
}

// The mine tab after the avatar was made from a square photo: the photo shows round in its clipped
// button, the header's picture in the corners around it.
TEST_F(ReferenceScreensTest, AnAvatarFromASquarePhotoShowsRoundOnTheMineTab) {
    // A photo without a clear edge of its own: its corners are as bright as its middle.
    constexpr int kSide = 120;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(240 - x), static_cast<std::uint8_t>(120 + y), 40, 255});
    const std::string photo = home() + "/square-photo.png";
    ASSERT_TRUE(core::writeFileAtomically(
        photo, image::ImageEncoder::encodePng(*ui::Image::fromPixels(kSide, kSide, std::move(pixels)))));
    run("tap @160,507\ntap 我的\npress my_course.png\ntap 手机号/用户名\ntype zhangsan\ntap 密码\ntype "
        "123456\ntap 登录\nwait 1\npress set.png\nwait 1\ntap @160,120\nexpect 设置头像\npick " +
        photo + "\ntap 从相册里选一张\ntap 完成\nexpect 退出登录\nback\nexpect 张三\n");
    matches("mine_square_avatar");
}

// A book bought at once under review, with the student's default address, and its confirmation with
// the pay sheet over the whole screen.
TEST_F(ReferenceScreensTest, OrderReviewAndPaySheetLookAsTheirReferences) {
    // The order's number holds the moment it was made.
    server().setNow(clock().now());
    run("tap @160,507\ntap 我的\ntap 点此登录\ntap 手机号/用户名\ntype zhangsan\ntap 密码\ntype 123456\n"
        "tap 登录\nwait 1\ntap 发现\ntap 书籍\nexpect 新书推荐\npress "
        "证券从业资格考试教材：证券市场基本法律法规\n"
        "tap 一键购买\nexpect 资料接收地址\n");
    matches("order_review");
    run("tap 下一步\ntap 确认支付\nexpect 支付宝\n");
    matches("order_pay_sheet");
}

// The nickname editor with the field's clear button, and the password screen with its placeholders in
// bold 11 points, the new password's rule whole.
TEST_F(ReferenceScreensTest, ProfileEditorsLookAsTheirReferences) {
    run("tap @160,507\ntap 我的\npress my_course.png\ntap 手机号/用户名\ntype zhangsan\ntap 密码\ntype "
        "123456\ntap 登录\nwait 1\npress set.png\nwait 1\ntap 小张同学\nexpect "
        "设置后，其他人将看到你的昵称\n");
    matches("nickname_editor");
    run("back\ntap 密码设置\nexpect 显示密码\n");
    matches("password_change");
}

// The lives of one product line, their titles in a bold oblique type.
TEST_F(ReferenceScreensTest, LivesOfAProductLineLookAsTheirReference) {
    server().setNow(clock().now());
    run("tap @160,507\nexpect 发现\ntap 直播\nexpect 最新直播\ntap #6090\nexpect CFA一级数量方法答疑直播\n");
    matches("live_module");
}

// The address form with the keyboard up, lifted to keep the e-mail field above it, as a phone shows it.
TEST_F(ReferenceScreensTest, TheAddressFormWithItsKeyboardLooksAsItsReference) {
    server().setNow(clock().now());
    run("tap @160,507\ntap 我的\ntap 点此登录\ntap 手机号/用户名\ntype wangfang\ntap 密码\ntype wf888888\n"
        "tap 登录\nwait 1\ntap 发现\ntap 书籍\nexpect 新书推荐\npress "
        "证券从业资格考试教材：证券市场基本法律法规\n"
        "tap 一键购买\nexpect 新增地址\ntap 新增地址\npress 收货人姓名\ntype 王芳\npress 邮箱\ntype "
        "wf@example.com\n");
    matches("address_form_keyboard");
}

} // namespace
