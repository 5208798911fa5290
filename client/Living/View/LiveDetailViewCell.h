#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// A recommended live under the detail: its name on a plain view that fills the row.
class LiveDetailViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    LiveDetailViewCell();
    std::string className() const override { return "LiveDetailViewCell"; }

    const std::shared_ptr<ui::View>& post() const { return m_post; }
    const std::shared_ptr<ui::Label>& LiveRecommendName() const { return m_LiveRecommendName; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_post;
    std::shared_ptr<ui::Label> m_LiveRecommendName;
};
