#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <array>
#include <cstdint>
#include <memory>

// What a question page tells its owner: a tap on a single-choice letter (0 to 4) or on a
// multiple-choice letter (0 to 5) of the question at section and row.
class CustomDatiCollectionViewCellDelegate {
public:
    virtual ~CustomDatiCollectionViewCellDelegate() = default;
    virtual void buttonActionreturnWithSection(std::int64_t section, std::int64_t row,
                                               std::int64_t number) = 0;
    virtual void mulButtonActionreturnWithSection(std::int64_t section, std::int64_t row,
                                                  std::int64_t number) = 0;
};

// The full-screen page of a question pager: a vertical scroller with the stem, the type label, a
// separator, twelve option views found by tag (1020 + i single choice, 1030 + i multiple choice) and the
// letter buttons. The owner lays everything out each time it shows a question on the page.
class CustomDatiCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr int kRadioOptionTag = 1020;
    static constexpr int kMulOptionTag = 1030;
    static constexpr int kRadioButtons = 5;
    static constexpr int kMulButtons = 6;

    CustomDatiCollectionViewCell();
    std::string className() const override { return "CustomDatiCollectionViewCell"; }

    const std::shared_ptr<ui::ScrollView>& pageScroll() const { return m_pageScroll; }
    const std::shared_ptr<ui::Label>& datiType() const { return m_datiType; }
    const std::shared_ptr<ui::ImageView>& line() const { return m_line; }
    const std::shared_ptr<ui::WebView>& questionWeb() const { return m_questionWeb; }
    // radionBtnA ... radionBtnE by number 0 to 4; mulBtnA ... mulBtnF by number 0 to 5.
    const std::shared_ptr<ui::Button>& radionBtn(int number) const { return m_radionBtn.at(number); }
    const std::shared_ptr<ui::Button>& mulBtn(int number) const { return m_mulBtn.at(number); }
    // The option view of a tag, or nothing.
    std::shared_ptr<ui::WebView> optionWeb(int tag) const;
    std::shared_ptr<ui::WebView> radioWeb() const { return m_radioWeb; }
    void setRadioWeb(std::shared_ptr<ui::WebView> web) { m_radioWeb = std::move(web); }
    std::shared_ptr<ui::WebView> mulWeb() const { return m_mulWeb; }
    void setMulWeb(std::shared_ptr<ui::WebView> web) { m_mulWeb = std::move(web); }

    std::shared_ptr<CustomDatiCollectionViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<CustomDatiCollectionViewCellDelegate>& d) { m_delegate = d; }
    std::int64_t section() const { return m_section; }
    void setSection(std::int64_t section) { m_section = section; }
    std::int64_t row() const { return m_row; }
    void setRow(std::int64_t row) { m_row = row; }

    void buttonAction(ui::Control& sender);
    void mulButtonAction(ui::Control& sender);

private:
    std::shared_ptr<ui::ScrollView> m_pageScroll;
    std::shared_ptr<ui::Label> m_datiType;
    std::shared_ptr<ui::ImageView> m_line;
    std::shared_ptr<ui::WebView> m_questionWeb;
    std::array<std::shared_ptr<ui::Button>, kRadioButtons> m_radionBtn;
    std::array<std::shared_ptr<ui::Button>, kMulButtons> m_mulBtn;
    std::array<std::shared_ptr<ui::WebView>, 12> m_optionWebs;
    std::shared_ptr<ui::WebView> m_radioWeb;
    std::shared_ptr<ui::WebView> m_mulWeb;
    std::weak_ptr<CustomDatiCollectionViewCellDelegate> m_delegate;
    std::int64_t m_section = 0;
    std::int64_t m_row = 0;
};
