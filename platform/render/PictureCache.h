#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <list>
#include <set>
#include <string>
#include <unordered_map>

namespace render {

// Decoded pictures kept between drawings, by a key of their source (an address, a resource name at a
// scale), up to a budget of pixel bytes (a picture once drawn also keeps what its pixels were made into
// for drawing, about as large): when a picture would take the pictures kept past it, those
// drawn least recently are let go and decoded again when a screen shows them once more. What the
// picture being drawn and the one before it showed is never let go, whatever the budget: a screen
// whose pictures take more than the budget is not decoded anew at every redraw. The budget holds
// what the busiest screen draws at once (a few banners and tiles); a walk through every screen no
// longer keeps every picture it ever met. A source known to give no picture is remembered without
// limit (it costs only its key), so a missing resource or bytes that cannot be decoded are not tried
// again.
class PictureCache {
public:
    static constexpr std::size_t kPixelBudget = 8u << 20;

    explicit PictureCache(std::size_t pixelBudget = kPixelBudget) : m_budget(pixelBudget) {}

    // The one the renderer draws from: the resources' pictures and those from the network share its
    // budget.
    static PictureCache& shared();

    // A new picture of the screen (a frame) begins: what was drawn in the one before stays kept
    // through this one.
    void beginFrame() { ++m_frame; }
    // True when the key is known: the picture kept for it (now drawn in this frame), or nothing for a
    // source without one.
    bool find(const std::string& key, ui::ImagePtr& picture);
    // Keeps what a source gave (nothing is remembered as nothing).
    void keep(const std::string& key, ui::ImagePtr picture);
    // Forgets the key, known as a picture or as none.
    void forget(const std::string& key);
    void clear();

    std::size_t bytes() const { return m_bytes; }
    std::size_t count() const { return m_order.size(); }

private:
    struct Entry {
        std::string key;
        ui::ImagePtr picture;
        std::size_t bytes = 0;
        unsigned long long frame = 0;
    };
    using Order = std::list<Entry>;

    void erase(const std::string& key);
    // Lets the least recently drawn pictures go until the kept ones fit the budget, sparing those of
    // this frame and the one before.
    void fit();

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    unsigned long long m_frame = 0;
    // The most recently drawn first.
    Order m_order;
    std::unordered_map<std::string, Order::iterator> m_byKey;
    std::set<std::string> m_missing;
};

} // namespace render
