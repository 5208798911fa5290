/*
 * Builds a table row with three book places side by side and lays them out again whenever its size
 * changes. The constructor makes the labels and pictures of each place and hangs them in that
 * place's button, so the button moves its contents with it. No texts, covers or tap actions are
 * set here: the owner reaches them through the place accessors. layoutSubviews then derives the
 * frames from the row's bounds alone.
 */
#include "client/ShopMall/View/ShopNewBookViewCell.h"

#include "client/ShopMall/View/ShopRowParts.h"
#include "platform/ui/Screen.h"

ShopNewBookViewCell::ShopNewBookViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_bigView(std::make_shared<ui::View>()), m_postView(std::make_shared<ui::View>()) {
    // Only screens higher than 667 points get the larger type here.
    const bool tall = ui::Screen::height() > 667;
    m_bigView->setBackgroundColor(ui::Color::rgb(245, 245, 245));
    m_postView->setBackgroundColor(ui::Color::rgb(200, 200, 200));
    contentView()->addSubview(m_bigView);
    m_bigView->addSubview(m_postView);
    for (Place& place : m_places) {
        place.button = std::make_shared<ui::Button>();
        place.button->setBackgroundColor(ui::Color::white());
        place.img = std::make_shared<ui::ImageView>();
        place.name = std::make_shared<ui::Label>();
        place.name->setNumberOfLines(3);
        place.name->setFont(ui::Font::system(tall ? 13 : 11));
        place.money = shoprow::salePrice();
        place.money->setFont(ui::Font::system(tall ? 15 : 12));
        // This call also creates place.strike and hangs it in the list price, which is why the
        // strike is missing from the parts added below.
        place.listPrice = shoprow::listPrice(place.strike);
        place.listPrice->setFont(ui::Font::system(tall ? 12 : 10));
        for (const std::shared_ptr<ui::View>& part :
             {std::shared_ptr<ui::View>(place.img), std::shared_ptr<ui::View>(place.name),
              std::shared_ptr<ui::View>(place.money), std::shared_ptr<ui::View>(place.listPrice)})
            place.button->addSubview(part);
        m_postView->addSubview(place.button);
    }
}

void ShopNewBookViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect box = bounds();
    m_bigView->setFrame(box);
    // The 20 points left free at the bottom show the lighter m_bigView as a gap under the row.
    m_postView->setFrame({0, 0, box.width(), box.height() - 20});
    const double bw = box.width() / kPlaces;
    const double bh = box.height() - 20;
    for (int k = 0; k < kPlaces; ++k) {
        const Place& place = m_places[static_cast<std::size_t>(k)];
        place.button->setFrame({bw * k, 0, bw, bh});
        // The cover is square and sets where the rest goes. With bw 120 and bh 200 it is 80 wide
        // and ends at 95, the name runs from 100 to 150, and the prices from 160 to 185.
        place.img->setFrame({20, 15, bw - 40, bw - 40});
        place.name->setFrame({10, place.img->frame().maxY() + 5, bw - 20, bh / 4});
        const double priceY = place.name->frame().maxY() + 10;
        place.money->setFrame({0, priceY, bw / 2, bh / 8});
        place.listPrice->setFrame({bw / 2, priceY, bw / 2, bh / 8});
        // The strike's frame is relative to the list price label, whose height is bh / 8, so bh /
        // 16 - 1 puts it about halfway down.
        place.strike->setFrame({5, bh / 16 - 1, (bw - 10) / 3, 1});
    }
}
