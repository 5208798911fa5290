#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace render {

// Values by key, the most recently used first, up to a budget of bytes: keeping a value that takes
// the total past the budget lets the least recently used go, never the one just kept.
template <typename Value> class RecentlyUsed {
public:
    explicit RecentlyUsed(std::size_t budget) : m_budget(budget) {}

    // The value kept for the key, now the most recently used; nothing when it is not kept.
    Value* find(const std::string& key) {
        auto found = m_byKey.find(key);
        if (found == m_byKey.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second);
        return &found->second->value;
    }
    void keep(const std::string& key, Value value, std::size_t bytes) {
        erase(key);
        m_order.push_front({key, std::move(value), bytes});
        m_byKey[key] = m_order.begin();
        m_bytes += bytes;
        while (m_bytes > m_budget && m_order.size() > 1) {
            m_bytes -= m_order.back().bytes;
            m_byKey.erase(m_order.back().key);
            m_order.pop_back();
        }
    }
    void erase(const std::string& key) {
        auto found = m_byKey.find(key);
        if (found == m_byKey.end()) return;
        m_bytes -= found->second->bytes;
        m_order.erase(found->second);
        m_byKey.erase(found);
    }
    void clear() {
        m_order.clear();
        m_byKey.clear();
        m_bytes = 0;
    }
    std::size_t bytes() const { return m_bytes; }
    std::size_t count() const { return m_order.size(); }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t bytes = 0;
    };
    using Order = std::list<Entry>;

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    Order m_order;
    std::unordered_map<std::string, typename Order::iterator> m_byKey;
};

// Decoded pictures kept between drawings, by a key of their source (an address, a resource name at a
// scale), up to a budget of pixel bytes: when a picture would take the pictures kept past it, those
// drawn least recently are let go and decoded again when a screen shows them once more. The budget
// holds what the busiest screen draws at once (a few banners and tiles), so redrawing a screen finds
// all its pictures; a walk through every screen no longer keeps every picture it ever met.
// The bytes of a source that is slow to ask again (the network) can be kept too, under a budget of
// their own: a picture let go is decoded again from them. They are a twentieth of its pixels or less.
// A source known to give no picture is remembered without limit (it costs only its key), so a
// missing resource or an address that cannot be fetched is never tried again.
class PictureCache {
public:
    static constexpr std::size_t kPixelBudget = 8u << 20;
    static constexpr std::size_t kSourceBudget = 4u << 20;

    explicit PictureCache(std::size_t pixelBudget = kPixelBudget, std::size_t sourceBudget = kSourceBudget)
        : m_pictures(pixelBudget), m_sources(sourceBudget) {}

    // The one the renderer draws from: the resources' pictures and those from the network share its
    // budgets.
    static PictureCache& shared();

    // True when the key is known: the picture kept for it, or nothing for a source without one.
    bool find(const std::string& key, ui::ImagePtr& picture);
    // Keeps what a source gave (nothing is remembered as nothing, and its bytes are let go).
    void keep(const std::string& key, ui::ImagePtr picture);
    // The bytes a picture was decoded from, when they were kept; nothing otherwise.
    const std::string* source(const std::string& key);
    // Bytes of a source known to give nothing make it known no longer.
    void keepSource(const std::string& key, std::string bytes);
    void clear();

    std::size_t bytes() const { return m_pictures.bytes(); }
    std::size_t count() const { return m_pictures.count(); }
    std::size_t sourceBytes() const { return m_sources.bytes(); }

private:
    RecentlyUsed<ui::ImagePtr> m_pictures;
    RecentlyUsed<std::string> m_sources;
    std::set<std::string> m_missing;
};

} // namespace render
