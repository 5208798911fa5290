#pragma once

#include "platform/core/Value.h"
#include "platform/ui/TableViewCell.h"

// A table cell that builds its views once and is filled from a dictionary; subclasses provide both.
// Call setUp() right after making the cell: the views are built there and the cell clips them.
class BaseCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "BaseCell"; }

    void setUp();
    virtual void creatSubViews() {}
    virtual void loadCellWithDict(const core::Value& dict) {}
};
