#pragma once

#include "client/QuestionBank/Review/PaperActionStrip.h"
#include "client/QuestionBank/Review/PaperListTraits.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "client/QuestionBank/Review/TureExamModel.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TextPaperViewController;

// A list of papers of one project for the signed-in student. A tap on a paper not yet handed in opens
// it; a tap on a handed-in paper opens or closes the action strip under its row. The four lists are
// this one screen; their differences are the data of PaperListTraits, their request and their cells.
class PaperListScreen : public ReviewScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The rows of one year-month (grouped lists) or all rows (the other lists), in arrival order.
    struct Group {
        std::string key;
        std::vector<TureExamModelPtr> rows;
    };

    explicit PaperListScreen(const PaperListTraits& traits) : m_traits(traits) {}

    const PaperListTraits& traits() const { return m_traits; }
    const std::string& userID() const { return m_userID; }
    void setUserID(std::string id) { m_userID = std::move(id); }
    const std::vector<TureExamModelPtr>& modelArray() const { return m_modelArray; }
    const std::vector<Group>& groups() const { return m_groups; }
    std::int32_t page() const { return m_page; }
    bool isHidden() const { return m_isHidden; }
    const ui::IndexPath& bigindex() const { return m_bigindex; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const PaperActionStrip& strip() const { return m_strip; }
    // The paper of a row, if there is one.
    TureExamModelPtr paperAt(const ui::IndexPath& indexPath) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void headerRereshing();
    void footerRereshing();
    void moreViewAndBtn(const ui::IndexPath& indexPath);
    void goToTextPaperView(DownloadBtn& sender);
    void goToBaoGao(DownloadBtn& sender);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    using Reply = std::function<void(const core::Value& reply)>;
    // Sends the list's request for a page (lists without pages ignore it).
    virtual void sendList(int page, bool hud, Reply reply) = 0;
    // A filled cell for the paper of a row.
    virtual std::shared_ptr<ui::TableViewCell> cellForPaper(ui::TableView& table,
                                                            const TureExamModel& paper) = 0;

    std::string barTitle() const override { return m_traits.title; }

private:
    void buildTable();
    void reset();
    void loadFirstPage();
    void pull(ui::RefreshControl* control);
    void append(const core::Value& reply);
    // Opens the paper; a held one asks for its questions once released.
    std::shared_ptr<TextPaperViewController> openPaper(const TureExamModel& paper, bool held = false);
    TureExamModelPtr paperOf(const DownloadBtn& sender) const;
    // Asks for a new attempt at the paper; answered(whether it was made).
    void sendNewAttempt(const TureExamModel& paper, std::function<void(bool)> answered);

    const PaperListTraits& m_traits;
    std::string m_userID;
    std::vector<TureExamModelPtr> m_modelArray;
    std::vector<Group> m_groups;
    std::int32_t m_page = 2;
    bool m_isHidden = true;
    ui::IndexPath m_bigindex;
    // "重新答题" was tapped: further taps do nothing until the attempt is answered (the lists that
    // wait for it) or the paper it opened is left (the lists that open the paper at once).
    bool m_retaking = false;
    // The papers opened at once that wait for a new attempt on its way, by paper: a paper opened
    // again while its attempt is still on its way waits for that one, which makes the attempt new; a
    // second attempt, answered first, would let the first clear the answers given meanwhile.
    std::map<std::string, std::shared_ptr<std::vector<std::weak_ptr<TextPaperViewController>>>> m_waiting;
    // Replies to requests sent before the latest reset are dropped.
    unsigned m_generation = 0;
    std::shared_ptr<ui::TableView> m_tableView;
    PaperActionStrip m_strip;
};
