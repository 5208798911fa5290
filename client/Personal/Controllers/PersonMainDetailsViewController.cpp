/*
 * Runs one editor in two modes chosen by the label text: a single-line nickname field, or a text
 * box for the introduction with a counter of what is left. Each appearance removes the old views
 * and builds new ones from the strings the caller has set. Limits work in two stages: one callback
 * accepts or refuses an edit before it happens, another corrects the text afterwards, which
 * matters for keyboards that compose. Saving sends the text by the request for the mode, and a
 * reply closes the screen. All positions and lengths are in UTF-16 units, while the strings
 * themselves are UTF-8.
 */
#include "client/Personal/Controllers/PersonMainDetailsViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace {

constexpr const char* kNickname = "昵称";
constexpr const char* kIntroduction = "个人介绍";
// The first two limits are plain UTF-16 lengths. The mixed one is compared with the length plus
// the number of Chinese characters, so each of those uses up two of the 16.
constexpr std::size_t kNickAllChinese = 8;
constexpr std::size_t kNickLatin = 15;
constexpr std::size_t kNickMixed = 16;
// A nickname without Chinese that reaches this length is cut to it after a change.
constexpr std::size_t kNickLatinCut = 16;

// A character from U+10000 up, such as an emoji, takes a surrogate pair in UTF-16 and therefore
// counts as two.
int units(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

// Used for the introduction only. The nickname rules count with IsChinese, whose range runs on to
// U+9FFF and has no punctuation, so the two counts can differ for the same text.
bool isWide(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0x3000 && c <= 0x301E) || (c >= 0xFE10 && c <= 0xFE19) ||
           (c >= 0xFE30 && c <= 0xFE44) || (c >= 0xFE50 && c <= 0xFE6B) || (c >= 0xFF01 && c <= 0xFFEE);
}

std::size_t length16(const std::string& text) {
    return ui::utf16Length(text);
}

// The text with the UTF-16 range replaced; positions inside a character are moved to its start.
std::string replaced(const std::string& text, ui::TextRange range, const std::string& replacement) {
    // Turns UTF-16 positions into byte offsets by measuring prefixes. For "a中b" with range {1, 1}
    // and "x", head is "a" and upTo is "a中", 4 bytes; the rest is "b" and the result "axb".
    std::string head = PersonMainDetailsViewController::prefixOfUnits(text, range.location);
    std::string upTo = PersonMainDetailsViewController::prefixOfUnits(text, range.location + range.length);
    return head + replacement + text.substr(upTo.size());
}

} // namespace

// The whole range lies below U+10000, so each hit is exactly one UTF-16 unit. That is why callers
// may compare the count with a length to see whether a text is entirely Chinese.
int PersonMainDetailsViewController::IsChinese(const std::string& text) {
    int count = 0;
    for (char32_t c : ui::codePoints(text))
        if (c >= 0x4E00 && c <= 0x9FFF) ++count;
    return count;
}

// "中a，" weighs 2 + 1 + 2 = 5, as the full-width comma is in a wide range too. An emoji weighs 2
// for its two units, with nothing added.
int PersonMainDetailsViewController::lenghtWithString(const std::string& text) {
    int weight = 0;
    for (char32_t c : ui::codePoints(text))
        weight += units(c) + (isWide(c) ? 1 : 0);
    return weight;
}

std::string PersonMainDetailsViewController::prefixOfUnits(const std::string& text, std::size_t limit) {
    std::size_t counted = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 sequence tells its length; a four-byte sequence is one that
        // needs two UTF-16 units.
        const std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::size_t width = bytes == 4 ? 2 : 1;
        // Stops before a character that does not fit whole. With "a😀" and a limit of 2, the letter
        // counts 1 and the emoji would make 3, so the result is "a".
        if (counted + width > limit) break;
        counted += width;
        // Bounded by the text's size, so a sequence cut short at the end cannot carry the index
        // past it.
        i = std::min(text.size(), i + bytes);
    }
    return text.substr(0, i);
}

// Read anew at each call, because the user can switch keyboards in the middle of an edit.
bool PersonMainDetailsViewController::composingKeyboard() {
    const std::string& language = ui::Keyboard::shared().primaryLanguage();
    return language == "zh-Hans" || language == "ja-JP";
}

void PersonMainDetailsViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(240, 240, 245));
}

void PersonMainDetailsViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    m_userID = scalarText(SignInKeys::accessToken());
    // Has to run before createView: it begins with clearBuilt, which would take away a strip or
    // box that had just been added.
    initNav();
    createView();
}

void PersonMainDetailsViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

// One mode leaves the other mode's views null, and on the first appearance all are, hence the
// test. The text field, text view and counter are not listed since they go with the strip or box
// that contains them.
void PersonMainDetailsViewController::clearBuilt() {
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             m_bar.background, m_bar.title, m_bar.back, m_save, m_strip, m_hint, m_box})
        if (view) view->removeFromSuperview();
}

