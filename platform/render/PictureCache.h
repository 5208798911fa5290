#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <list>
#include <set>
#include <string>
#include <unordered_map>

namespace render {

// Decoded pictures kept between drawings, by a key of their source (an address, a resource name at a
// scale), up to a budget of pixel bytes: when a picture would take the pictures kept past it, those
// drawn least recently are let go and decoded again when a screen shows them once more. The budget
// holds what the busiest screen draws at once (a few banners and tiles), so redrawing a screen finds
// all its pictures; a walk through every screen no longer keeps every picture it ever met.
// A source known to give no picture is remembered without limit (it costs only its key), so a
// missing resource or an address that cannot be fetched is never tried again.
class PictureCache {
public:
    static constexpr std::size_t kDefaultBudget = 8u << 20;

    explicit PictureCache(std::size_t budget = kDefaultBudget) : m_budget(budget) {}

    // The one the renderer draws from: the resources' pictures and those from the network share its
    // budget.
    static PictureCache& shared();

    // True when the key is known: the picture kept for it, or nothing for a source without one.
    bool find(const std::string& key, ui::ImagePtr& picture);
    // Keeps what a source gave (nothing is remembered as nothing), letting older pictures go as
    // the budget asks; the picture just kept always stays, even one larger than the budget.
    void keep(const std::string& key, ui::ImagePtr picture);
    void clear();

    std::size_t bytes() const { return m_bytes; }
    std::size_t budget() const { return m_budget; }
    std::size_t count() const { return m_order.size(); }

private:
    struct Entry {
        std::string key;
        ui::ImagePtr picture;
        std::size_t bytes = 0;
    };
    using Order = std::list<Entry>;

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    // Most recently drawn first.
    Order m_order;
    std::unordered_map<std::string, Order::iterator> m_byKey;
    std::set<std::string> m_missing;
};

} // namespace render
