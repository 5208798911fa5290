#pragma once

#include "client/App/BarScreen.h"

#include <string>

// The offline cache (finished and unfinished downloads). In its least form: the titled screen, which
// keeps the lesson it is handed to queue.
class DWOfflineViewController : public BarScreen {
public:
    DWOfflineViewController() : BarScreen("我的缓存") {}
    std::string className() const override { return "DWOfflineViewController"; }

    // "class-course": the section of the download record.
    const std::string& bigTitleStr() const { return m_bigTitleStr; }
    void setBigTitleStr(std::string text) { m_bigTitleStr = std::move(text); }
    const std::string& videoId() const { return m_videoId; }
    void setVideoId(std::string id) { m_videoId = std::move(id); }
    const std::string& titleStr() const { return m_titleStr; }
    void setTitleStr(std::string text) { m_titleStr = std::move(text); }

private:
    std::string m_bigTitleStr;
    std::string m_videoId;
    std::string m_titleStr;
};
