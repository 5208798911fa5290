#include "platform/render/PictureCache.h"

namespace render {

PictureCache& PictureCache::shared() {
    static PictureCache cache;
    return cache;
}

bool PictureCache::find(const std::string& key, ui::ImagePtr& picture) {
    if (m_missing.count(key)) {
        picture = nullptr;
        return true;
    }
    ui::ImagePtr* kept = m_pictures.find(key);
    if (!kept) return false;
    picture = *kept;
    return true;
}

void PictureCache::keep(const std::string& key, ui::ImagePtr picture) {
    if (!picture) {
        m_pictures.erase(key);
        m_sources.erase(key);
        m_missing.insert(key);
        return;
    }
    m_missing.erase(key);
    const std::size_t bytes = picture->pixels().size();
    m_pictures.keep(key, std::move(picture), bytes);
}

const std::string* PictureCache::source(const std::string& key) {
    return m_sources.find(key);
}

void PictureCache::keepSource(const std::string& key, std::string bytes) {
    // Bytes of a source that gave nothing before: it is decoded from them when next drawn.
    m_missing.erase(key);
    const std::size_t size = bytes.size();
    m_sources.keep(key, std::move(bytes), size);
}

void PictureCache::clear() {
    m_pictures.clear();
    m_sources.clear();
    m_missing.clear();
}

} // namespace render
