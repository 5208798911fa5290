#pragma once

#include "client/QuestionBank/Practice/TKhomeModer.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

class DownloadBtn;

// The first level of a review tree (wrong or favourite questions) of one project: one row per node
// with its count, and a button that acts on the node.
class ReviewTreeScreen : public ReviewScreen, public ui::TableViewDataSource {
public:
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::vector<TKhomeModerPtr>& roots() const { return m_roots; }

protected:
    using Success = std::function<void(const core::Value& reply)>;
    virtual void requestRoots(Success success) = 0;
    virtual void openNode(const TKhomeModer& node) = 0;

private:
    void btnClick(DownloadBtn& button);

    std::vector<TKhomeModerPtr> m_roots;
    std::shared_ptr<ui::TableView> m_table;
};
