/*
 * Creates the views of a question page once and turns button taps into delegate calls. The
 * constructor puts them all into one vertical scroller and leaves the frames of the stem, label,
 * line, options and buttons to the owner. A tap handler looks up the sender's position among its
 * buttons and reports it with the stored section and row, so the owner must update both whenever
 * the page shows another question.
 */
#include "client/QuestionBank/Practice/CustomDatiCollectionViewCell.h"

#include "platform/ui/Screen.h"

CustomDatiCollectionViewCell::CustomDatiCollectionViewCell() : ui::CollectionViewCell(ui::Screen::bounds()) {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    m_pageScroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, w, h));
    m_pageScroll->setContentSize({w, h * 2});
    m_pageScroll->setShowsHorizontalScrollIndicator(false);
    m_pageScroll->setShowsVerticalScrollIndicator(false);
    m_pageScroll->setBounces(true);
    m_pageScroll->setAlwaysBounceVertical(true);
    m_pageScroll->setPagingEnabled(false);
    m_pageScroll->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(m_pageScroll);

    m_questionWeb = std::make_shared<ui::WebView>();
    m_questionWeb->setBackgroundColor(ui::Color::white());
    m_pageScroll->addSubview(m_questionWeb);
    m_datiType = std::make_shared<ui::Label>();
    m_pageScroll->addSubview(m_datiType);
    m_line = std::make_shared<ui::ImageView>();
    m_pageScroll->addSubview(m_line);

    // The buttons live inside the cell, so their actions cannot outlive it.
    auto addButtons = [this](auto& buttons, void (CustomDatiCollectionViewCell::*action)(ui::Control&),
                             int firstTag, std::size_t firstWeb) {
        for (auto& button : buttons) {
            button = std::make_shared<ui::Button>();
            button->addTarget(
                this, [this, action](ui::Control& sender) { (this->*action)(sender); },
                ui::ControlEvent::TouchUpInside);
            m_pageScroll->addSubview(button);
        }
        // Six option views per kind: the first call fills slots 0 to 5 with tags 1020 to 1025, the
        // second slots 6 to 11 with tags 1030 to 1035.
        for (std::size_t i = 0; i < 6; ++i) {
            auto web = std::make_shared<ui::WebView>();
            web->setTag(firstTag + static_cast<int>(i));
            m_optionWebs[firstWeb + i] = web;
            m_pageScroll->addSubview(web);
            m_radioWeb = web;
        }
    };
    addButtons(m_radionBtn, &CustomDatiCollectionViewCell::buttonAction, kRadioOptionTag, 0);
    addButtons(m_mulBtn, &CustomDatiCollectionViewCell::mulButtonAction, kMulOptionTag, 6);
}

// Searches by tag because the tags have a gap between the two kinds and can't serve as array
// indexes.
std::shared_ptr<ui::WebView> CustomDatiCollectionViewCell::optionWeb(int tag) const {
    for (const auto& web : m_optionWebs)
        if (web && web->tag() == tag) return web;
    return nullptr;
}

void CustomDatiCollectionViewCell::buttonAction(ui::Control& sender) {
    for (int number = 0; number < kRadioButtons; ++number) {
        // Compares addresses, so the number comes from the array position and the buttons need no
        // tags.
        if (m_radionBtn[static_cast<std::size_t>(number)].get() != &sender) continue;
        // The delegate is held weakly; once the owner is gone, a tap does nothing.
        if (auto d = delegate()) d->buttonActionreturnWithSection(m_section, m_row, number);
        return;
    }
}

void CustomDatiCollectionViewCell::mulButtonAction(ui::Control& sender) {
    for (int number = 0; number < kMulButtons; ++number) {
        if (m_mulBtn[static_cast<std::size_t>(number)].get() != &sender) continue;
        if (auto d = delegate()) d->mulButtonActionreturnWithSection(m_section, m_row, number);
        return;
    }
}
