/*
 * Builds the screen for a single contact field and hands its editing to
 * PersonContactChangeViewController. The surface is rebuilt on each appearance from the name, text
 * and address flag, so these have to be set before the screen is pushed. A tap on the button
 * reaches changeTheInfo, which reads the button's title back to decide what kind of change to
 * open, so that title is data as well as a label.
 */
#include "client/Personal/Controllers/PersonContactDetailViewController.h"

#include "client/App/ScreenFrames.h"
#include "client/App/TitleBar.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/PersonContactChangeViewController.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void PersonContactDetailViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    if (m_content) m_content->removeFromSuperview();
    const double width = ui::Screen::width();
    // One surface for bar and content, so that a new appearance replaces them.
    m_content = std::make_shared<ui::View>(ui::Rect(0, 0, width, ui::Screen::height()));
    m_content->setBackgroundColor(ui::Color::rgb(240, 240, 245));
    view()->addSubview(m_content);
    TitleBar::build(*m_content, m_detailName,
                    weakStep(*this, &PersonContactDetailViewController::leftbutton));

    // The address gets a strip of 100 for several lines, other fields one of 40. The button's top
    // further down follows from it, 74 + 100 + 20 = 194 or 74 + 40 + 20 = 134, so these numbers
    // have to change together.
    const double stripHeight = ui::scaleHeight(m_isAddress ? 100 : 40);
    auto strip = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(74), width, stripHeight));
    strip->setBackgroundColor(ui::Color::white());
    auto caption = std::make_shared<ui::Label>(ui::Rect(10, ui::scaleHeight(5), 50, ui::scaleHeight(30)));
    caption->setText(m_detailName);
    caption->setFont(m_isAddress ? ui::Font::boldSystem(16) : ui::Font::system(15));
    strip->addSubview(caption);
    if (m_isAddress) {
        m_addressText = std::make_shared<ui::TextView>(ui::Rect(
            ui::scaleHeight(40), ui::scaleHeight(5), width - ui::scaleHeight(50), ui::scaleHeight(90)));
        // The text is edited on the change screen; here it is only displayed.
        m_addressText->setEditable(false);
        m_addressText->setText(m_detailText);
        m_addressText->setFont(ui::Font::system(15));
        m_addressText->setTextColor(ui::Color::rgb(153, 153, 153));
        strip->addSubview(m_addressText);
    } else {
        auto value = std::make_shared<ui::Label>(ui::Rect(ui::scaleHeight(40), ui::scaleHeight(5),
                                                          width - ui::scaleHeight(50), ui::scaleHeight(30)));
        value->setText(m_detailText);
        value->setTextAlignment(ui::TextAlignment::Right);
        value->setFont(ui::Font::system(13));
        value->setTextColor(ui::Color::rgb(53, 53, 53));
        strip->addSubview(value);
    }
    m_content->addSubview(strip);

    auto change = std::make_shared<ui::Button>(
        ui::Rect(15, ui::scaleHeight(m_isAddress ? 194 : 134), width - 30, ui::scaleHeight(35)));
    // changeTheInfo compares this exact text with its table, so the prefix here and the titles
    // there must stay the same.
    change->setTitle("更换" + m_detailName);
    change->setFont(ui::Font::boldSystem(15));
    change->setTitleColor(ui::Color::white());
    change->setBackgroundColor(ui::Color::rgb(60, 214, 221));
    change->setCornerRadius(2);
    onTap(*change, this, weakAction(*this, &PersonContactDetailViewController::changeTheInfo));
    m_content->addSubview(change);
}

void PersonContactDetailViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void PersonContactDetailViewController::leftbutton() {
    PersonalBar::leave(*this);
}

// Looks the tapped button's title up among five known ones: the name QQ gives the title 更换QQ and
// so type 2, the value of kQQ. A title found nowhere leaves the new controller at its defaults,
// type kPhone with an empty name.
void PersonContactDetailViewController::changeTheInfo(ui::Control& sender) {
    const auto* button = dynamic_cast<ui::Button*>(&sender);
    const std::string title = button ? button->currentTitle() : std::string();
    struct Kind {
        const char* title;
        int type;
        const char* name;
    };
    // The type numbers repeat the order of PersonContactChangeViewController::Kind, so a value
    // inserted there shifts them.
    static const Kind kKinds[] = {{"更换手机号", 0, "手机号"},
                                  {"更换邮箱", 1, "邮箱"},
                                  {"更换QQ", 2, "QQ"},
                                  {"更换地址", 3, "地址"},
                                  {"更换邮编", 4, "邮编"}};
    auto change = std::make_shared<PersonContactChangeViewController>();
    for (const Kind& kind : kKinds)
        if (title == kind.title) {
            change->setChangeType(kind.type);
            change->setChangeName(kind.name);
            if (kind.type == 3) change->setAddressName(m_detailText);
            break;
        }
    core::log(title);
    if (auto nav = navigationController()) nav->pushViewController(change, true);
}
