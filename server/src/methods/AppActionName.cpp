// AppActionName.asmx: the switches the application reads at start and on the mine tab.
#include "methods/Services.h"

namespace server {

namespace {

// Keeps a database NULL apart from an empty text: the first becomes JSON null, the second "".
nlohmann::ordered_json textOrNull(const Statement& row, int column) {
    if (row.isNull(column)) return nullptr;
    return row.text(column);
}

Reply getPublicLogin(const RequestContext& context) {
    // The three keys are set up front, so the reply has the same shape, with nulls, when the table
    // has no row with id 1.
    nlohmann::ordered_json reply = {{"user", nullptr}, {"pwd", nullptr}, {"status", nullptr}};
    auto row = context.db.prepare("SELECT user, pwd, status FROM public_login WHERE id = 1");
    if (row.step()) {
        reply["user"] = textOrNull(row, 0);
        reply["pwd"] = textOrNull(row, 1);
        reply["status"] = textOrNull(row, 2);
    }
    return Reply::ofJson(reply);
}

Reply getButtonStatus(const RequestContext& context) {
    // Starting from an explicit array makes an empty table answer [] instead of null. The ordered
    // JSON type keeps the keys in the order written.
    auto rows = nlohmann::ordered_json::array();
    auto row = context.db.prepare("SELECT ButtonName, ButtonStatus FROM feature_switch ORDER BY position");
    while (row.step())
        rows.push_back({{"ButtonName", textOrNull(row, 0)}, {"ButtonStatus", textOrNull(row, 1)}});
    return Reply::ofJson(rows);
}

} // namespace

void registerAppActionName(MethodRegistry& registry) {
    registry.add({.path = "AppActionName.asmx/GetPublicLogin"}, getPublicLogin);
    registry.add({.path = "AppActionName.asmx/GetButtonStatus"}, getButtonStatus);
}

} // namespace server
