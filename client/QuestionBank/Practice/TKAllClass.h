#pragma once

#include "client/QuestionBank/Practice/AllPeoject.h"
#include "platform/core/Value.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// The project chooser: every project of the question bank, grouped by category; a tap follows or
// unfollows a project on the server at once. Only "保存科目" leaves the screen.
class TKAllClass : public ui::ViewController,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegate {
public:
    std::string className() const override { return "TKAllClass"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInCollectionView(ui::CollectionView&) override;
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    std::shared_ptr<ui::CollectionReusableView>
    viewForSupplementaryElementOfKind(ui::CollectionView&, const std::string& kind,
                                      const ui::IndexPath&) override;
    ui::Size referenceSizeForHeaderInSection(ui::CollectionView&, int section) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

    void addBtnBtnClick();
    void goBack();

    const std::vector<std::shared_ptr<AllPeoject>>& allArray() const { return m_allArray; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }

private:
    void GetPeojectLeveInfo();
    const AllpeojectRow* project(const ui::IndexPath& ip) const;

    std::vector<std::shared_ptr<AllPeoject>> m_allArray;
    // The sections the grid shows until the next list arrives.
    std::vector<std::shared_ptr<AllPeoject>> m_shownArray;
    core::Value m_proID;
    std::string m_userId;
    bool m_reloadPending = false;
    std::shared_ptr<ui::CollectionView> m_collectionView;
};
