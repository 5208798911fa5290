#include "shell/ShotRecorder.h"

#include "platform/ui/Window.h"

#include <cstdio>
#include <filesystem>

namespace shell {

bool ShotRecorder::writeShot(const std::shared_ptr<ui::Window>& window, const std::string& path,
                             std::string& error) {
    if (!window) {
        error = "no window";
        return false;
    }
    if (path.empty()) {
        error = "shot needs a file name";
        return false;
    }
    Display* display = Display::shared(error);
    if (!display) return false;
    auto picture = display->render(*window);
    if (picture->empty()) {
        error = "the window has no size";
        return false;
    }
    return picture->writePng(path, error);
}

bool ShotRecorder::prepare(std::string& error) {
    if (!Display::shared(error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec || !std::filesystem::is_directory(m_folder)) {
        error = "cannot make the folder " + m_folder;
        return false;
    }
    return true;
}

std::string ShotRecorder::afterCommand(const std::shared_ptr<ui::Window>& window, std::string& error) {
    if (!recording() || !window) return {};
    Display* display = Display::shared(error);
    if (!display) return {};
    auto picture = display->render(*window);
    if (picture->empty()) return {};
    std::string digest = picture->digest();
    if (!digest.empty() && digest == m_lastDigest) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%03d.png", m_count + 1);
    std::string path = (std::filesystem::path(m_folder) / name).string();
    if (!picture->writePng(path, error)) return {};
    ++m_count;
    m_lastDigest = std::move(digest);
    return path;
}

} // namespace shell
