/*
 * Loads the wrong-question tree of a project level by level and opens the screen behind a node's
 * button. Roots are asked for by project, children by the id and key type of their parent node.
 * The screen's text decides between practice and analysis, for the row icon as well as for the
 * button's action.
 */
#include "client/QuestionBank/Review/ErrorBrowseViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "client/QuestionBank/Review/JieXiFourError.h"
#include "client/Video/DownloadBtn.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

namespace {

void logFailure(const net::RequestOperation&, const net::Error& error) {
    core::log(error.description);
}

} // namespace

void ErrorBrowseViewController::requestRoots(Reply reply) {
    TKHTTPManager::sharedInstance()->GetUserWrongTypeByProWithUserID(
        userID(), fieldText(pro()), true,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); }, logFailure);
}

// A failure is logged and also answered with an empty value, so the caller's reply runs either
// way; requestRoots only logs.
void ErrorBrowseViewController::requestChildren(const TKhomeModer& node, Reply reply) {
    TKHTTPManager::sharedInstance()->GetUserWrongTypeChildWithUserID(
        userID(), fieldText(node.SubJectID()), fieldText(node.SubJectKeyType()), false,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [reply](const net::RequestOperation& operation, const net::Error& error) {
            logFailure(operation, error);
            reply(core::Value());
        });
}

// Uses the same test as openNode, so the icon matches what the button does.
const char* ErrorBrowseViewController::rowIcon() const {
    return practises() ? "doing_exercise_icon@2x.png" : "see_icon@2x.png";
}

// Everything the next screen needs is read from the button: itemID is the node's id and btnLevel
// its key type. Without a navigation controller nothing is created.
void ErrorBrowseViewController::openNode(DownloadBtn& button) {
    auto nav = navigationController();
    if (!nav) return;
    // A missing name becomes an empty title.
    const std::string name = button.labName().isNothing() ? std::string() : button.labName().text();
    if (practises()) {
        auto practice = std::make_shared<ZhuanXiangTextController>();
        practice->setKeyID(button.itemID());
        practice->setKeyType(button.btnLevel());
        practice->setTittleName(name);
        practice->setPro(pro());
        nav->pushViewController(practice, true);
        return;
    }
    auto analysis = std::make_shared<JieXiFourError>();
    analysis->setLabName(name);
    analysis->setKeyType(button.btnLevel());
    analysis->setTestPPKID(button.itemID());
    nav->pushViewController(analysis, true);
}
