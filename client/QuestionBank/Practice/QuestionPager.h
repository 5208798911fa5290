#pragma once

#include "client/QuestionBank/Practice/CustomDatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/TextPaperModel.h"
#include "platform/core/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PaperHandIn;

// The question-taking pager that the practice screen and the test-paper screen share: one question per
// page, answers sent the moment they are given (single choice on the tap, multiple choice on the
// forward swipe), marks, the clock with its rest alert, the leave alert and the hand-off to the answer
// sheet. The two screens differ in their request, their page layout and their clock.
class QuestionPager : public ui::ViewController,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegate,
                      public CustomDatiCollectionViewCellDelegate,
                      public ui::AlertViewDelegate,
                      public ui::WebViewDelegate {
public:
    QuestionPager();
    ~QuestionPager() override;

    const std::string& tittleName() const { return m_tittleName; }
    void setTittleName(std::string name) { m_tittleName = std::move(name); }
    std::int64_t answerIndex() const { return m_answerIndex; }
    void setAnswerIndex(std::int64_t index) { m_answerIndex = index; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The bar's buttons.
    void markPage();
    void goToAnswerPage();
    void timeBtnClick();
    void goBack();

    // Pager data source and delegate.
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity,
                                   ui::Point& targetContentOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // Letter taps of the pages.
    void buttonActionreturnWithSection(std::int64_t section, std::int64_t row, std::int64_t number) override;
    void mulButtonActionreturnWithSection(std::int64_t section, std::int64_t row,
                                          std::int64_t number) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void webViewDidFinishLoad(ui::WebView&) override {}

    // Wraps a stem or option text for its web view.
    static std::string reSizeImageWithHTML(const std::string& html);
    // The clock text of the count-up clock: minutes modulo 60 and seconds, two digits each.
    static std::string countUpText(std::int64_t seconds);

    // What tests and the shell read.
    const std::shared_ptr<TextPaperList>& textPaperArray() const { return m_textPaperArray; }
    int currentPage() const { return m_currentPage; }
    int hzpageIndex() const { return m_hzpageIndex; }
    const std::string& tureTime() const { return m_tureTime; }
    const std::shared_ptr<ui::CollectionView>& pageCollection() const { return m_pageCollection; }
    const std::shared_ptr<ui::Label>& timeLab() const { return m_timeLab; }
    const std::shared_ptr<ui::Label>& rightCountLab() const { return m_rightCountLab; }
    const std::shared_ptr<ui::Label>& rightPageLab() const { return m_rightPageLab; }
    const std::shared_ptr<ui::ImageView>& markIcon() const { return m_markIcon; }
    const std::shared_ptr<ui::Button>& markButton() const { return m_markButton; }
    const std::shared_ptr<ui::Button>& sheetButton() const { return m_sheetButton; }
    const std::shared_ptr<ui::Button>& timeBtn() const { return m_timeBtn; }
    const std::shared_ptr<ui::Button>& backButton() const { return m_backButton; }
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }
    // The letters ticked on a multiple-choice question, in tick order.
    std::vector<std::string> mulAnswer(std::size_t question) const;
    // Handed in (or on its way): the questions are read only, letters change nothing and send nothing.
    bool handedIn() const;

protected:
    // Shows a paper handed in before (no new attempt of it was made): read only, as after a hand-in.
    void showAsHandedIn();
    // Sends the request for the questions (view load).
    virtual void sendQuestionRequest() = 0;
    // Reuse identifiers of single- and multiple-choice pages.
    virtual std::string radioIdentifier() const = 0;
    virtual std::string mulIdentifier() const = 0;
    // The paper id the answer sheet gets; nothing keeps the sheet closed.
    virtual std::optional<core::Value> paperIdForSheet() const = 0;
    // One tick of the clock.
    virtual void timerFireMethod();
    // The type label of a page.
    virtual std::string typeText(bool multiple) const { return multiple ? "(多选题)" : "单选题"; }
    // Lays out the separator, the option views and the letter buttons of a page; answers the bottom
    // of the last option view. The two screens differ only in where the separator and each option go.
    // stemTextHeight is the height the stem was given for its text, before its frame grew to hold its
    // whole page.
    double layoutOptions(CustomDatiCollectionViewCell& cell, const TextPaperModel& question, bool multiple,
                         double stemBottom, double stemTextHeight);
    struct OptionRun {
        CustomDatiCollectionViewCell& cell;
        const TextPaperModel& question;
        bool multiple;
        double stemBottom;
        // What the placement carries from one option to the next.
        double carry = 0;
    };
    struct OptionPlace {
        ui::Rect web;
        ui::Rect button;
    };
    virtual void placeSeparator(CustomDatiCollectionViewCell& cell, bool multiple, double stemBottom,
                                double stemTextHeight);
    virtual OptionPlace placeOption(OptionRun& run, int index, const std::string& text);
    void styleLetterButtons(CustomDatiCollectionViewCell& cell, const TextPaperModel& question,
                            std::size_t row, bool multiple);
    // Draws what the page shows beyond the option state rows (a saved answer).
    virtual void drawSavedAnswer(CustomDatiCollectionViewCell&, TextPaperModel&, std::size_t, bool) {}
    // A single-choice answer is about to go out for the question.
    virtual void willSendSingleAnswer(TextPaperModel&, const std::string& letter) {}
    // Whether a forward swipe or a last-page drag sends a multiple-choice question whose ticks were
    // never touched on this screen.
    virtual bool sendsUntouchedQuestions() const { return true; }
    // The tab bar comes back when the screen is about to go (true) or once it has gone (false), and
    // then only when a tab's root is shown again.
    virtual bool restoresTabBarEarly() const { return true; }
    // The leave alert's "确定".
    virtual void leave();

    // Builds the models and option state rows of a reply, then the title strip and the pager.
    void loadQuestions(const core::Value& reply);
    void buildTitleBar();
    void buildTitleStripAndPager();
    void startClock();
    void pauseClock();
    void stopClockForGood();
    void setTimeText(const std::string& text);
    void setTureTime(std::string text) { m_tureTime = std::move(text); }
    // Sends one answer of a question, as it stands now; answered runs when the reply or failure came.
    void sendAnswer(std::size_t question, const std::string& letters, std::function<void()> answered = {});
    // Sends the multiple-choice questions whose ticks changed since they were last sent; answered runs
    // once per send. Answers how many were sent.
    int sendChangedAnswers(const std::function<void()>& answered = {});
    std::string joinedMulAnswer(std::size_t question) const;
    void updateMarkIcon();
    TextPaperModel* questionAt(std::int64_t index) const;
    std::size_t questionCount() const { return m_textPaperArray->size(); }
    // The ticks of a multiple-choice question as the letters given (seeding a saved answer).
    void seedMulAnswer(std::size_t question, const std::vector<int>& numbers);
    void setSingleChoice(std::size_t question, int number);

    std::string m_userID;
    std::shared_ptr<TextPaperList> m_textPaperArray = std::make_shared<TextPaperList>();
    std::vector<std::vector<std::string>> m_datiBtnArray;
    std::vector<std::vector<std::string>> m_btnTitleArray;
    std::vector<std::vector<std::string>> m_mulDatiBtnArray;
    std::vector<std::vector<std::string>> m_mulBtnTitleArray;
    std::vector<std::vector<std::string>> m_mulAnswer;
    // Per question: ticked on this screen at all, and ticked since its answer was last sent.
    std::vector<bool> m_touched;
    std::vector<bool> m_changed;
    // The answers sent and not yet answered, each with what runs when its reply or failure comes, so
    // the sheet can wait for them before it reads the card the server makes of them.
    std::vector<std::shared_ptr<std::vector<std::function<void()>>>> m_answersInFlight;

private:
    std::string m_tittleName;
    std::int64_t m_answerIndex = 0;
    int m_currentPage = 0;
    int m_hzpageIndex = 0;
    int m_Page = 0;
    float m_startContentOffsetX = 0;
    float m_willEndContentOffsetX = 0;
    float m_endContentOffsetX = 0;
    std::int64_t m_textTime = 0;
    std::shared_ptr<core::Timer> m_timer;
    std::string m_tureTime;
    // Shared with the answer sheets this screen opens.
    std::shared_ptr<PaperHandIn> m_handIn;

    std::shared_ptr<ui::Button> m_markButton;
    std::shared_ptr<ui::ImageView> m_markIcon;
    std::shared_ptr<ui::Button> m_sheetButton;
    std::shared_ptr<ui::Label> m_timeLab;
    std::shared_ptr<ui::Button> m_timeBtn;
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::View> m_pageTittleView;
    std::shared_ptr<ui::Label> m_leftLab;
    std::shared_ptr<ui::Label> m_rightCountLab;
    std::shared_ptr<ui::Label> m_rightPageLab;
    std::shared_ptr<ui::CollectionView> m_pageCollection;
    std::shared_ptr<ui::AlertView> m_timeAlert;
    std::shared_ptr<ui::AlertView> m_backAlert;
};
