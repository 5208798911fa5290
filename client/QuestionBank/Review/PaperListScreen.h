#pragma once

#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

// A list of papers of one project (first page); a row opens its paper on the test-paper screen, and a
// paper already handed in is first started anew on the server.
class PaperListScreen : public ReviewScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::vector<core::Value>& rows() const { return m_rows; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_table; }

protected:
    using Success = std::function<void(const core::Value& reply)>;
    virtual void requestList(Success success) = 0;
    // The real-exam list counts its papers down.
    virtual bool countsDown() const { return false; }
    // Whether a handed-in paper opens only once the server has started it anew.
    virtual bool waitsForNewAttempt() const { return true; }

private:
    void openPaper(const core::Value& row);

    std::vector<core::Value> m_rows;
    std::shared_ptr<ui::TableView> m_table;
};
