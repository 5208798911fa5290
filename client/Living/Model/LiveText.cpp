/*
 * Runs text replacements in the order given, each on the previous result: kAmp before kNbsp turns
 * "&amp;nbsp;" into a space.
 */
#include "client/Living/Model/LiveText.h"

#include "platform/core/TextUtil.h"

namespace livetext {

std::string cleaned(std::string text,
                    std::initializer_list<std::pair<const char*, const char*>> replacements) {
    for (const auto& [from, to] : replacements)
        text = core::replacingOccurrences(text, from, to);
    return text;
}

} // namespace livetext
