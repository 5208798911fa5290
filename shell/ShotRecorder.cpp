#include "shell/ShotRecorder.h"

#include "platform/render/Renderer.h"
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
    return render::Renderer::writeWindowPng(*window, path, &error);
}

bool ShotRecorder::prepare(std::string& error) {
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
    render::Bitmap picture = render::Renderer::renderWindow(*window);
    if (picture.empty()) return {};
    if (!m_last.empty()) {
        auto difference = render::compareBitmaps(picture, m_last);
        if (difference.sameSize && difference.differingPixels == 0) return {};
    }
    char name[32];
    std::snprintf(name, sizeof name, "%03d.png", m_count + 1);
    std::string path = (std::filesystem::path(m_folder) / name).string();
    if (!picture.writePng(path, &error)) return {};
    ++m_count;
    m_last = std::move(picture);
    return path;
}

} // namespace shell