void PersonMainDetailsViewController::initNav() {
    clearBuilt();
    m_bar =
        TitleBar::build(*view(), m_labName, weakStep(*this, &PersonMainDetailsViewController::leftbutton));
    m_save = PersonalBar::saveButton(*view(), weakStep(*this, &PersonMainDetailsViewController::rightbutton));
}

// Builds the nickname strip or the introduction box; any other label leaves just the bar and the
// save button. The field starts from the caller's string, so a further appearance drops unsaved
// typing.
void PersonMainDetailsViewController::createView() {
    const double width = ui::Screen::width();
    if (m_labName == kNickname) {
        m_strip = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(74), width, ui::scaleHeight(40)));
        m_strip->setBackgroundColor(ui::Color::white());
        auto title = std::make_shared<ui::Label>(ui::Rect(10, 5, 50, ui::scaleHeight(30)));
        title->setText(kNickname);
        title->setFont(ui::Font::boldSystem(17));
        m_strip->addSubview(title);
        m_nickText = std::make_shared<ui::TextField>(ui::Rect(60, 5, width - 60, ui::scaleHeight(30)));
        m_nickText->setBorderStyle(ui::BorderStyle::None);
        m_nickText->setFont(ui::Font::system(15));
        m_nickText->setAdjustsFontSizeToFitWidth(true);
        m_nickText->setClearButtonMode(ui::TextFieldViewMode::Always);
        m_nickText->setPlaceholder("请输入您的新昵称");
        m_nickText->setText(m_nickStr);
        // The delegate is asked before an edit and can refuse it; the target added next is told
        // after the edit and can only correct the text.
        m_nickText->setDelegate(sharedAs<ui::TextFieldDelegate>());
        m_nickText->addTarget(this, weakAction(*this, &PersonMainDetailsViewController::textFieldDidChange),
                              ui::ControlEvent::EditingChanged);
        m_strip->addSubview(m_nickText);
        view()->addSubview(m_strip);
        m_hint =
            std::make_shared<ui::Label>(ui::Rect(10, ui::scaleHeight(114), width - 20, ui::scaleHeight(30)));
        m_hint->setText("设置后，其他人将看到你的昵称");
        m_hint->setFont(ui::Font::system(15));
        m_hint->setTextColor(ui::Color::rgb(195, 195, 195));
        view()->addSubview(m_hint);
        return;
    }
    if (m_labName != kIntroduction) return;
    const double screenHeight = ui::Screen::height();
    // The base height shrinks as screens grow, before scaling: 568 points takes 120, 667 takes 100
    // and 736 takes 80.
    const double boxHeight = screenHeight > 667    ? ui::scaleHeight(80)
                             : screenHeight == 667 ? ui::scaleHeight(100)
                                                   : ui::scaleHeight(120);
    m_box = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(64), width, boxHeight));
    m_box->setBackgroundColor(ui::Color::white());
    m_introduce = std::make_shared<ui::TextView>(m_box->bounds());
    m_introduce->setFont(ui::Font::system(15));
    m_introduce->setTextColor(ui::Color::rgb(1, 1, 1, 0.5));
    m_introduce->setBorderWidth(1);
    m_introduce->setBorderColor(ui::Color::rgb(235, 235, 235));
    m_introduce->setClipsToBounds(true);
    m_introduce->setText(m_introStr);
    m_introduce->setClearsOnInsertion(true);
    // Puts the caret behind the last character. The range counts UTF-16 units, so the byte size of
    // the string would point too far for Chinese text.
    m_introduce->setSelectedRange({length16(m_introStr), 0});
    m_introduce->setDelegate(sharedAs<ui::TextViewDelegate>());
    m_box->addSubview(m_introduce);
    // The old counter sits in the box that was removed. Left in place, it would keep
    // textViewDidChange from making one for the new box.
    m_counter.reset();
    view()->addSubview(m_box);
}

void PersonMainDetailsViewController::leftbutton() {
    PersonalBar::leave(*this);
}

bool PersonMainDetailsViewController::textFieldShouldChangeCharacters(ui::TextField& field,
                                                                      ui::TextRange range,
                                                                      const std::string& replacement) {
    if (&field != m_nickText.get()) return true;
    // Deletions pass at any length, so a text over the limit can still be shortened.
    if (replacement.empty()) return true;
    const std::size_t current = length16(field.text());
    // Capped at the current length because the subtraction below is unsigned and would wrap round
    // to a huge number.
    const std::size_t replacedLength = std::min(range.length, current);
    const std::size_t after = current - replacedLength + length16(replacement);
    const auto chinese = static_cast<std::size_t>(IsChinese(field.text()));
    // Judged by the text before the edit. An empty field counts as all Chinese, since 0 == 0, so
    // the first insertion may bring at most 8 units.
    if (chinese == current) return after <= kNickAllChinese;
    if (chinese == 0) return after <= kNickLatin;
    // With three Chinese and four Latin characters, one more letter gives 8 + 3 = 11, within 16.
    // Chinese characters in the replacement add only their length here.
    return after + chinese <= kNickMixed;
}

