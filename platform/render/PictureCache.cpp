/*
 * Keeps a recency list, an index of iterators into it and a running byte total in step, so a
 * lookup or removal does not scan the list. A hit moves its entry to the front with the current
 * frame's number, while a stored picture enters at the front and then starts trimming from the
 * back.
 */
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
    // Splicing moves the node without invalidating the iterator held in the index.
    m_order.splice(m_order.begin(), m_order, found->second);
    found->second->frame = m_frame;
    picture = found->second->picture;
    return true;
}

void PictureCache::keep(const std::string& key, ui::ImagePtr picture) {
    // Dropping the old entry first keeps its bytes from being counted twice.
    erase(key);
    if (!picture) {
        m_missing.insert(key);
        return;
    }
    m_missing.erase(key);
    const std::size_t bytes = picture->pixels().size();
    m_order.push_front({key, std::move(picture), bytes, m_frame});
    m_byKey[key] = m_order.begin();
    m_bytes += bytes;
    fit();
}

void PictureCache::fit() {
    for (auto entry = m_order.end(); m_bytes > m_budget && entry != m_order.begin();) {
        --entry;
        // In frame 7, entries stamped 6 or 7 stay and 5 may go.
        if (entry->frame + 1 >= m_frame) continue;
        m_bytes -= entry->bytes;
        m_byKey.erase(entry->key);
        entry = m_order.erase(entry);
    }
}

void PictureCache::forget(const std::string& key) {
    erase(key);
    m_missing.erase(key);
}

void PictureCache::erase(const std::string& key) {
    auto found = m_byKey.find(key);
    if (found == m_byKey.end()) return;
    m_bytes -= found->second->bytes;
    m_order.erase(found->second);
    m_byKey.erase(found);
}

void PictureCache::clear() {
    m_order.clear();
    m_byKey.clear();
    m_bytes = 0;
    m_missing.clear();
}

} // namespace render
