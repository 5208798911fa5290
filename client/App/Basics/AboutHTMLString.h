#pragma once

#include <string>
#include <string_view>

// Server texts carry HTML entities and line-break tags; screens show them as plain text.
class AboutHTMLString {
public:
    // "&amp;" → "&", "&nbsp;" → " ", "&amp;" → "&" once more, "<br/>" and "<br>" → line break, in this
    // order, so "&amp;nbsp;" becomes a space and "&amp;amp;" becomes "&". Nothing else is touched.
    static std::string replaceStringWithStr(std::string_view text);
};
