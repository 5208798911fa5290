#pragma once

#include "client/QuestionBank/Practice/TKhomeModer.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/ui/TreeView.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class DownloadBtn;

// A student's questions of one project (wrong or favourite) as an expandable tree of up to four
// levels. Each row names a node with its count; its button acts on the node. Children are asked for
// as soon as a row of levels 0 to 2 is drawn, at most one request per node at a time.
class ReviewTreeScreen : public ReviewScreen, public ui::TreeViewDataSource, public ui::TreeViewDelegate {
public:
    static constexpr int kDeepestLevel = 3;

    const std::string& userID() const { return m_userID; }
    const std::vector<TKhomeModerPtr>& oneArray() const { return m_oneArray; }
    std::shared_ptr<ui::TreeView> treeView() const { return m_treeView.lock(); }
    // Whether a children request of the node is on its way.
    bool isLoadingChildren(const TKhomeModer& node) const { return m_loading.count(&node) > 0; }

    void viewDidLoad() override;

    int numberOfChildrenOfItem(ui::TreeView&, const ui::TreeItem& item) override;
    ui::TreeItem childOfItem(ui::TreeView&, int index, const ui::TreeItem& item) override;
    std::shared_ptr<ui::TableViewCell> cellForItem(ui::TreeView&, const ui::TreeItem& item) override;
    double heightForRowForItem(ui::TreeView&, const ui::TreeItem& item) override;
    void didSelectRowForItem(ui::TreeView&, const ui::TreeItem& item) override;

    void BtnClick(DownloadBtn& button);

protected:
    using Reply = std::function<void(const core::Value& reply)>;
    // The twin's requests, its texts and what its row button opens. A children request that failed
    // replies with a missing value, so the row asks again when it is drawn or opened.
    virtual void requestRoots(Reply reply) = 0;
    virtual void requestChildren(const TKhomeModer& node, Reply reply) = 0;
    virtual const char* emptyMessage() const = 0;
    virtual const char* rowIcon() const = 0;
    virtual void openNode(DownloadBtn& button) = 0;

private:
    void loadChildren(const TKhomeModerPtr& node);

    std::string m_userID;
    std::vector<TKhomeModerPtr> m_oneArray;
    std::weak_ptr<ui::TreeView> m_treeView;
    std::set<const TKhomeModer*> m_loading;
};
