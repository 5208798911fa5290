#include "shell/ShotRecorder.h"

#include "platform/core/FileUtil.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace shell {

namespace {

// Every picture takes a few buffers the size of the screen (the drawn pixels, the rows handed to the
// encoder; 2.9 MB each at twice a phone's screen). By default the allocator maps each of them afresh
// and gives it back when freed, so every picture paid a page fault for each 4 KiB page it wrote (most
// of a picture's time on a virtual machine). While pictures are recorded, blocks up to 32 MiB come from
// the heap and up to 64 MiB of free heap stay with the process, so the next picture reuses them.
void keepPictureBuffers() {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace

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

std::string ShotRecorder::listPath() const {
    return (std::filesystem::path(m_folder) / kListName).string();
}

bool ShotRecorder::prepare(std::string& error) {
    if (!Display::shared(error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec || !core::pathStatus(m_folder).isFolder()) {
        error = "cannot make the folder " + m_folder;
        return false;
    }
    // A list left by an earlier run in the same folder would name that run's commands.
    if (!std::ofstream(listPath(), std::ios::trunc)) {
        error = "cannot write " + listPath();
        return false;
    }
    keepPictureBuffers();
    return true;
}

std::string ShotRecorder::afterCommand(const std::shared_ptr<ui::Window>& window, const std::string& madeBy,
                                       std::string& error) {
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
    // Line by line as the pictures come, so a script stopped half-way leaves its list.
    std::ofstream list(listPath(), std::ios::app);
    list << name << " after " << madeBy << "\n";
    if (!list.flush()) error = "cannot write " + listPath();
    ++m_count;
    m_lastDigest = std::move(digest);
    return path;
}

} // namespace shell
