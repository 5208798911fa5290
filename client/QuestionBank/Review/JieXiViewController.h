#pragma once

#include "client/QuestionBank/Practice/DaTIKaModel.h"
#include "platform/core/Value.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The report of a submitted paper: its answer card drawn as a grid of numbered circles.
class JieXiViewController : public ui::ViewController, public ui::CollectionViewDataSource {
public:
    std::string className() const override { return "JieXiViewController"; }

    const std::string& tittleName() const { return m_tittleName; }
    void setTittleName(std::string name) { m_tittleName = std::move(name); }
    const core::Value& TestPPKID() const { return m_TestPPKID; }
    void setTestPPKID(core::Value id) { m_TestPPKID = std::move(id); }

    // The report of a paper whose submission is still on its way waits with its first request until
    // the submission has been answered, so it never shows the paper as it stood before.
    void holdFirstRequest() { m_held = true; }
    void releaseFirstRequest();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void goBack();

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    const std::vector<std::shared_ptr<DaTIKaModel>>& array() const { return m_array; }

private:
    void getRequest();

    std::string m_tittleName;
    core::Value m_TestPPKID;
    bool m_held = false;
    bool m_requestWaiting = false;
    std::vector<std::shared_ptr<DaTIKaModel>> m_array;
    std::shared_ptr<ui::CollectionView> m_grid;
};
