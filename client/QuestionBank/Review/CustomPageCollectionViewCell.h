#pragma once

#include "client/QuestionBank/Review/AnalysisVariant.h"
#include "client/QuestionBank/Review/JieXiModel.h"
#include "client/Video/DownloadBtn.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

class AnalysisPager;

// One page of an analysis screen: a vertically scrolling sheet with the stem, the lettered options
// with the student's and the right answer marked, the answer line, the first analysis, the knowledge
// point, the tag and the difficulty. Its views are made once; every fill places and fills all of them
// for one record, so nothing of a record shown before stays on a reused page.
class CustomPageCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "jiexiPageCell";
    static constexpr int kOptionRows = 6;
    static constexpr int kFirstButtonTag = 135;
    static constexpr int kFirstOptionViewTag = 145;

    CustomPageCollectionViewCell();
    std::string className() const override { return "CustomPageCollectionViewCell"; }

    // Shows the record as the variant draws it; the pager wraps the HTML and hears of the web views.
    void fill(const JieXiModel& record, const AnalysisVariant& variant, AnalysisPager& pager);

    const std::shared_ptr<ui::ScrollView>& pageScroll() const { return m_pageScroll; }
    const std::shared_ptr<ui::WebView>& questionweb() const { return m_questionweb; }
    const std::shared_ptr<ui::ImageView>& line0() const { return m_line0; }
    const std::shared_ptr<ui::ImageView>& line() const { return m_line; }
    const std::shared_ptr<ui::ImageView>& line2() const { return m_line2; }
    const std::shared_ptr<ui::Label>& rightLab() const { return m_rightLab; }
    const std::shared_ptr<ui::Label>& rightLab1() const { return m_rightLab1; }
    const std::shared_ptr<ui::Label>& rightLab2() const { return m_rightLab2; }
    const std::shared_ptr<ui::Label>& rightLab3() const { return m_rightLab3; }
    const std::shared_ptr<ui::Label>& rightLab4() const { return m_rightLab4; }
    const std::shared_ptr<ui::Label>& jiexiLab() const { return m_jiexiLab; }
    const std::shared_ptr<ui::WebView>& jiexiLab2() const { return m_jiexiLab2; }
    const std::shared_ptr<ui::Label>& jiexiLab3() const { return m_jiexiLab3; }
    const std::shared_ptr<ui::Label>& biaoqian() const { return m_biaoqian; }
    const std::shared_ptr<ui::Label>& biaoqian2() const { return m_biaoqian2; }
    const std::shared_ptr<ui::Label>& laiyuan() const { return m_laiyuan; }
    const std::shared_ptr<ui::Label>& laiyuan2() const { return m_laiyuan2; }
    const std::shared_ptr<ui::Label>& nanDu() const { return m_nanDu; }
    const std::shared_ptr<ui::ImageView>& nanDuImg() const { return m_nanDuImg; }
    // The letter button and option view of row i (0 to 5).
    std::shared_ptr<DownloadBtn> optionButton(int row) const;
    std::shared_ptr<ui::WebView> optionView(int row) const;
    // The button and view of the row laid out last.
    const std::shared_ptr<DownloadBtn>& radioBtn() const { return m_radioBtn; }
    const std::shared_ptr<ui::WebView>& radioweb() const { return m_radioweb; }

private:
    // Lays out the option rows under a stem ending at stemBottom; returns the bottom of the last row.
    double layOptions(const JieXiModel& record, const AnalysisVariant& variant, AnalysisPager& pager,
                      double stemBottom);
    void showBelowOptions(bool shown);

    std::shared_ptr<ui::ScrollView> m_pageScroll;
    std::shared_ptr<ui::ImageView> m_line0;
    std::shared_ptr<ui::ImageView> m_line;
    std::shared_ptr<ui::WebView> m_questionweb;
    std::shared_ptr<ui::ImageView> m_line2;
    std::shared_ptr<ui::Label> m_rightLab;
    std::shared_ptr<ui::Label> m_rightLab1;
    std::shared_ptr<ui::Label> m_rightLab2;
    std::shared_ptr<ui::Label> m_rightLab3;
    std::shared_ptr<ui::Label> m_rightLab4;
    std::shared_ptr<ui::Label> m_jiexiLab;
    std::shared_ptr<ui::WebView> m_jiexiLab2;
    std::shared_ptr<ui::Label> m_jiexiLab3;
    std::shared_ptr<ui::Label> m_biaoqian;
    std::shared_ptr<ui::Label> m_biaoqian2;
    std::shared_ptr<ui::Label> m_laiyuan;
    std::shared_ptr<ui::Label> m_laiyuan2;
    std::shared_ptr<ui::Label> m_nanDu;
    std::shared_ptr<ui::ImageView> m_nanDuImg;
    std::shared_ptr<DownloadBtn> m_radioBtn;
    std::shared_ptr<ui::WebView> m_radioweb;
};
