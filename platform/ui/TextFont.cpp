/*
 * Passes on the shared text engine's face and measures, asked for on each call, with fixed values
 * when there is no engine.
 */
#include "platform/ui/TextFont.h"

#include "platform/ui/TextEngine.h"

namespace ui {

bool TextFont::available() {
    return face() != nullptr;
}

FT_FaceRec_* TextFont::face() {
    TextEngine* engine = TextEngine::shared();
    return engine ? engine->face() : nullptr;
}

double TextFont::unitsPerEm() {
    TextEngine* engine = TextEngine::shared();
    return engine ? engine->unitsPerEm() : 1000;
}

double TextFont::ascent() {
    TextEngine* engine = TextEngine::shared();
    // The 0.8 here and the 0.2 in descent make one em of ink.
    return engine && engine->face() ? engine->ascent() : 0.8;
}

double TextFont::descent() {
    TextEngine* engine = TextEngine::shared();
    return engine && engine->face() ? engine->descent() : 0.2;
}

} // namespace ui
