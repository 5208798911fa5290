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

bool isCombining(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

// Characters that belong to the one before them in an emoji sequence (joiner, variation selectors,
// skin tones, tags): they are shaped in the same font as it.
bool continuesSequence(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// A FreeType face and the HarfBuzz font that shapes with it, unscaled and unhinted: advances in font
// units, the same at every size.
struct ShapingFace {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    double unitsPerEm = 1000;

    // The units come from the font's header as HarfBuzz reads it: FreeType gives none for a font of
    // bitmaps only.
    bool open(FT_Library library, const char* path) {
        if (FT_New_Face(library, path, 0, &face) != 0 || !face) {
            face = nullptr;
            return false;
        }
        hb_face_t* shaped = hb_ft_face_create_referenced(face);
        const unsigned units = hb_face_get_upem(shaped);
        font = hb_font_create(shaped);
        hb_face_destroy(shaped);
        if (units == 0) {
            close();
            return false;
        }
        unitsPerEm = units;
        hb_font_set_scale(font, static_cast<int>(units), static_cast<int>(units));
        return true;
    }
    void close() {
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
        *this = {};
    }
    bool has(char32_t c) const {
        hb_codepoint_t glyph = 0;
        return font && hb_font_get_nominal_glyph(font, c, &glyph);
    }
};

class FontShaper final : public TextEngine {
public:
    // Everything is opened once and kept until the process ends: the renderer's font faces point into
    // the FreeType faces, so they must outlive every picture.
    FontShaper() {
        init_linebreak();
        if (FT_Init_FreeType(&m_library) != 0) {
            core::log("text: FreeType could not start; texts are measured without a font");
            m_library = nullptr;
            return;
        }
        if (!m_text.open(m_library, TextFont::kPath)) {
            core::log(std::string("text: the font ") + TextFont::kPath +
                      " cannot be read; texts are measured without a font");
            return;
        }
        m_ascent = m_text.face->ascender / m_text.unitsPerEm;
        m_descent = -m_text.face->descender / m_text.unitsPerEm;
        // Only a font of colour bitmaps stands in: the renderer draws its glyphs as pictures.
        if (!m_emoji.open(m_library, TextFont::kEmojiPath) || !FT_HAS_COLOR(m_emoji.face) ||
            m_emoji.face->num_fixed_sizes == 0) {
            core::log(std::string("text: the emoji font ") + TextFont::kEmojiPath +
                      " cannot be read; emoji are drawn as boxes");
            m_emoji.close();
        }
    }

    FT_FaceRec_* face() override { return m_text.font ? m_text.face : nullptr; }
    double unitsPerEm() override { return m_text.unitsPerEm; }
    double ascent() override { return m_ascent; }
    double descent() override { return m_descent; }

    // Runs of characters in the font that has them, each shaped in the whole paragraph's context; the
    // emoji font's glyphs numbered from TextFont::kEmojiGlyph on.
    std::vector<ShapedGlyph> shape(const std::u32string& text) override {
        std::vector<ShapedGlyph> glyphs;
        if (!m_text.font) return glyphs;
        const std::vector<bool> emoji = emojiOf(text);
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = start + 1;
            while (end < text.size() && emoji[end] == emoji[start])
                ++end;
            shapeRun(text, start, end, emoji[start], glyphs);
            start = end;
        }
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

    bool isMark(char32_t c) override { return isCombining(c); }

private:
    // Whether each character comes from the emoji font: the text font's when it has the character (unless an
    // emoji presentation selector asks for the picture the emoji font has), else the emoji font when it has
    // it, else the text font's box. Marks and the rest of an emoji sequence keep the font before them.
    std::vector<bool> emojiOf(const std::u32string& text) const {
        std::vector<bool> emoji(text.size(), false);
        if (!m_emoji.font) return emoji;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            if (i > 0 && (continuesSequence(c) || text[i - 1] == 0x200D || isCombining(c))) {
                emoji[i] = emoji[i - 1];
                continue;
            }
            const bool asksForPicture = i + 1 < text.size() && text[i + 1] == 0xFE0F;
            if (m_text.has(c) && !(asksForPicture && m_emoji.has(c))) continue;
            emoji[i] = m_emoji.has(c);
        }
        return emoji;
    }

    void shapeRun(const std::u32string& text, std::size_t start, std::size_t end, bool emoji,
                  std::vector<ShapedGlyph>& glyphs) const {
        const ShapingFace& face = emoji ? m_emoji : m_text;
        const std::uint32_t first = emoji ? TextFont::kEmojiGlyph : 0;
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                            static_cast<int>(text.size()), static_cast<unsigned>(start),
                            static_cast<int>(end - start));
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face.font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        const double em = face.unitsPerEm;
        for (unsigned g = 0; g < count; ++g)
            glyphs.push_back({first + info[g].codepoint, info[g].cluster, pos[g].x_advance / em,
                              pos[g].x_offset / em, -pos[g].y_offset / em});
        hb_buffer_destroy(buffer);
    }

    FT_Library m_library = nullptr;
    ShapingFace m_text;
    ShapingFace m_emoji;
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
