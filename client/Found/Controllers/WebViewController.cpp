/*
 * Decides whether a web page opens, showing an alert instead when its address is empty.
 */
#include "client/Found/Controllers/WebViewController.h"

#include "platform/ui/AlertView.h"

bool WebViewController::shouldLoad() {
    if (!m_strURL.empty()) return true;
    ui::AlertView::make("温馨提示", "暂无相关直播", nullptr, "确定")->show();
    return false;
}
