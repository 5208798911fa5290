#pragma once

#include "client/QuestionBank/Practice/DaTIKaModel.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The report of a submitted paper: the right count, the time used and the answer card as a grid of
// numbered circles coloured by result; from it the analysis of one, all or the wrong questions.
class JieXiViewController : public ui::ViewController, public ui::CollectionViewDataSource {
public:
    std::string className() const override { return "JieXiViewController"; }

    const std::string& tittleName() const { return m_tittleName; }
    void setTittleName(std::string name) { m_tittleName = std::move(name); }
    const core::Value& TestPPKID() const { return m_TestPPKID; }
    void setTestPPKID(core::Value id) { m_TestPPKID = std::move(id); }
    const std::string& userID() const { return m_userID; }
    bool isError() const { return m_isError; }

    // The report of a paper whose submission is still on its way waits with its first request until
    // the submission has been answered, so it never shows the paper as it stood before.
    void holdFirstRequest() { m_held = true; }
    void releaseFirstRequest();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void xuanTi1(ui::Control& sender);
    void goError();
    void goallJieXi();
    void goBack();

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    const std::vector<std::shared_ptr<DaTIKaModel>>& array() const { return m_array; }
    const std::shared_ptr<ui::CollectionView>& daTiCollectionView() const { return m_daTiCollectionView; }
    const std::shared_ptr<ui::Label>& shuZiLab() const { return m_shuZiLab; }
    const std::shared_ptr<ui::Label>& allLab() const { return m_allLab; }
    const std::shared_ptr<ui::Label>& fenZhong() const { return m_fenZhong; }

private:
    void getRequest();
    void buildHeader();
    void buildGrid();
    void buildButtons();

    std::string m_tittleName;
    core::Value m_TestPPKID;
    std::string m_userID;
    bool m_isError = false;
    bool m_held = false;
    bool m_requestWaiting = false;
    std::vector<std::shared_ptr<DaTIKaModel>> m_array;
    std::shared_ptr<ui::Label> m_shuZiLab;
    std::shared_ptr<ui::Label> m_allLab;
    std::shared_ptr<ui::Label> m_fenZhong;
    std::shared_ptr<ui::CollectionView> m_daTiCollectionView;
};
