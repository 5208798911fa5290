#pragma once

#include "client/QuestionBank/Review/ReviewTreeScreen.h"

// The favourite-question tree of one project; a node's button opens the analysis of its favourites.
class FavoritesViewController : public ReviewTreeScreen {
public:
    std::string className() const override { return "FavoritesViewController"; }

protected:
    std::string barTitle() const override { return "收藏题目"; }
    void requestRoots(Reply reply) override;
    void requestChildren(const TKhomeModer& node, Reply reply) override;
    const char* emptyMessage() const override { return "该科目下尚无收藏题目"; }
    const char* rowIcon() const override { return "see_icon@2x.png"; }
    void openNode(DownloadBtn& button) override;
};
