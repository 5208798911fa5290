#pragma once

#include "client/App/FenLeiModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The root screen of the "我的" tab: a header that follows the sign-in state (a sign-in button, or the
// student's avatar, name and settings button) and a grid of six features the server switches.
class UserInfoViewController : public ui::ViewController {
public:
    static constexpr int kFeatureCount = 6;

    UserInfoViewController() = default;
    ~UserInfoViewController() override;
    std::string className() const override { return "UserInfoViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getLoginState();
    void getRequest();
    void removeFromLogin();
    void initLoginNone();
    void initLoginView();
    void initBtnView();
    // The action of every grid button; the button's tag is its position.
    void userFucntion(ui::Control& sender);
    void getUserInfo(ui::Control& sender);
    void getUserInfoView();
    void setButton(ui::Control& sender);
    void setButtonClick();

    const std::vector<std::shared_ptr<FenLeiModel>>& allArray() const { return m_allArray; }
    bool isLogined() const { return m_isLogined; }
    const std::string& userId() const { return m_userId; }

    std::shared_ptr<ui::ImageView> TopImageView() const { return m_topImageView; }
    std::shared_ptr<ui::Button> headPortraitBtn() const { return m_headPortraitBtn; }
    std::shared_ptr<ui::Button> logInBtn() const { return m_logInBtn; }
    std::shared_ptr<ui::Label> nameLB() const { return m_nameLB; }
    std::shared_ptr<ui::Button> setBtn() const { return m_setBtn; }
    std::shared_ptr<ui::View> buttonView() const { return m_buttonView; }

    // The images, labels and server names of the six grid positions.
    static const char* featureImage(int position);
    static const char* featureLabel(int position);
    // The ButtonName a position expects; nothing for the two features that never open.
    static const char* expectedButtonName(int position);

private:
    // Rebuilds the header of the sign-in state last read and the grid of the switches last received.
    void showBuilt();
    void signInStored();
    void presentSignIn();
    void showNotDeveloped();
    std::shared_ptr<ui::ViewController> featureScreen(int position);

    std::vector<std::shared_ptr<FenLeiModel>> m_allArray;
    bool m_isLogined = false;
    std::string m_userId;

    std::shared_ptr<ui::ImageView> m_topImageView;
    std::shared_ptr<ui::Button> m_headPortraitBtn;
    std::shared_ptr<ui::Button> m_logInBtn;
    std::shared_ptr<ui::Label> m_nameLB;
    std::shared_ptr<ui::Button> m_setBtn;
    std::shared_ptr<ui::View> m_buttonView;
};
