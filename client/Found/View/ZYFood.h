#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One item of the school's news list. Each field is the text of the element of the same name; a
// missing element leaves its field empty.
class ZYFood {
public:
    std::string InfoContentPKID;
    std::string InfoContentTitle;
    std::string InfoContentSummary;
    std::string InfoContentTime;
    std::string InfoContentImgUrl;

    // The items of a news list reply: the root's direct "Table1" children, in document order, with
    // "&nbsp;" made a space in title and summary once the parser has decoded the entities. A reply
    // that is not UTF-8 or not well-formed XML gives no item.
    static std::vector<std::shared_ptr<ZYFood>> menuFromXML(std::string_view reply);
};