// Runs after the edit and cuts a text that is entirely Chinese or has no Chinese at all; a mixed
// one is left as it is. At exactly 8 or 16 units the cut returns the same text.
void PersonMainDetailsViewController::textFieldDidChange() {
    if (!m_nickText) return;
    const std::string& text = m_nickText->text();
    const auto chinese = static_cast<std::size_t>(IsChinese(text));
    const std::size_t length = length16(text);
    if (chinese == length && length >= kNickAllChinese)
        m_nickText->setText(prefixOfUnits(text, kNickAllChinese));
    else if (chinese == 0 && length >= kNickLatinCut)
        m_nickText->setText(prefixOfUnits(text, kNickLatinCut));
}

bool PersonMainDetailsViewController::textViewShouldChangeText(ui::TextView& view, ui::TextRange range,
                                                               const std::string& replacement) {
    if (replacement == "\n" || replacement == "'") return false;
    const int weight = lenghtWithString(view.text());
    // A composing keyboard first inserts letters that are later replaced, so the final weight is
    // not known yet and only the present text is tested. From 100 on, only deletions pass;
    // textViewDidChange deals with an overshoot.
    if (composingKeyboard()) return weight < kIntroLimit || (replacement.empty() && !view.text().empty());
    // Other keyboards insert final text, so the result is weighed in full: at 99 a Latin letter
    // makes 100 and is accepted, a Chinese character makes 101 and is refused.
    return lenghtWithString(replaced(view.text(), range, replacement)) <= kIntroLimit;
}

void PersonMainDetailsViewController::textViewDidChange(ui::TextView& view) {
    // Saved before the text may be replaced below, and put back afterwards, so that the caret
    // stays where the user was typing.
    m_selection = view.selectedRange();
    const auto marked = view.markedTextRange();
    if (marked) {
        m_inputLocation = marked->location;
        m_inputLength = marked->length;
    }
    const int weight = lenghtWithString(view.text());
    // With a weight of 98 and the composing letters "zho" the total is 101, so all three letters
    // are taken out and the weight is 98 again.
    if (composingKeyboard() && weight > kIntroLimit && marked) {
        // The composing letters go; the caret returns to where they began.
        view.setText(replaced(view.text(), {m_inputLocation, m_inputLength}, ""));
        // The marked range refers to letters that are gone. Once it is forgotten, the check
        // further down finds none and the counter shows a number again.
        view.forgetMarkedText();
        m_selection.location = m_inputLocation;
        m_selection.length = 0;
    }
    view.setSelectedRange(m_selection);
    // Made at the first change, so no counter is seen until the user edits something.
    if (!m_counter) {
        m_counter = std::make_shared<ui::Label>();
        m_counter->setTextAlignment(ui::TextAlignment::Center);
        m_counter->setBackgroundColor(ui::Color::white());
        m_box->addSubview(m_counter);
    }
    m_counter->setFrame({m_box->bounds().width() - 80, m_box->bounds().height() - 20, 80, 20});
    // Asked again here, as the range may have been dropped above. During composition the counter
    // is blank; otherwise a weight of 37 shows "63/100", and a weight above 100 shows 0, not a
    // negative number.
    if (view.markedTextRange())
        m_counter->setText("");
    else
        m_counter->setText(std::to_string(std::max(kIntroLimit - lenghtWithString(view.text()), 0)) + "/" +
                           std::to_string(kIntroLimit));
}

void PersonMainDetailsViewController::rightbutton() {
    const bool nickname = m_labName == kNickname;
    // The field is null when its mode was not built, which gives an empty text and ends in the
    // alert. The two senders can therefore use their field without a test, provided they are
    // called from here.
    const std::string text = nickname ? (m_nickText ? m_nickText->text() : std::string())
                                      : (m_introduce ? m_introduce->text() : std::string());
    if (text.empty()) {
        ui::AlertView::make("温馨提示", nickname ? "请输入昵称" : "请输入个人介绍", nullptr, "确定")->show();
        return;
    }
    if (nickname)
        connickName();
    else
        conintroduce();
}

// The strong pointer keeps the screen alive until the request ends. Whatever the reply contains,
// it closes the screen, and the hub then loads the profile again; a failure leaves the screen open
// with the text still in it.
void PersonMainDetailsViewController::connickName() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserNickNameWithStudentID(
        m_userID, m_nickText->text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

// Follows the same course as connickName, with the text view as its source, so a change in how
// replies are handled belongs in both.
void PersonMainDetailsViewController::conintroduce() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserIntroWithStudentID(
        m_userID, m_introduce->text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [](const net::RequestOperation&, const net::Error&) {});
}
