#include "ShopFixture.h"

#include "client/ShopMall/Controllers/ShopMallListViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "client/ShopMall/Model/ShopFormat.h"
#include "client/ShopMall/View/ShopSellingViewCell.h"
#include "platform/ui/RootScreen.h"

namespace {

using ShopRowsLayoutTest = ShopTest;

// A hot seller's row is measured in another font and width than it shows its title in: a title of one
// line there may take two in the row. The row is at least as high as what it lays out, so the byline
// stays above the separator; where the measured height is the higher, it stands.
TEST_F(ShopRowsLayoutTest, AHotSellersRowHoldsItsTitleItsButtonsAndItsByline) {
    const core::Value title("证券市场基本法律法规考点精讲");
    const std::string shown = ShopFormat::plain(title);
    ASSERT_LE(ui::textSize(shown, ui::Font::system(17), 320 - 320 * 100.0 / 568).height, 25)
        << "one line as the height is measured";
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        ui::Screen::setSize(screen);
        const double height = ShopMallMainViewController::hotRowHeight(title);
        auto cell = std::make_shared<ShopSellingViewCell>();
        cell->setFrame({0, 0, screen.width, height});
        cell->titleName()->setText(shown);
        cell->layoutSubviews();
        EXPECT_LE(cell->from()->frame().maxY(), height) << screen.height;
        EXPECT_EQ(height,
                  std::max(screen.height < 667 ? 150.0 : 190.0, std::ceil(cell->from()->frame().maxY())));
        if (screen.height == 568) {
            EXPECT_GT(cell->titleName()->frame().height(), 30) << "two lines in the row";
        }
    }
}

// The drop-down's categories show their titles beside their icons, from the icon's right on, not
// centred across the row.
TEST_F(ShopRowsLayoutTest, TheDropDownsTitlesStandBesideTheirIcons) {
    show(std::make_shared<ui::ViewController>());
    auto list = std::make_shared<ShopMallListViewController>();
    list->setProID("1");
    list->setProName("证券从业");
    list->setBookType(json(R"([{"ProID":"1","ProName":"证券从业","ProBookCount":"3"}])"));
    push(list);
    ui::query::tap(list->proSelect());
    settle();
    auto row = std::dynamic_pointer_cast<ui::Button>(
        ui::RootScreen::view()->viewWithTag(ShopMallListViewController::kCategoryTagBase));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->subviews().size(), 1u);
    const ui::Rect icon = row->subviews().front()->frame();
    EXPECT_EQ(icon, ui::Rect(10, 10, 40, 40));
    EXPECT_EQ(row->contentHorizontalAlignment(), ui::Button::HorizontalAlignment::Left);
    EXPECT_EQ(row->titleEdgeInsets().left, icon.maxX() + 10);
}

} // namespace
