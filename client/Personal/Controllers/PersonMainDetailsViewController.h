#pragma once

#include "client/App/TitleBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <string>

// Edits the nickname ("昵称") or the self-introduction ("个人介绍"), by labName. Chinese characters
// weigh more than Latin ones in both limits; "保存" sends the text and returns to the hub.
class PersonMainDetailsViewController : public ui::ViewController,
                                        public ui::TextFieldDelegate,
                                        public ui::TextViewDelegate {
public:
    static constexpr int kIntroLimit = 100;

    PersonMainDetailsViewController() = default;
    std::string className() const override { return "PersonMainDetailsViewController"; }

    const std::string& labName() const { return m_labName; }
    void setLabName(std::string name) { m_labName = std::move(name); }
    const std::string& nickStr() const { return m_nickStr; }
    void setNickStr(std::string text) { m_nickStr = std::move(text); }
    const std::string& introStr() const { return m_introStr; }
    void setIntroStr(std::string text) { m_introStr = std::move(text); }
    const std::string& userID() const { return m_userID; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initNav();
    void createView();
    void leftbutton();
    void rightbutton();
    void connickName();
    void conintroduce();

    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;
    void textFieldDidChange();
    bool textViewShouldChangeText(ui::TextView& view, ui::TextRange range,
                                  const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;

    // UTF-16 units of the text in U+4E00 to U+9FFF.
    static int IsChinese(const std::string& text);
    // The introduction's weight: UTF-16 length plus one for each unit of the wide ranges (Chinese
    // characters, CJK and full-width punctuation).
    static int lenghtWithString(const std::string& text);
    // The text cut to at most `units` UTF-16 units, never inside a character.
    static std::string prefixOfUnits(const std::string& text, std::size_t units);

    const std::shared_ptr<ui::TextField>& nickText() const { return m_nickText; }
    const std::shared_ptr<ui::TextView>& introduce() const { return m_introduce; }
    const std::shared_ptr<ui::Label>& counter() const { return m_counter; }

private:
    // The keyboard composes text before committing it.
    static bool composingKeyboard();
    void clearBuilt();

    std::string m_labName;
    std::string m_nickStr;
    std::string m_introStr;
    std::string m_userID;
    TitleBar m_bar;
    std::shared_ptr<ui::Button> m_save;
    std::shared_ptr<ui::View> m_strip;
    std::shared_ptr<ui::Label> m_hint;
    std::shared_ptr<ui::TextField> m_nickText;
    std::shared_ptr<ui::View> m_box;
    std::shared_ptr<ui::TextView> m_introduce;
    std::shared_ptr<ui::Label> m_counter;
    ui::TextRange m_selection;
    std::size_t m_inputLocation = 0;
    std::size_t m_inputLength = 0;
};
