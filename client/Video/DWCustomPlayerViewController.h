#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The landscape player of one lesson, online by its hosted-video id or from its downloaded file.
class DWCustomPlayerViewController : public ui::ViewController {
public:
    std::string className() const override { return "DWCustomPlayerViewController"; }

    const std::string& videoId() const { return m_videoId; }
    void setVideoId(std::string id) { m_videoId = std::move(id); }
    const std::string& videoLocalPath() const { return m_videoLocalPath; }
    void setVideoLocalPath(std::string path) { m_videoLocalPath = std::move(path); }
    const std::string& titleStr() const { return m_titleStr; }
    void setTitleStr(std::string title) { m_titleStr = std::move(title); }

private:
    std::string m_videoId;
    std::string m_videoLocalPath;
    std::string m_titleStr;
};
