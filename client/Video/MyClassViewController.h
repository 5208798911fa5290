#pragma once

#include "client/App/BarScreen.h"
#include "client/Video/MyClassModel.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Control;
}

// The classes the student bought, one row each with its picture, progress and last lesson. A row
// opens the class's courses; its button starts a class not yet begun the same way, or plays the last
// lesson of one begun. The list is asked for again every time the screen shows.
class MyClassViewController : public BarScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    MyClassViewController() : BarScreen("我的课程", 17) {}
    std::string className() const override { return "MyClassViewController"; }

    // The student id whose classes are listed.
    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }
    const std::vector<std::shared_ptr<MyClassModel>>& classList() const { return m_classList; }
    const std::string& videoId() const { return m_videoId; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void goBack() override;

    void goLearn(ui::Control& sender);
    void getGoLearn(int row);
    void getGotooLearn(int row);

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_classList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void loadClasses();
    void openCourses(const MyClassModel& model);

    std::string m_userId;
    std::string m_C_ID;
    std::string m_LCourseID;
    std::string m_LastLessoinID;
    std::string m_videoId;
    // The last lesson's video id is being asked for: 继续学习 meanwhile asks for no other.
    bool m_askingVideo = false;
    std::vector<std::shared_ptr<MyClassModel>> m_classList;
    std::shared_ptr<ui::TableView> m_tableView;
};
