#include "platform/ui/TextFont.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>

namespace ui {

namespace {

// Everything is opened once and kept until the process ends: the renderer's font faces point into
// the FreeType face, so it must outlive every picture.
struct Loaded {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    double unitsPerEm = 1000;
    double ascent = 0.8;
    double descent = 0.2;
};

const Loaded& loaded() {
    static const Loaded fonts = [] {
        Loaded l;
        if (FT_Init_FreeType(&l.library) != 0) {
            core::log("text: FreeType could not start; texts are measured without a font");
            l.library = nullptr;
            return l;
        }
        if (FT_New_Face(l.library, TextFont::kPath, 0, &l.face) != 0 || !l.face ||
            l.face->units_per_EM == 0) {
            core::log(std::string("text: the font ") + TextFont::kPath +
                      " cannot be read; texts are measured without a font");
            l.face = nullptr;
            return l;
        }
        l.unitsPerEm = l.face->units_per_EM;
        l.ascent = l.face->ascender / l.unitsPerEm;
        l.descent = -l.face->descender / l.unitsPerEm;
        hb_face_t* face = hb_ft_face_create_referenced(l.face);
        l.shaper = hb_font_create(face);
        hb_face_destroy(face);
        // Unscaled and unhinted: advances in font units, the same at every size.
        hb_font_set_scale(l.shaper, l.face->units_per_EM, l.face->units_per_EM);
        return l;
    }();
    return fonts;
}

} // namespace

bool TextFont::available() {
    return loaded().shaper != nullptr;
}

FT_FaceRec_* TextFont::face() {
    return loaded().face;
}

hb_font_t* TextFont::shaper() {
    return loaded().shaper;
}

double TextFont::unitsPerEm() {
    return loaded().unitsPerEm;
}

double TextFont::ascent() {
    return loaded().ascent;
}

double TextFont::descent() {
    return loaded().descent;
}

} // namespace ui
