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
    auto found = m_byKey.find(key);
    if (found == m_byKey.end()) return false;
    m_order.splice(m_order.begin(), m_order, found->second);
    picture = found->second->picture;
    return true;
}

void PictureCache::keep(const std::string& key, ui::ImagePtr picture) {
    if (auto found = m_byKey.find(key); found != m_byKey.end()) {
        m_bytes -= found->second->bytes;
        m_order.erase(found->second);
        m_byKey.erase(found);
    }
    if (!picture) {
        m_missing.insert(key);
        return;
    }
    m_missing.erase(key);
    const std::size_t bytes = picture->pixels().size();
    m_order.push_front({key, std::move(picture), bytes});
    m_byKey[key] = m_order.begin();
    m_bytes += bytes;
    while (m_bytes > m_budget && m_order.size() > 1) {
        m_bytes -= m_order.back().bytes;
        m_byKey.erase(m_order.back().key);
        m_order.pop_back();
    }
}

void PictureCache::clear() {
    m_order.clear();
    m_byKey.clear();
    m_missing.clear();
    m_bytes = 0;
}

} // namespace render
