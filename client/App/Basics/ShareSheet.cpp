/*
 * Fills one share request for a school page and turns the state the social client reports back
 * into an alert.
 */
#include "client/App/Basics/ShareSheet.h"

#include "platform/services/SocialClient.h"
#include "platform/ui/AlertView.h"

#include <utility>

void shareSchoolPage(const std::string& title, const std::string& url, const std::string& imageUrl) {
    using services::SocialClient;
    SocialClient::ShareContent content;
    // Title and address are joined into this text and also sent as fields of their own: title "A"
    // and address "u" give "Veltaro网校:A   u".
    content.content = "Veltaro网校:" + title + "   " + url;
    content.imageUrl = imageUrl;
    content.title = title;
    content.url = url;
    content.mediaType = 2;
    SocialClient::shared().showShareActionSheet(
        std::move(content), [](SocialClient::ShareState state, const services::SocialError&) {
            if (state == SocialClient::ShareState::Success)
                ui::AlertView::make("温馨提示", "分享成功", nullptr, "确定")->show();
            else if (state == SocialClient::ShareState::Fail)
                ui::AlertView::make("温馨提示", "分享失败", nullptr, "确定")->show();
        });
}
