#pragma once

#include "client/QuestionBank/Review/ReviewTreeScreen.h"

// The favourite-question tree of one project; a node's button opens the analysis of its favourites.
class FavoritesViewController : public ReviewTreeScreen {
public:
    std::string className() const override { return "FavoritesViewController"; }

protected:
    std::string barTitle() const override { return "收藏题目"; }
    void requestRoots(Success success) override;
    void openNode(const TKhomeModer& node) override;
};
