/*
 * Turns reply values into the strings the lesson screens compare and show, and raises their shared
 * alert.
 */
#include "client/Video/VideoTexts.h"

#include "client/App/Basics/ReplyText.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/AlertView.h"

namespace VideoTexts {

std::string spacedTitle(const core::Value& title) {
    return core::replacingOccurrences(shownText(title), "&nbsp;", " ");
}

void showNotUpdatedAlert(bool withExclamation) {
    ui::AlertView::make("温馨提示",
                        withExclamation ? "此课程尚未更新，更多课程敬请期待！"
                                        : "此课程尚未更新，更多课程敬请期待",
                        nullptr, "确定")
        ->show();
}

std::vector<std::string> videoIdsOf(const core::Value& reply) {
    std::vector<std::string> ids;
    // Anything but an array gives no ids. Within an array each entry keeps its place, so three
    // entries give three ids.
    if (!reply.isArray()) return ids;
    for (const auto& entry : reply.items())
        ids.push_back(shownText(entry["VID"]));
    return ids;
}

} // namespace VideoTexts
