#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

#include <cstdint>

// The plain numbered answer sheet of the analysis screens: one circle per question, and a tap on a
// number leads back to that question.
class DaTiKa : public ui::ViewController, public ui::CollectionViewDataSource {
public:
    std::string className() const override { return "DaTiKa"; }

    std::int64_t arrayCount() const { return m_arrayCount; }
    void setArrayCount(std::int64_t count) { m_arrayCount = count; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    void xuanTi(ui::Control& sender);
    void goBack();

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }

private:
    std::int64_t m_arrayCount = 0;
    std::shared_ptr<ui::CollectionView> m_collectionView;
};
