#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// The live row of a category page: the live's round picture in a white ring, the countdown to its
// start in days, hours, minutes and seconds, and its name. The page writes everything it shows.
class FirstViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    FirstViewCell();
    std::string className() const override { return "FirstViewCell"; }

    const std::shared_ptr<ui::View>& backView() const { return m_backView; }
    const std::shared_ptr<ui::ImageView>& backImage() const { return m_backImage; }
    const std::shared_ptr<ui::ImageView>& headImage() const { return m_headImage; }
    const std::shared_ptr<ui::Label>& day() const { return m_day; }
    const std::shared_ptr<ui::Label>& dayLab() const { return m_dayLab; }
    const std::shared_ptr<ui::Label>& hour() const { return m_hour; }
    const std::shared_ptr<ui::Label>& hourLab() const { return m_hourLab; }
    const std::shared_ptr<ui::Label>& min() const { return m_min; }
    const std::shared_ptr<ui::Label>& minLab() const { return m_minLab; }
    const std::shared_ptr<ui::Label>& sec() const { return m_sec; }
    const std::shared_ptr<ui::Label>& secLab() const { return m_secLab; }
    const std::shared_ptr<ui::Label>& content() const { return m_content; }

    void layoutSubviews() override;

private:
    void attachParts();

    std::shared_ptr<ui::View> m_backView;
    std::shared_ptr<ui::ImageView> m_backImage;
    std::shared_ptr<ui::ImageView> m_headImage;
    std::shared_ptr<ui::Label> m_day, m_dayLab, m_hour, m_hourLab, m_min, m_minLab, m_sec, m_secLab;
    std::shared_ptr<ui::Label> m_content;
};
