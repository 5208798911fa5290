// Pages no honest site serves, as the fuzz targets found them: each is refused with a line in the log
// that says why, never laid out for seconds on the main loop.
#include "tests/support/VeltaroTest.h"

#include "platform/core/Log.h"
#include "platform/ui/WebPage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tables 44 deep cost more to lay out than a whole number of 64 bits holds; the refusal logged that
// cost converted into one, which is undefined (and printed a negative number).
TEST(HostilePageTest, TablesNestedFortyFourDeepAreRefusedWithTheirCostLogged) {
    std::string html;
    for (int i = 0; i < 44; ++i)
        html += "<table><tr><td>格</td><td>";
    html += "深";
    core::clearLog();
    EXPECT_EQ(ui::WebPage::make(html, "http://127.0.0.1:8080/news/1.html", 320), nullptr);
    const std::string kCost = "网页排版代价 ";
    std::string line;
    for (const auto& logged : core::logLines())
        if (logged.find(kCost) != std::string::npos) line = logged;
    ASSERT_FALSE(line.empty());
    const double cost = std::stod(line.substr(line.find(kCost) + kCost.size()));
    EXPECT_GT(cost, 9.3e18) << line;
    EXPECT_NE(line.find("不排版"), std::string::npos) << line;
}

} // namespace
