#pragma once

#include "client/App/BarScreen.h"
#include "client/Video/DWDownloadItems.h"
#include "client/Video/MyClassModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {
class Control;
}

// The chapters of one course as sections and their lessons as rows, each with the icon of its download
// state. A row plays its lesson, from its downloaded file or online; the icon area plays the file or
// hands the lesson to the offline screen. The chapters and the download lists are read afresh every
// time the screen shows. A lesson belongs to a download record when the record's title is the lesson's
// title with "&nbsp;" as spaces, as the record was made.
class SectionViewController : public BarScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // An id of the reply, and whether the list was the screen shown when the reply came: a reply that
    // came once the student had left the list does its work without moving screens. Known once per
    // reply, since the screens its first entries open cover the list.
    using VideoIdBlock = std::function<void(const std::string& videoId, bool onScreen)>;

    SectionViewController() : BarScreen("", 17) {}
    std::string className() const override { return "SectionViewController"; }

    const std::string& myId() const { return m_myId; }
    void setMyId(std::string id) { m_myId = std::move(id); }
    const std::string& userId() const { return m_userId; }
    void setUserId(std::string id) { m_userId = std::move(id); }
    const std::string& BigStr() const { return m_BigStr; }
    void setBigStr(std::string text) { m_BigStr = std::move(text); }
    const std::string& titlestr() const { return m_titlestr; }
    void setTitlestr(std::string text) { m_titlestr = std::move(text); }

    const std::vector<std::shared_ptr<MyClassModel>>& sectionsArray() const { return m_sectionsArray; }
    bool downOrPlay() const { return m_downOrPlay; }
    bool dropDownClosed() const { return m_dropDownClosed; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void editBtnClick();
    void littleBtn();
    void littleBtn222();
    void xiazaiBtnClick(ui::Control& sender);
    void getXiazaiBtnClick(ui::IndexPath indexPath);
    // Asks for a lesson's video id and hands on the id of each entry of the reply, in order; while that
    // lesson's video id is being asked for (for its row or its icon area), it asks again for nothing
    // and hands on nothing. Other lessons are asked for meanwhile.
    void getVidWithC_ID(const std::string& C_ID, const std::string& courseID, const std::string& lessionID,
                        const std::string& userID, VideoIdBlock completion);

    int numberOfSectionsInTableView(ui::TableView&) override {
        return static_cast<int>(m_sectionsArray.size());
    }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void loadChapters();
    // The finished record of a lesson (the first in list order), and downOrPlay set by it.
    std::shared_ptr<DWDownloadItem> lookUp(const rowModel& lesson);
    std::shared_ptr<rowModel> lessonAt(const ui::IndexPath& indexPath) const;
    void play(const rowModel& lesson, const std::string& videoPath);

    std::string m_myId;
    std::string m_userId;
    std::string m_BigStr;
    std::string m_titlestr;
    std::vector<std::shared_ptr<MyClassModel>> m_sectionsArray;
    std::shared_ptr<DWDownloadItems::ItemArray> m_downLoadFinishArray;
    std::shared_ptr<DWDownloadItems::ItemArray> m_downLoadingArray;
    bool m_downOrPlay = false;
    std::string m_videoId;
    // The lessons (chapter and lesson id) whose video id is being asked for: touches of their rows and
    // icon areas meanwhile ask for nothing more.
    std::set<std::string> m_askingVideo;
    bool m_dropDownClosed = true;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::ImageView> m_dropDown;
};
