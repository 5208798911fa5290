#pragma once

#include "client/QuestionBank/Review/ReviewTreeScreen.h"

// The wrong-question tree of one project. With the text "错题练习" a node's button starts a practice
// on the node's wrong questions; with any other text it opens their analysis.
class ErrorBrowseViewController : public ReviewTreeScreen {
public:
    std::string className() const override { return "ErrorBrowseViewController"; }
    const std::string& textStr() const { return m_textStr; }
    void setTextStr(std::string text) { m_textStr = std::move(text); }

protected:
    std::string barTitle() const override { return m_textStr; }
    void requestRoots(Reply reply) override;
    void requestChildren(const TKhomeModer& node, Reply reply) override;
    const char* emptyMessage() const override { return "该科目下尚无错误题目"; }
    const char* rowIcon() const override;
    void openNode(DownloadBtn& button) override;

private:
    bool practises() const { return m_textStr == "错题练习"; }

    std::string m_textStr;
};
