#pragma once

#include "client/QuestionBank/Practice/PracticeBar.h"
#include "client/QuestionBank/Review/AnalysisVariant.h"
#include "client/QuestionBank/Review/JieXiModel.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The screen on which a student reads analysed questions one full-screen page at a time and swipes
// from question to question. The four analysis screens are this one pager; their differences are the
// data of an AnalysisVariant and the request each one sends.
class AnalysisPager : public ui::ViewController,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegate,
                      public ui::WebViewDelegate {
public:
    explicit AnalysisPager(const AnalysisVariant& variant) : m_variant(variant) {}

    const AnalysisVariant& variant() const { return m_variant; }
    const core::Value& TestPPKID() const { return m_TestPPKID; }
    void setTestPPKID(core::Value id) { m_TestPPKID = std::move(id); }
    const std::string& labName() const { return m_labName; }
    void setLabName(std::string name) { m_labName = std::move(name); }
    const std::string& userID() const { return m_userID; }
    // The number of the page in view, from 1; 0 before the first scroll event.
    std::int64_t currentPage() const { return m_currentPage; }
    const std::string& QuestPKID() const { return m_QuestPKID; }
    const std::vector<JieXiModelPtr>& textPaperArray() const { return m_textPaperArray; }

    const std::shared_ptr<ui::CollectionView>& pageCollection() const { return m_pageCollection; }
    const std::shared_ptr<ui::View>& pageTittleView() const { return m_pageTittleView; }
    const std::shared_ptr<ui::Label>& leftLab() const { return m_leftLab; }
    const std::shared_ptr<ui::Label>& rightLab() const { return m_rightLab; }
    const std::shared_ptr<ui::Label>& rightLab2() const { return m_rightLab2; }
    const std::shared_ptr<ui::Button>& leftBtn() const { return m_leftBtn; }
    const std::shared_ptr<ui::ImageView>& leftBtnImage() const { return m_leftBtnImage; }
    const std::shared_ptr<ui::Button>& answerSheetButton() const { return m_sheetBtn; }

    // The style sheet put in front of every HTML fragment of a page.
    std::string reSizeImageWithHTML(const std::string& html) const;
    std::shared_ptr<ui::WebViewDelegate> webDelegate() { return sharedAs<ui::WebViewDelegate>(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void goToMarkPage();
    void goToAnswerPage();
    void goBack();

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

protected:
    using Reply = std::function<void(const core::Value& reply)>;
    // Sends the screen's list request with the progress indicator.
    virtual void getRequest(Reply reply) = 0;
    // AllJieXi may open at a chosen question.
    void setStartPage(std::int64_t index) { m_currentPage = index; }

    core::Value m_keyType;

private:
    void fileManager();
    void takeRecords(const core::Value& reply);
    void build();
    void initNav();
    void createTittleView();
    void createPageCollection();
    // The record shown on the current page, if there is one.
    JieXiModelPtr recordInView() const;
    void showFavourite(bool favourite);
    void removeBar();

    const AnalysisVariant& m_variant;
    core::Value m_TestPPKID;
    std::string m_labName;
    std::string m_userID;
    std::int64_t m_currentPage = 0;
    std::string m_QuestPKID;
    std::vector<JieXiModelPtr> m_textPaperArray;

    PracticeBar m_bar;
    std::shared_ptr<ui::Button> m_leftBtn;
    std::shared_ptr<ui::ImageView> m_leftBtnImage;
    std::shared_ptr<ui::Button> m_sheetBtn;
    std::shared_ptr<ui::View> m_pageTittleView;
    std::shared_ptr<ui::Label> m_leftLab;
    std::shared_ptr<ui::Label> m_rightLab;
    std::shared_ptr<ui::Label> m_rightLab2;
    std::shared_ptr<ui::CollectionView> m_pageCollection;
};
