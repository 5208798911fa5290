// News list replies through the XML reader and the news items made of them.
#include "fuzz/FuzzSupport.h"

#include "client/Found/View/ZYFood.h"
#include "platform/core/XmlDocument.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view text = fuzz::textOf(data, size);
    if (auto document = core::XmlDocument::parse(text)) {
        auto root = document->rootElement();
        FUZZ_CHECK(!root.isNull());
        for (const auto& row : root.elementsForName("Table1")) {
            FUZZ_CHECK(row.name() == "Table1");
            (void)row.firstElementForName("InfoContentTitle").stringValue();
        }
    }
    for (const auto& food : ZYFood::menuFromXML(text)) {
        FUZZ_CHECK(food != nullptr);
        // "&nbsp;" never survives in a title or a summary.
        FUZZ_CHECK(food->InfoContentTitle.find("&nbsp;") == std::string::npos);
        FUZZ_CHECK(food->InfoContentSummary.find("&nbsp;") == std::string::npos);
    }
    return 0;
}
