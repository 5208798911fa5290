/*
 * Turns a news list reply into shared items by walking the root's "Table1" elements and copying
 * five child texts from each into a new item.
 */
#include "client/Found/View/ZYFood.h"

#include "platform/core/TextUtil.h"
#include "platform/core/XmlDocument.h"

std::vector<std::shared_ptr<ZYFood>> ZYFood::menuFromXML(std::string_view reply) {
    std::vector<std::shared_ptr<ZYFood>> menu;
    auto document = core::XmlDocument::parse(reply);
    if (!document) return menu;
    for (const auto& row : document->rootElement().elementsForName("Table1")) {
        auto food = std::make_shared<ZYFood>();
        // The lambda borrows the current row by reference, so it is made anew in each pass and
        // must not outlive it.
        auto text = [&row](std::string_view name) { return row.firstElementForName(name).stringValue(); };
        food->InfoContentPKID = text("InfoContentPKID");
        food->InfoContentTitle = core::replacingOccurrences(text("InfoContentTitle"), "&nbsp;", " ");
        food->InfoContentSummary = core::replacingOccurrences(text("InfoContentSummary"), "&nbsp;", " ");
        food->InfoContentTime = text("InfoContentTime");
        food->InfoContentImgUrl = text("InfoContentImgUrl");
        menu.push_back(std::move(food));
    }
    return menu;
}
