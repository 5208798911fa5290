#pragma once

#include "client/QuestionBank/Practice/DaTIKaModel.h"
#include "client/QuestionBank/Practice/TextPaperModel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class JieXiViewController;

// The hand-in of one paper, shared by its taking screen and every answer sheet opened from it: a
// paper handed in is not sent again, and its clock stays stopped.
struct PaperHandIn {
    // Sent, and not lost on the way: on its way or taken by the server.
    bool sent = false;
    // The reports opened while the hand-in is on its way; each reads the paper once it is answered.
    std::vector<std::weak_ptr<JieXiViewController>> waiting;
};

// The answer sheet of a practice set or a test paper: one numbered circle per question of the
// server's answer card, answered or not and marked or not; a number leads back to its question, and
// "提交查看结果" hands the paper in and opens its report.
class AnswerViewController : public ui::ViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate,
                             public ui::AlertViewDelegate {
public:
    std::string className() const override { return "AnswerViewController"; }

    const core::Value& proId() const { return m_proId; }
    void setProId(core::Value id) { m_proId = std::move(id); }
    const std::string& titleName() const { return m_titleName; }
    void setTitleName(std::string name) { m_titleName = std::move(name); }
    const std::string& time() const { return m_time; }
    void setTime(std::string time) { m_time = std::move(time); }
    const std::shared_ptr<TextPaperList>& textPaperArray() const { return m_textPaperArray; }
    void setTextPaperArray(std::shared_ptr<TextPaperList> list) { m_textPaperArray = std::move(list); }
    const std::string& pageStr() const { return m_pageStr; }
    void setPageStr(std::string page) { m_pageStr = std::move(page); }
    const std::shared_ptr<PaperHandIn>& handIn() const { return m_handIn; }
    void setHandIn(std::shared_ptr<PaperHandIn> handIn) { m_handIn = std::move(handIn); }
    const std::vector<std::shared_ptr<DaTIKaModel>>& array() const { return m_array; }
    // Answers still on their way when the sheet opens: the card is read once they have arrived, so it
    // shows them as answered.
    void waitForAnswers(int count) { m_answersAwaited += count; }
    void answerArrived();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void xuanTi(ui::Control& sender);
    void goBack();
    void gotiJiao();
    void getTiJiaoRequest();

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }

private:
    void getRequest();
    void initAlertView();
    // Walks the stack from the bottom; every question screen gets the index and is popped to.
    void returnToQuestion(std::int64_t index);
    bool isMarked(std::size_t index) const;

    core::Value m_proId;
    std::string m_titleName;
    std::string m_time;
    std::shared_ptr<TextPaperList> m_textPaperArray = std::make_shared<TextPaperList>();
    std::string m_pageStr;
    std::string m_userId;
    std::vector<std::shared_ptr<DaTIKaModel>> m_array;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ui::AlertView> m_alert;
    std::shared_ptr<PaperHandIn> m_handIn = std::make_shared<PaperHandIn>();
    int m_answersAwaited = 0;
    bool m_cardWaiting = false;
};
