#include "client/Found/View/ZYFood.h"

#include "platform/core/XmlDocument.h"

namespace {

std::string spacesForNbsp(std::string text) {
    static constexpr std::string_view kNbsp = "&nbsp;";
    for (auto at = text.find(kNbsp); at != std::string::npos; at = text.find(kNbsp, at + 1))
        text.replace(at, kNbsp.size(), " ");
    return text;
}

} // namespace

std::vector<std::shared_ptr<ZYFood>> ZYFood::menuFromXML(std::string_view reply) {
    std::vector<std::shared_ptr<ZYFood>> menu;
    auto document = core::XmlDocument::parse(reply);
    if (!document) return menu;
    for (const auto& row : document->rootElement().elementsForName("Table1")) {
        auto food = std::make_shared<ZYFood>();
        auto text = [&row](std::string_view name) { return row.firstElementForName(name).stringValue(); };
        food->InfoContentPKID = text("InfoContentPKID");
        food->InfoContentTitle = spacesForNbsp(text("InfoContentTitle"));
        food->InfoContentSummary = spacesForNbsp(text("InfoContentSummary"));
        food->InfoContentTime = text("InfoContentTime");
        food->InfoContentImgUrl = text("InfoContentImgUrl");
        menu.push_back(std::move(food));
    }
    return menu;
}
