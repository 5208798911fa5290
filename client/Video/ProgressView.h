#pragma once

#include "client/Video/MyProgress.h"

// The pie and ring of MyProgress with the percentage in bold in the middle.
class ProgressView : public MyProgress {
public:
    using MyProgress::MyProgress;
    std::string className() const override { return "ProgressView"; }

    void drawRect(ui::DrawingContext& context) override;

protected:
    void addCenterLabel(ui::DrawingContext& context) const;
};
