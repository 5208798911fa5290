#pragma once

#include "client/App/TitleBar.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

// The personal centre's hub, titled "设置": the student's avatar, sex and age over a table of the
// nickname, the introduction, the interests and the identity, contact and password screens, and the
// sign-out. Every appearance asks for the profile again and rebuilds the screen from the reply.
class PersonMainController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate {
public:
    PersonMainController() = default;
    std::string className() const override { return "PersonMainController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void connect();
    void createHead();
    void createBackLogin();
    void createTableView();
    // The picture cut to the ellipse inset by `inset` points, its rim stroked red.
    static ui::ImagePtr circleImage(const ui::ImagePtr& image, double inset);

    void changeIMG();
    void backAction();
    void leftbutton();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Signs the student out: login "NO", no project and no student id stored, so nothing sends the
    // last student's id any more. The name and avatar stay but are shown only while login is "YES".
    static void signOut();

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0.01; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

    const std::string& userID() const { return m_userID; }
    const std::string& S_NickName() const { return m_nickName; }
    const std::string& S_Intro() const { return m_intro; }
    const std::string& S_RealName() const { return m_realName; }
    const std::string& S_Head() const { return m_head; }
    const std::string& S_Sex() const { return m_sex; }
    const std::string& S_Age() const { return m_age; }
    const std::string& ProCount() const { return m_proCount; }
    const std::vector<std::string>& fristArray() const { return m_fristArray; }
    const core::Value& secondArray() const { return m_secondArray; }
    const std::shared_ptr<ui::ImageView>& TopImageView() const { return m_topImageView; }
    const std::shared_ptr<ui::Button>& headPortraitBtn() const { return m_headPortraitBtn; }
    const std::shared_ptr<ui::Label>& sexLabel() const { return m_sexLabel; }
    const std::shared_ptr<ui::Label>& ageLabel() const { return m_ageLabel; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::Button>& backLoginButton() const { return m_backLogin; }

    // The header's height: 200/568 of the view less 64/568 of the screen, 9 points less on a screen
    // 480 points high.
    static double headerHeight(double viewHeight);
    // The sign of the sex text: "♂" for "1", "♀" for "0", nothing otherwise.
    static std::string sexSign(const std::string& sex);
    // How many interest chips the count text calls for (0 to 4).
    static int chipsFor(const std::string& proCount);

private:
    void fillProfile(const core::Value& reply);
    void openScreen(const std::shared_ptr<ui::ViewController>& screen);

    TitleBar m_bar;
    std::string m_userID;
    std::string m_nickName;
    std::string m_intro;
    std::string m_realName;
    std::string m_head;
    std::string m_sex;
    std::string m_age;
    std::string m_proCount;
    std::vector<std::string> m_fristArray;
    core::Value m_secondArray;
    std::shared_ptr<ui::ImageView> m_topImageView;
    std::shared_ptr<ui::Button> m_headPortraitBtn;
    std::shared_ptr<ui::Label> m_sexLabel;
    std::shared_ptr<ui::Label> m_ageLabel;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Button> m_backLogin;
};
