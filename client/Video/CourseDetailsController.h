/*
 * Declares a screen that is also the data source and delegate of its own grid. The setters just
 * store text, and viewDidLoad reads it to build the labels and the request, so they have to be
 * called before the view loads; a later call leaves the labels as they are.
 */
#pragma once

#include "client/App/BarScreen.h"
#include "client/Video/MyClassModel.h"
#include "client/Video/ProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

// One class the student bought: how the student compares with the class, the progress as a pie, the
// last lesson, and the class's courses as picture tiles. A tile opens the course's chapters. The
// courses are asked for once, when the view loads.
class CourseDetailsController : public BarScreen,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "KCellIdentifier";
    // The tile pictures, repeating every six courses.
    static const std::vector<std::string>& tilePictures();

    // The bar title starts empty because the class name is not known yet; viewDidLoad sets it from
    // m_titlestr.
    CourseDetailsController() : BarScreen("", 17) {}
    std::string className() const override { return "CourseDetailsController"; }

    const std::string& titlestr() const { return m_titlestr; }
    void setTitlestr(std::string text) { m_titlestr = std::move(text); }
    const std::string& RsPercent() const { return m_RsPercent; }
    void setRsPercent(std::string text) { m_RsPercent = std::move(text); }
    const std::string& myId() const { return m_myId; }
    void setMyId(std::string id) { m_myId = std::move(id); }
    const std::string& userId() const { return m_userId; }
    void setUserId(std::string id) { m_userId = std::move(id); }
    const std::string& str2() const { return m_str2; }
    void setStr2(std::string text) { m_str2 = std::move(text); }
    const std::string& floatStr() const { return m_floatStr; }
    void setFloatStr(std::string text) { m_floatStr = std::move(text); }

    const std::vector<std::shared_ptr<MyClassModel>>& courses() const { return m_courses; }
    // Null until viewDidLoad has built the header.
    const std::shared_ptr<ProgressView>& pie() const { return m_pie; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }

    void viewDidLoad() override;

    // Zero until the reply has arrived; the reload after it makes the grid ask again.
    int numberOfItemsInSection(ui::CollectionView&, int) override {
        return static_cast<int>(m_courses.size());
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

private:
    void loadCourses();
    void buildHeader();
    void buildGrid();

    std::string m_titlestr;
    std::string m_RsPercent;
    // Sent as the class id when the courses are requested.
    std::string m_myId;
    // Not shown or sent here, just handed on to the chapter screen.
    std::string m_userId;
    std::string m_str2;
    // Read as a whole number of percent and divided by 100 for the pie.
    std::string m_floatStr;
    // Shared by the reply, which appends, and the grid callbacks, which index it by item.
    std::vector<std::shared_ptr<MyClassModel>> m_courses;
    std::shared_ptr<ProgressView> m_pie;
    std::shared_ptr<ui::CollectionView> m_collectionView;
};
