// The text engine: the font file opened by FreeType, texts shaped by HarfBuzz and broken into lines by
// libunibreak. Programs link it through veltaro_ui; the shell loads it as a module (veltaro-text.so)
// the first time a text is measured.
#include "platform/core/Log.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <linebreak.h>

#include <string>
#include <string_view>

namespace ui {

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00a0' || c == U'\u3000';
}

// Punctuation that closes what comes before it, Chinese and Latin.
bool isClosingPunctuation(char32_t c) {
    static constexpr std::u32string_view kClosing = U"。，、．：；！？）》〉」』】〕〗〙〛］｝.,:;!?)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

class FontShaper final : public TextEngine {
public:
    // Everything is opened once and kept until the process ends: the renderer's font faces point into
    // the FreeType face, so it must outlive every picture.
    FontShaper() {
        init_linebreak();
        if (FT_Init_FreeType(&m_library) != 0) {
            core::log("text: FreeType could not start; texts are measured without a font");
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, TextFont::kPath, 0, &m_face) != 0 || !m_face ||
            m_face->units_per_EM == 0) {
            core::log(std::string("text: the font ") + TextFont::kPath +
                      " cannot be read; texts are measured without a font");
            m_face = nullptr;
            return;
        }
        m_unitsPerEm = m_face->units_per_EM;
        m_ascent = m_face->ascender / m_unitsPerEm;
        m_descent = -m_face->descender / m_unitsPerEm;
        hb_face_t* face = hb_ft_face_create_referenced(m_face);
        m_shaper = hb_font_create(face);
        hb_face_destroy(face);
        // Unscaled and unhinted: advances in font units, the same at every size.
        hb_font_set_scale(m_shaper, m_face->units_per_EM, m_face->units_per_EM);
    }

    FT_FaceRec_* face() override { return m_shaper ? m_face : nullptr; }
    double unitsPerEm() override { return m_unitsPerEm; }
    double ascent() override { return m_ascent; }
    double descent() override { return m_descent; }

    std::vector<ShapedGlyph> shape(const std::u32string& text) override {
        std::vector<ShapedGlyph> glyphs;
        if (!m_shaper) return glyphs;
        hb_buffer_t* buffer = hb_buffer_create();
        const int n = static_cast<int>(text.size());
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), n, 0, n);
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(m_shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        glyphs.reserve(count);
        for (unsigned g = 0; g < count; ++g)
            glyphs.push_back({info[g].codepoint, info[g].cluster, pos[g].x_advance / m_unitsPerEm,
                              pos[g].x_offset / m_unitsPerEm, -pos[g].y_offset / m_unitsPerEm});
        hb_buffer_destroy(buffer);
        return glyphs;
    }

    // The Unicode rules, and one rule more: a line never starts with closing punctuation, even after
    // blanks. (The rules allow a break between two ideographic spaces, so "（　　）。" could leave
    // "）。" at the start of a line.)
    std::vector<LineBreak> lineBreaks(const std::u32string& text) override {
        std::vector<char> breaks(text.size(), LINEBREAK_NOBREAK);
        if (!text.empty())
            set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), "zh",
                                 breaks.data());
        std::vector<LineBreak> out(breaks.size(), LineBreak::None);
        bool closingAhead = false; // whether the first character after i that is not a blank closes
        for (std::size_t i = breaks.size(); i-- > 0;) {
            out[i] = breaks[i] == LINEBREAK_MUSTBREAK                     ? LineBreak::Must
                     : breaks[i] == LINEBREAK_ALLOWBREAK && !closingAhead ? LineBreak::Allowed
                                                                          : LineBreak::None;
            if (!isBlank(text[i])) closingAhead = isClosingPunctuation(text[i]);
        }
        return out;
    }

    bool isMark(char32_t c) override {
        switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
        }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    hb_font_t* m_shaper = nullptr;
    double m_unitsPerEm = 1000;
    double m_ascent = 0.8;
    double m_descent = 0.2;
};

} // namespace

} // namespace ui

// The module's entry point.
extern "C" ui::TextEngine* veltaroTextEngine() {
    static ui::FontShaper engine;
    return &engine;
}

// The engine linked into the program itself.
ui::TextEngine* ui::openTextEngine() {
    return veltaroTextEngine();
}
