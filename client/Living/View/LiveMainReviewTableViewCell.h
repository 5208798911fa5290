/*
 * Offers a reusable table cell that keeps its own views and lets the list fill the labels through
 * read-only pointer accessors.
 */
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// A past live of the live home: title, date, product line and summary.
class LiveMainReviewTableViewCell : public ui::TableViewCell {
public:
    // Registration and dequeuing must use this same string, or the table finds no cell class for
    // it.
    static constexpr const char* kReuseIdentifier = "LivingReviewCell";

    LiveMainReviewTableViewCell();
    std::string className() const override { return "LiveMainReviewTableViewCell"; }

    const std::shared_ptr<ui::View>& livingView() const { return m_livingView; }
    const std::shared_ptr<ui::Label>& title() const { return m_title; }
    const std::shared_ptr<ui::Label>& liveTime() const { return m_liveTime; }
    const std::shared_ptr<ui::Label>& liveType() const { return m_liveType; }
    const std::shared_ptr<ui::Label>& content() const { return m_content; }

private:
    std::shared_ptr<ui::View> m_livingView;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_liveTime;
    // Has no accessor, unlike its neighbours: a piece of the cell's own look, not of its data.
    std::shared_ptr<ui::View> m_separator;
    std::shared_ptr<ui::Label> m_liveType;
    std::shared_ptr<ui::Label> m_content;
};
