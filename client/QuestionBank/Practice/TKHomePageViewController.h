/*
 * Declares a controller that is data source and delegate for two views at once: the panel's
 * collection view, fed from m_userArray, and the tree, fed from m_oneArray and the children held
 * in its nodes. The project id ties them together, as the requests for scores and subjects are
 * checked against it when they return. Most view members are null until viewDidLoad has run, and
 * the header views and the tree are replaced on each project switch, so callers should fetch them
 * again and not keep them.
 */
#pragma once

#include "client/QuestionBank/Practice/TKhomeModer.h"
#include "client/QuestionBank/Practice/UserPeoject.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Declarations are enough here, since these classes appear at most as references in this header;
// the source file includes what it uses.
class DownloadBtn;
class ETTableViewCell;
class MyProgress;

// The question-bank home of one project: the title bar with the project's name, its drop-down panel of
// followed projects and the "more" button; the predicted-score header; and the project's subject tree,
// loaded level by level as its rows are drawn, whose rows start five-question practices.
class TKHomePageViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public ui::TreeViewDataSource,
                                 public ui::TreeViewDelegate {
public:
    std::string className() const override { return "TKHomePageViewController"; }

    const core::Value& proID() const { return m_proID; }
    // Sets the id alone and reloads nothing. viewDidLoad assigns the id from SignInKeys, so a
    // value set before the view loads is replaced.
    void setProID(core::Value id) { m_proID = std::move(id); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNav();
    void initHeaderView(const core::Value& proId);
    void initTable(const core::Value& proId);
    void GetUserPeoject();
    void xiaLaBtn();
    // The collapse button lies inside the panel, which is attached only while open, so for it the
    // toggle means closing.
    void sqBtnClicket() { xiaLaBtn(); }
    void addBtnClicket();
    void editBtnClick();
    void goBack();

    // The drop-down panel.
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void updateCollectionViewCellStatus(const std::shared_ptr<ui::CollectionViewCell>& cell, bool selected);

    // The subject tree.
    void SetSubjectList();
    // These three differ only in the level they pass on: 0 for a subject's row, 1 for the rows
    // below it and 2 for the level after that.
    void SetChaptersList(const TKhomeModerPtr& node);
    void SetChaptersCBelongList(const TKhomeModerPtr& node);
    void SetKeyPoingList(const TKhomeModerPtr& node);
    int numberOfChildrenOfItem(ui::TreeView&, const ui::TreeItem& item) override;
    ui::TreeItem childOfItem(ui::TreeView&, int index, const ui::TreeItem& item) override;
    std::shared_ptr<ui::TableViewCell> cellForItem(ui::TreeView&, const ui::TreeItem& item) override;
    double heightForRowForItem(ui::TreeView&, const ui::TreeItem&) override;
    void didSelectRowForItem(ui::TreeView&, const ui::TreeItem& item) override;
    void BtnClick(DownloadBtn& button);

    // What tests and the shell read.
    const std::vector<std::shared_ptr<UserPeoject>>& userArray() const { return m_userArray; }
    const std::vector<TKhomeModerPtr>& oneArray() const { return m_oneArray; }
    // Null before the tree is built and after the view has let it go.
    std::shared_ptr<ui::TreeView> treeView() const { return m_treeView.lock(); }
    bool isOpen() const { return m_isOpen; }
    const std::shared_ptr<ui::Label>& lab() const { return m_lab; }
    const std::shared_ptr<ui::ImageView>& img() const { return m_img; }
    const std::shared_ptr<ui::Button>& editBtn() const { return m_editBtn; }
    const std::shared_ptr<ui::View>& xiaLaView() const { return m_xiaLaView; }
    const std::shared_ptr<ui::CollectionView>& xiaLaCollectionView() const { return m_xiaLaCollectionView; }
    const std::shared_ptr<ui::View>& yinYingView() const { return m_yinYingView; }
    const std::shared_ptr<ui::View>& ycView() const { return m_ycView; }
    const std::shared_ptr<ui::View>& yuCeFenView() const { return m_yuCeFenView; }

private:
    using Rows = std::function<void(std::vector<TKhomeModerPtr>)>;
    // Sends one level's request; the reply is dropped when the project changed meanwhile.
    void loadChildren(const TKhomeModerPtr& node, int level);
    // Replies pass the project text they were sent with: one sent for "12" and arriving after a
    // switch to "15" gives false and is dropped.
    bool isCurrentProject(const std::string& project) const { return project == m_proID.text(); }
    void fillScoreHeader(const core::Value& reply);

    std::string m_userId;
    core::Value m_proID;
    // Tile i of the panel shows entry i; the tile after the last entry is the "add" button.
    std::vector<std::shared_ptr<UserPeoject>> m_userArray;
    // Being empty also means "not loaded yet" to SetSubjectList.
    std::vector<TKhomeModerPtr> m_oneArray;
    // The tile last picked, so its highlight can be taken off. A position is kept and not the
    // cell, because cells are reused for other tiles.
    std::optional<ui::IndexPath> m_lastIndexPath;
    // True while panel and shade are in the view. Only xiaLaBtn changes it, together with adding
    // or removing them.
    bool m_isOpen = false;
    // The view hierarchy owns the tree, so taking it out of its parent is enough to release it.
    std::weak_ptr<ui::TreeView> m_treeView;

    std::shared_ptr<ui::Label> m_lab;
    std::shared_ptr<ui::Button> m_arrowButton;
    std::shared_ptr<ui::ImageView> m_img;
    std::shared_ptr<ui::Button> m_editBtn;
    // Held here because the panel has no parent view while closed; the shade below is kept for the
    // same reason.
    std::shared_ptr<ui::View> m_xiaLaView;
    std::shared_ptr<ui::CollectionView> m_xiaLaCollectionView;
    std::shared_ptr<ui::View> m_yinYingView;
    // The header for a project without answered questions; m_yuCeFenView is the one with figures.
    // The tree shows one of them at a time.
    std::shared_ptr<ui::View> m_ycView;
    std::shared_ptr<ui::View> m_yuCeFenView;
};
