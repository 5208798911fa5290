/*
 * Checks the screens for choosing areas of interest and for changing the password, from the first
 * tap to the request sent and the screen left behind. The interests tests mostly feed the editor a
 * made-up list, tap its toggles and read the ids it saves. The password tests type into three
 * fields and follow the local checks, then the server's answer, up to the sign-out after a
 * success. Replies are injected before the step that asks for them, because a push or a tap
 * already settles the loop.
 */
#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/PersonLoveEditorViewController.h"
#include "client/Personal/Controllers/PersonLoveViewController.h"
#include "client/Personal/Controllers/PersonPasswordChangeViewController.h"
#include "platform/ui/TableView.h"

#include <nlohmann/json.hpp>

namespace {

const char* kAllProjects = "StudentWebService.asmx/GetAllProject";
const char* kSetProjects = "StudentWebService.asmx/SetUserProject";
const char* kSetPassword = "StudentWebService.asmx/SetUserPassword";

using InterestsTest = PersonalTest;

// A reply of every area, the ones whose ids are chosen marked.
std::string allAreas(int count, std::vector<int> chosen) {
    nlohmann::json rows = nlohmann::json::array();
    // Ids start at 1 while the editor's toggles count from 0, so toggle 2 is the area with id "3".
    for (int id = 1; id <= count; ++id) {
        const bool on = std::find(chosen.begin(), chosen.end(), id) != chosen.end();
        rows.push_back({{"ProID", std::to_string(id)},
                        {"ProName", "领域" + std::to_string(id)},
                        {"ProStatus", on ? "1" : "0"}});
    }
    return nlohmann::json{{"ResultState", "1"}, {"ResultData", rows}}.dump();
}

TEST_F(InterestsTest, TheViewListsTheChosenAreasInTwoColumnsAndTheEditorOpensFromIt) {
    auto interests = std::make_shared<PersonLoveViewController>();
    interests->setLabName("感兴趣的领域");
    push(interests);
    // Two chosen areas in two columns fill one line.
    EXPECT_EQ(interests->line(), 1);
    EXPECT_TRUE(shows(interests, "证券从业"));
    EXPECT_TRUE(shows(interests, "银行从业"));
    EXPECT_EQ(interests->editButton()->frame().y(), 40 + ui::scaleHeight(40));
    // The tap settles the loop, so the editor has been pushed and has loaded its list when it is
    // read below.
    tap(interests, "编辑");
    auto editor = std::dynamic_pointer_cast<PersonLoveEditorViewController>(
        interests->navigationController()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->labName(), "感兴趣的领域");
    // The selection holds ids as text, not names, and starts with the areas the server has marked
    // as chosen.
    EXPECT_EQ(editor->selectedArray(), (std::vector<std::string>{"14", "90"}));
}

TEST_F(InterestsTest, TogglesChooseAndTheSaveSendsTheIdsInListOrder) {
    injectFault(kAllProjects, server::Fault::bareText(allAreas(9, {})));
    auto editor = std::make_shared<PersonLoveEditorViewController>();
    editor->setLabName("感兴趣的领域");
    push(editor);
    ASSERT_EQ(editor->tabelArray().size(), 9u);
    // Nine areas in two columns need five lines, the half-filled last one included: 9 / 2 rounded
    // up.
    EXPECT_EQ(editor->line(), 5);
    // The ninth toggle, alone in the last row, lies within the grid and can be tapped.
    auto last = editor->toggle(8);
    ASSERT_TRUE(last);
    EXPECT_LE(last->superview()->frame().maxY(), editor->tableView()->tableHeaderView()->frame().height());
    // Toggle 6 is tapped before toggle 2, yet the selection reads "3", "7": it follows the list
    // and not the order of the taps.
    editor->toggle(6)->tap();
    editor->toggle(2)->tap();
    editor->toggle(4)->tap();
    editor->toggle(4)->tap(); // twice: back as it was
    EXPECT_EQ(editor->selectedArray(), (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(editor->toggle(4)->backgroundImageForState(ui::ControlState::Normal)->name(),
              PersonLoveEditorViewController::kNotChosenImage);
    EXPECT_EQ(editor->toggle(2)->backgroundImageForState(ui::ControlState::Normal)->name(),
              PersonLoveEditorViewController::kChosenImage);
    tap(editor, "保存");
    EXPECT_EQ(sent(kSetProjects, "NewProIDs"), "3,7");
    // A successful save pops the editor, which then has no navigation controller.
    EXPECT_EQ(editor->navigationController(), nullptr);
}

TEST_F(InterestsTest, SavingNothingChosenAsksForAnArea) {
    // Only id 2 is marked, so one tap on toggle 1 leaves nothing chosen.
    injectFault(kAllProjects, server::Fault::bareText(allAreas(3, {2})));
    auto editor = std::make_shared<PersonLoveEditorViewController>();
    push(editor);
    editor->toggle(1)->tap();
    tap(editor, "保存");
    EXPECT_EQ(topAlert(), "温馨提示/请选择感兴趣的项目");
    EXPECT_EQ(requestCount(kSetProjects), 0);
}

class PasswordTest : public PersonalTest {
protected:
    std::shared_ptr<PersonPasswordChangeViewController> open() {
        auto screen = std::make_shared<PersonPasswordChangeViewController>();
        m_stack = push(screen);
        return screen;
    }
    void fill(PersonPasswordChangeViewController& screen, const std::string& current,
              const std::string& fresh, const std::string& again) {
        // The first element names std::pair and so fixes the type for the two braced ones after
        // it.
        for (auto [field, text] : {std::pair{screen.currentPasswordText(), current},
                                   {screen.inputPasswordText(), fresh},
                                   {screen.repeatPasswordText(), again}}) {
            // Emptied first, as the loops below fill the same screen again and typing would add to
            // the old text. The new text is then typed as on a keyboard.
            field->setText({});
            field->becomeFirstResponder();
            field->typeText(text);
        }
    }
    std::shared_ptr<ui::NavigationController> m_stack;
};

TEST_F(PasswordTest, TheButtonWaitsForAllThreeFieldsAndTheChecksRunInOrder) {
    auto screen = open();
    EXPECT_FALSE(screen->setButton()->isEnabled());
    fill(*screen, "123456", "abcdef", "abcdef");
    EXPECT_TRUE(screen->setButton()->isEnabled());
    // Five letters and five deletions: the field is emptied key by key, and the button must turn
    // off although the other two fields are still filled.
    screen->repeatPasswordText()->setText("abcde");
    screen->repeatPasswordText()->deleteBackward();
    screen->repeatPasswordText()->deleteBackward();
    screen->repeatPasswordText()->deleteBackward();
    screen->repeatPasswordText()->deleteBackward();
    screen->repeatPasswordText()->deleteBackward();
    EXPECT_FALSE(screen->setButton()->isEnabled());

    struct Case {
        std::string current, fresh, again, alert;
    };
    // The order shows in the cases. "abcde" is too short and also differs from "other", yet the
    // format alert comes; 21 letters are one too many; "abcdeg" has a good length but does not
    // match; "123456" passes both checks and fails only as the old password.
    const std::vector<Case> cases = {
        {"123456", "abcde", "other", "请输入正确的密码格式"},
        {"123456", std::string(21, 'a'), std::string(21, 'a'), "请输入正确的密码格式"},
        {"123456", "abcdef", "abcdeg", "俩次输入密码不一致"},
        {"123456", "123456", "123456", "新密码与原密码一致，请重新输入"},
    };
    for (const auto& c : cases) {
        ui::AlertCenter::shared().reset();
        fill(*screen, c.current, c.fresh, c.again);
        screen->setButton()->tap();
        EXPECT_EQ(topAlert(), "温馨提示/" + c.alert) << c.fresh;
    }
    // Lets a request that was wrongly started reach the server before the count is taken.
    settle();
    EXPECT_EQ(requestCount(kSetPassword), 0);
    // Length counts characters: six Chinese characters or six blanks pass.
    for (const std::string& fresh :
         std::vector<std::string>{"密码密码密码", "      ", std::string(20, 'x')}) {
        ui::AlertCenter::shared().reset();
        // The refusal does two jobs: its alert can only follow a request, which proves the local
        // checks let the password through, and the screen stays open for the next one.
        injectFault(kSetPassword, server::Fault::bareText(R"({"ResultState":"-1"})"));
        fill(*screen, "123456", fresh, fresh);
        screen->setButton()->tap();
        settle();
        EXPECT_EQ(topAlert(), "温馨提示/密码修改失败,请检查原密码是否正确") << fresh;
    }
}

TEST_F(PasswordTest, ShowPasswordTurnsAllThreeFieldsTogether) {
    auto screen = open();
    tap(screen, "显示密码");
    for (const auto& field :
         {screen->currentPasswordText(), screen->inputPasswordText(), screen->repeatPasswordText()})
        EXPECT_FALSE(field->isSecureTextEntry());
    tap(screen, "显示密码");
    for (const auto& field :
         {screen->currentPasswordText(), screen->inputPasswordText(), screen->repeatPasswordText()})
        EXPECT_TRUE(field->isSecureTextEntry());
}

TEST_F(PasswordTest, TheServersAnswerDecides) {
    auto screen = open();
    fill(*screen, "wrong1", "newpass1", "newpass1");
    tap(screen, "完  成");
    EXPECT_EQ(topAlert(), "温馨提示/密码修改失败,请检查原密码是否正确");
    // A refused change leaves the student signed in.
    EXPECT_EQ(SignInKeys::login().text(), "YES");

    // A reply that does not say how it went changes nothing.
    ui::AlertCenter::shared().reset();
    injectFault(kSetPassword, server::Fault::bareText(R"({"ResultStr":"?"})"));
    fill(*screen, "123456", "newpass1", "newpass1");
    tap(screen, "完  成");
    EXPECT_EQ(topAlert(), "");
    EXPECT_EQ(SignInKeys::login().text(), "YES");
    // The plain root and this screen, so nothing was popped.
    EXPECT_EQ(m_stack->viewControllers().size(), 2u);

    // The injected reply has been used up and the fields still hold their text, so this tap gets
    // the server's own answer.
    tap(screen, "完  成");
    EXPECT_EQ(sent(kSetPassword, "OldPassword"), "123456");
    EXPECT_EQ(sent(kSetPassword, "NewPassword"), "newpass1");
    EXPECT_EQ(topAlert(), "温馨提示/密码修改成功,请重新登陆");
    // Success turns only the login flag to "NO"; the access token stays as it was. The stack goes
    // back to its root.
    EXPECT_EQ(SignInKeys::login().text(), "NO");
    EXPECT_EQ(SignInKeys::accessToken().text(), "10001");
    EXPECT_EQ(m_stack->viewControllers().size(), 1u);
}

// 完  成 tapped again while the server holds the change: one change and one answer (no "failed" after
// the success, the old password having changed); once answered, the button sends again.
TEST_F(PasswordTest, ATapWhileTheChangeIsHeldChangesOnce) {
    auto screen = open();
    const auto tapsWhileHeld = [&](const std::string& current) {
        ui::AlertCenter::shared().reset();
        fill(*screen, current, "newpass1", "newpass1");
        // Holds the server's answer back, so that the second and third taps come while the first
        // change is still open.
        injectFault(kSetPassword, server::Fault::of(server::Fault::Kind::Delay, true));
        for (int tap = 0; tap < 3; ++tap)
            this->tap(screen, "完  成");
        core::RunLoop::main().runUntil([&] { return !requestsTo(kSetPassword).empty(); }, 5);
        server().clearFaults();
        server().releaseDelayed();
        settle();
        // The whole history is collected, not just the top alert, so a second answer would show up
        // as a second message.
        std::vector<std::string> shown;
        for (const auto& prompt : ui::AlertCenter::shared().history())
            shown.push_back(prompt->message());
        return shown;
    };
    // The wrong password goes first because a refusal keeps the screen open for the second round,
    // while a success leaves it.
    EXPECT_EQ(tapsWhileHeld("wrong1"), std::vector<std::string>{"密码修改失败,请检查原密码是否正确"});
    EXPECT_EQ(requestsTo(kSetPassword).size(), 1u);
    EXPECT_EQ(tapsWhileHeld("123456"), std::vector<std::string>{"密码修改成功,请重新登陆"});
    // The log is not cleared between the rounds: six taps in all, two requests.
    EXPECT_EQ(requestsTo(kSetPassword).size(), 2u);
    EXPECT_EQ(SignInKeys::login().text(), "NO");
    EXPECT_EQ(m_stack->viewControllers().size(), 1u);
}

} // namespace
