#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/PersonMainController.h"
#include "platform/ui/TableView.h"

namespace {

const char* kProfile = "StudentWebService.asmx/GetUserMainInfo";

class ProfileReplyShapeTest : public PersonalTest {
protected:
    static bool hasTable(const std::shared_ptr<ui::ViewController>& screen) {
        return find(screen->view(), [](ui::View& view) { return dynamic_cast<ui::TableView*>(&view); }) !=
               nullptr;
    }
};

// A reply without an object ResultData is no profile: it is logged, the stored name and avatar stay,
// and the hub shows what it showed before (its bar only on the first visit), as after a failed request.
TEST_F(ProfileReplyShapeTest, AReplyWithoutAProfileChangesNothing) {
    for (const char* reply : {"[]", R"({"ResultData":null})", R"({"ResultState":"1","ResultData":[]})",
                              R"({"ResultState":"1","ResultData":"张三"})"}) {
        SCOPED_TRACE(reply);
        core::clearLog();
        SignInKeys::setName(core::Value("张三"));
        SignInKeys::setHeadImg(core::Value("http://example.test/10001.png"));
        injectFault(kProfile, server::Fault::bareText(reply));
        auto hub = std::make_shared<PersonMainController>();
        push(hub);
        EXPECT_EQ(requestCount(kProfile), 1);
        EXPECT_EQ(SignInKeys::name().text(), "张三");
        EXPECT_EQ(SignInKeys::headImg().text(), "http://example.test/10001.png");
        EXPECT_FALSE(hasTable(hub)) << "the bar only";
        EXPECT_FALSE(button(hub, "退出登录"));
        EXPECT_TRUE(shows(hub, "设置"));
        EXPECT_TRUE(core::logContains("GetUserMainInfo: no profile in the reply"));
        server().clearFault(kProfile);
        clearRequestLog();
    }
}

// A later reply of the wrong shape keeps the profile already shown.
TEST_F(ProfileReplyShapeTest, AWrongReplyAfterAGoodOneKeepsTheProfileShown) {
    auto hub = std::make_shared<PersonMainController>();
    auto stack = push(hub);
    ASSERT_TRUE(shows(hub, "小张同学"));
    injectFault(kProfile, server::Fault::bareText("[]"));
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    stack->popViewController(false);
    settle();
    EXPECT_TRUE(shows(hub, "小张同学"));
    EXPECT_EQ(SignInKeys::name().text(), "张三");
}

} // namespace
