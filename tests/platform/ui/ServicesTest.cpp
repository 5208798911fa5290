#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/WebLinks.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <map>

using namespace ui;

namespace {

class Answers : public AlertViewDelegate, public ActionSheetDelegate {
public:
    CallLog calls;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back("alert " + std::to_string(alert.tag()) + " " + std::to_string(index));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override {
        calls.push_back("sheet " + std::to_string(index));
    }
};

using AlertTest = UiFixture;

TEST_F(AlertTest, AlertsWaitInTheCenterAndAreAnsweredByIndexOrTitle) {
    auto answers = std::make_shared<Answers>();
    auto update = AlertView::make("检查更新", "发现新版本，是否更新，不更新暂时不能用哦", answers, "",
                                  {"关闭程序", "更新程序"});
    update->setTag(4000);
    update->show();
    auto network = AlertView::make("温馨提示", "当前没有网络连接哦!", answers, "OK");
    network->setTag(4001);
    network->show();

    auto& center = AlertCenter::shared();
    ASSERT_EQ(center.prompts().size(), 2u);
    EXPECT_EQ(center.top(), network) << "the last shown is on top";
    EXPECT_FALSE(center.answer(3)) << "no such button: the alert stays";
    EXPECT_EQ(center.prompts().size(), 2u);
    EXPECT_TRUE(center.answer("OK"));
    EXPECT_TRUE(center.answer(1));
    EXPECT_TRUE(center.empty());
    EXPECT_EQ(answers->calls, (CallLog{"alert 4001 0", "alert 4000 1"}));

    auto sheet = std::make_shared<ActionSheet>("", answers, "取消", "",
                                               std::vector<std::string>{"拍照", "从相册选择"});
    sheet->showInView(nullptr);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"拍照", "从相册选择", "取消"}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_TRUE(center.answer("从相册选择"));
    EXPECT_EQ(answers->calls.back(), "sheet 1");

    // A delegate that went away is not called; the alert still goes.
    auto lonely = AlertView::make("提示", "", answers, "确定");
    answers.reset();
    lonely->show();
    EXPECT_TRUE(center.answer(0));
    EXPECT_EQ(center.history().size(), 4u);
}

TEST_F(AlertTest, DebounceRunsOnlyTheLastOfQuickTaps) {
    auto button = std::make_shared<Button>();
    int pushes = 0;
    button->addTarget(
        this, [&](Control& sender) { debounce(this, "setButtonClick", &sender, [&] { ++pushes; }); },
        ControlEvent::TouchUpInside);
    button->tap();
    advance(0.1);
    button->tap();
    advance(0.1);
    button->tap();
    advance(0.19);
    EXPECT_EQ(pushes, 0);
    advance(0.01);
    EXPECT_EQ(pushes, 1) << "0.2 s after the last tap";
    advance(1);
    EXPECT_EQ(pushes, 1);

    // Another sender has its own pending call.
    int other = 0;
    debounce(this, "setButtonClick", &pushes, [&] { ++other; });
    debounce(this, "setButtonClick", &other, [&] { ++other; });
    advance(0.2);
    EXPECT_EQ(other, 2);
}

TEST_F(AlertTest, AnimationsApplyAtOnceAndEndOnALaterPass) {
    auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
    CallLog calls;
    animate(
        0.3, [&] { view->setAlpha(0); }, [&](bool finished) { calls.push_back(finished ? "done" : "cut"); });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_TRUE(calls.empty());
    Animation::begin("exitApplication");
    Animation::setDuration(0.5);
    Animation::setDidStop([&](const std::string& name, bool) { calls.push_back("stop " + name); });
    Animation::setTransition(AnimationTransition::FlipFromRight, view);
    view->setBounds({0, 0, 0, 0});
    Animation::commit();
    EXPECT_EQ(Animation::lastName(), "exitApplication");
    settle();
    EXPECT_EQ(calls, (CallLog{"done", "stop exitApplication"}));

    int exitStatus = -1;
    Application::shared().setExitHook([&](int status) { exitStatus = status; });
    Application::shared().exitApplication(0);
    EXPECT_EQ(exitStatus, 0);
}

class FieldWatcher : public TextFieldDelegate {
public:
    CallLog& calls;
    explicit FieldWatcher(CallLog& log) : calls(log) {}
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBeginEditing"); }
    bool textFieldShouldChangeCharacters(TextField& field, TextRange range, const std::string& s) override {
        // A phone field: digits only, at most 11.
        return s.empty() ||
               (s.size() == 1 && std::isdigit(static_cast<unsigned char>(s[0])) && range.location < 11);
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEndEditing"); }
};

TEST_F(AlertTest, BeginEditingComesBeforeTheKeyboardAndTypingGoesThroughTheDelegate) {
    CallLog calls;
    core::NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::kWillShow, [&](const core::Notification& n) {
            calls.push_back("keyboard will show " + n.userInfo[Keyboard::kHeightKey].text());
        });
    core::NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::kWillHide, [&](const core::Notification&) { calls.push_back("keyboard will hide"); });
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    auto watcher = std::make_shared<FieldWatcher>(calls);
    field->setDelegate(watcher);
    field->setPlaceholder("请输入手机号");
    EXPECT_EQ(field->visibleText(), "请输入手机号");

    field->typeText("138a0013800012345");
    EXPECT_EQ(field->text(), "13800138000");
    EXPECT_TRUE(field->isFirstResponder());
    field->deleteBackward();
    EXPECT_EQ(field->text(), "1380013800");
    field->resignFirstResponder();
    EXPECT_EQ(calls,
              (CallLog{"didBeginEditing", "keyboard will show 216", "didEndEditing", "keyboard will hide"}));

    field->setSecureTextEntry(true);
    EXPECT_EQ(field->visibleText(), "••••••••••");
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

// The clear button shows only while the mode allows and there is text; a tap on it asks the delegate,
// then empties the field and tells editing-changed; a tap beside it only begins editing.
TEST_F(AlertTest, TheClearButtonClearsThroughTheDelegate) {
    struct Refusing : TextFieldDelegate {
        bool allow = false;
        int asked = 0;
        bool textFieldShouldClear(TextField&) override {
            ++asked;
            return allow;
        }
    };
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    auto window = std::make_shared<Window>();
    window->addSubview(field);
    auto delegate = std::make_shared<Refusing>();
    field->setDelegate(delegate);
    int changes = 0;
    field->addTarget(
        this, [&](Control&) { ++changes; }, ControlEvent::EditingChanged);
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setText("13800138000");
    EXPECT_FALSE(field->showsClearButton());
    field->becomeFirstResponder();
    ASSERT_TRUE(field->showsClearButton());
    const Rect button = field->clearButtonRect();
    EXPECT_GT(button.x(), 150);

    ASSERT_TRUE(query::tapAt(window, {button.midX(), button.midY()}));
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_EQ(field->text(), "13800138000");
    delegate->allow = true;
    ASSERT_TRUE(query::tapAt(window, {button.midX(), button.midY()}));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(field->showsClearButton());

    field->setText("abc");
    ASSERT_TRUE(query::tapAt(window, {20, 15}));
    EXPECT_EQ(field->text(), "abc");
    field->resignFirstResponder();
    field->setClearButtonMode(TextFieldViewMode::Never);
    EXPECT_TRUE(field->clearButtonRect().isEmpty());
}

class PageWatcher : public WebViewDelegate {
public:
    CallLog calls;
    bool allowLinks = false;
    bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebNavigationType type) override {
        calls.push_back((type == WebNavigationType::LinkClicked ? "link " : "load ") + url);
        return type != WebNavigationType::LinkClicked || allowLinks;
    }
    void webViewDidFinishLoad(WebView&) override { calls.push_back("finished"); }
};

TEST_F(AlertTest, WebViewRecordsLoadsAndAnswersPageHeightScripts) {
    auto web = std::make_shared<WebView>(Rect(10, 0, 116, 10));
    auto watcher = std::make_shared<PageWatcher>();
    web->setDelegate(watcher);
    const std::string html = "<style>*{font-size:16px;}</style><p>一二三四五六七八九十</p>";
    web->loadHTMLString(html);
    EXPECT_EQ(web->loadedHTML(), html);
    EXPECT_EQ(watcher->calls, (CallLog{"load about:blank"}));
    settle();
    EXPECT_EQ(watcher->calls.back(), "finished");
    // Ten wide characters of 16-point text in the 100 points inside the body's margins take two
    // lines. A page without a document type is read in quirks mode: the paragraph's default margins
    // give way at the body's edges, leaving the body's 8 points. With a document type, the 1em
    // margins swallow the body's 8 points, as margins collapse; a margin the page sets stays.
    const Font font = Font::system(16);
    const double lines = std::round(textSize("一二三四五六七八九十", font, 100).height / font.lineHeight());
    EXPECT_EQ(lines, 2);
    const int text = static_cast<int>(lines * std::round(font.lineHeight()));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"),
              std::to_string(text + 2 * 8));
    const std::pair<std::string, int> margins[] = {
        {"<!-- a page --> <!DOCTYPE html>" + html, 2 * 16},
        {"<style>p{margin:20px 0}</style>" + html, 2 * 20},
        {"<div><div><p>一二三四五六七八九十</p></div></div><p>后</p>",
         2 * 8 + std::lround(font.lineHeight()) + 16},
    };
    for (const auto& [page, around] : margins) {
        auto other = std::make_shared<WebView>(Rect(10, 0, 116, 10));
        other->loadHTMLString(page);
        EXPECT_EQ(other->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"),
                  std::to_string(text + around))
            << page;
    }
    EXPECT_EQ(
        web->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('video')[0].pause();"),
        "");
    EXPECT_EQ(web->evaluatedScripts().size(), 2u);

    // Where a link is laid out, and a tap there follows it (once the delegate allows links).
    auto linked = std::make_shared<WebView>(Rect(0, 0, 320, 200));
    auto window = std::make_shared<Window>();
    window->addSubview(linked);
    linked->setDelegate(watcher);
    linked->loadHTMLString("<p>第一段文字</p><p>详见 <a href=\"/news/2.html\">课程表</a></p>",
                           "http://site/news/1.html");
    settle();
    auto links = linksOfPage(*linked);
    ASSERT_EQ(links.size(), 1u);
    const Rect frame = links[0].frame;
    // Below the first paragraph, after "详见 ", as wide as its text.
    EXPECT_GT(frame.y(), font.lineHeight());
    EXPECT_NEAR(frame.x(), 8 + textWidth("详见 ", font), 2);
    EXPECT_NEAR(frame.width(), textWidth("课程表", font), 2);
    EXPECT_FALSE(query::tapAt(window, {frame.maxX() + 40, frame.midY()}));
    watcher->allowLinks = true;
    ASSERT_TRUE(query::tapAt(window, {frame.midX(), frame.midY()}));
    EXPECT_EQ(linked->loadedURL(), "http://site/news/2.html");
    watcher->allowLinks = false;

    EXPECT_FALSE(web->tapLink("http://example.invalid/news"));
    EXPECT_EQ(web->loadedURL(), "");
    watcher->allowLinks = true;
    EXPECT_TRUE(web->tapLink("http://example.invalid/news"));
    EXPECT_EQ(web->loadedURL(), "http://example.invalid/news");
}

// One element's height, by its id, at the view's width: more text makes it taller, the page around it
// is not counted, and a missing element answers nothing as a failing script does.
// A page nested thousands deep would take the engine seconds (and its stack): it is not laid out.
// Every element counts, as the parser nests it: a list item, cell or paragraph that a later tag closes
// on its own stands beside the next, so a long sloppy page still shows.
TEST_F(AlertTest, APageNestedTooDeepIsNotLaidOut) {
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    struct Case {
        const char* name;
        std::string html;
        bool laidOut;
    };
    const Case cases[] = {
        {"divs 10,000 deep", repeat("<div>", 10000) + "深" + repeat("</div>", 10000), false},
        {"lists never closed", repeat("<ul><li>", 5000) + "深", false},
        // What the parser reads as no style or a closed one hides nothing.
        {"lists after a tag that only starts like a style", "<style<head>x" + repeat("<ul><li>", 5000) + "深",
         false},
        {"lists after a style closed in capitals",
         "<style>p{}</STYLE>" + repeat("<ul><li>", 5000) + "深</style>", false},
        {"divs 200 deep", repeat("<div>", 200) + "深" + repeat("</div>", 200), true},
        // The engine lays out the cells of a table more than once, so each table inside a table takes
        // more than twice the time.
        {"tables 14 deep", repeat("<table><tr><td>", 14) + "深" + repeat("</td></tr></table>", 14), false},
        {"tables 6 deep, twice",
         repeat(repeat("<table><tr><td>", 6) + "段" + repeat("</td></tr></table>", 6), 2), true},
        // Each table inside a table doubles the engine's time and more.
        {"tables 14 deep", repeat("<table><tr><td>", 14) + "深" + repeat("</td></tr></table>", 14), false},
        {"tables 6 deep, twice",
         repeat(repeat("<table><tr><td>", 6) + "深" + repeat("</td></tr></table>", 6), 2), true},
        {"3,000 paragraphs and breaks never closed", repeat("<p>段<br>", 3000), true},
        // 250 levels that each hold two elements stand 500 deep.
        {"list items 250 deep", repeat("<ul><li>", 250) + "深", false},
        {"paragraphs in objects 250 deep", repeat("<p><object>", 250) + "深", false},
        {"cells 250 deep", repeat("<table><tr><td>", 250) + "深", false},
        // What only looks closed or hidden to a reader of tags is counted as the parser reads it.
        {"divs with a slash", repeat("<div/>", 300) + "深", false},
        {"divs after a comment that closes at once", "<!-->" + repeat("<div>", 300) + "深-->", false},
        {"divs inside an SVG's style", "<svg><style>" + repeat("<div>", 300) + "深</style></svg>", false},
        {"divs after a script holding its own end tag",
         "<script><!--<script></script><!--</script>" + repeat("<div>", 300) + "深", false},
        {"items, links, cells and fonts never closed",
         "<ul>" + repeat("<li><a href=x>段", 300) + "</ul><table>" + repeat("<tr><td><p>段", 300) +
             "</table>" + repeat("<p><font color=red>段", 300),
         true},
        // Markup the parser cannot read is refused before it stops the program.
        {"a list in a list inside MathML", "<table><math><select><mi><select><tbody>深", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::clearLog();
        auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
        web->loadHTMLString(c.html);
        settle();
        EXPECT_EQ(web->pageText().find("深") != std::string::npos ||
                      web->pageText().find("段") != std::string::npos,
                  c.laidOut);
        EXPECT_EQ(core::logContains("不排版"), !c.laidOut);
    }
}

TEST_F(AlertTest, WebViewAnswersAnElementsHeightById) {
    auto heightOf = [&](const std::string& content, const std::string& id) {
        auto web = std::make_shared<WebView>(Rect(0, 0, 200, 100));
        web->loadHTMLString("<p>标题</p><div id=\"contentdiv\">" + content + "</div><p>" +
                            std::string(40, 'x') + " 页脚的文字很长很长很长很长很长很长很长很长</p>");
        settle();
        return web->stringByEvaluatingJavaScriptFromString("document.getElementById(\"" + id +
                                                           "\").offsetHeight;");
    };
    const int one = std::stoi(heightOf("短的一行", "contentdiv"));
    const int three =
        std::stoi(heightOf("很长的内容很长的内容很长的内容很长的内容很长的内容很长的内容", "contentdiv"));
    EXPECT_GT(one, 0);
    EXPECT_GE(three, 3 * one - 3);
    EXPECT_LE(three, 3 * one + 3);
    auto web = std::make_shared<WebView>(Rect(0, 0, 200, 100));
    web->loadHTMLString("<div id='contentdiv'>短的一行</div><p>" + std::string(400, 'x') + "</p>");
    settle();
    EXPECT_EQ(
        web->stringByEvaluatingJavaScriptFromString("document.getElementById('contentdiv').offsetHeight"),
        std::to_string(one));
    EXPECT_LT(one, std::stoi(web->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight")));
    EXPECT_EQ(heightOf("短的一行", "missing"), "");
}

// A page's lines break as a label's do: at any width, no line starts with closing punctuation, not
// even after the blanks of "（　　）".
TEST_F(AlertTest, APagesLinesNeverStartWithClosingPunctuation) {
    struct Lines : PageCanvas {
        std::map<double, std::string> byTop;
        void fill(Rect, Color, double) override {}
        void text(const TextLayout& layout, Point topLeft, Color) override {
            for (const auto& line : layout.lines())
                byTop[topLeft.y] += line.text;
        }
        void image(const Image&, Rect) override {}
        void pushClip(Rect, double) override {}
        void popClip() override {}
    };
    const std::string blank = "\u3000";
    for (double width = 120; width <= 320; width += 4) {
        auto web = std::make_shared<WebView>(Rect(0, 0, width, 100));
        web->loadHTMLString(
            "<style>*{font-size:16px;line-height:20px;}</style><p>国际货币基金组织的主要职责是（" + blank +
            blank + "）。下列属于货币市场的有（" + blank + blank + "）。</p>");
        ASSERT_TRUE(web->page());
        Lines lines;
        web->page()->draw(lines, {0, 0}, {0, 0, width, 1000});
        ASSERT_GT(lines.byTop.size(), 1u) << width;
        for (auto [top, text] : lines.byTop) {
            while (text.rfind(blank, 0) == 0 || text.rfind(" ", 0) == 0)
                text.erase(0, text[0] == ' ' ? 1 : blank.size());
            for (const char* closing : {"。", "，", "、", "）", "》"})
                EXPECT_NE(text.rfind(closing, 0), 0u) << width << ": " << text;
        }
    }
}

// The size a picture's header gives, read without decoding: PNG, GIF and JPEG (its first frame header
// after other segments); anything else, or a header cut short, gives none.
TEST_F(AlertTest, APicturesSizeComesFromItsHeader) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x28", 24);
    const std::string gif = std::string("GIF89a\x2c\x01\x28\0", 10);
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x04"
                                         "ab\xff\xff\xc2\0\x0b\x08\0\x28\x01\x2c\x03",
                                         19);
    const std::pair<std::string, std::optional<Size>> cases[] = {
        {png, Size{300, 40}},
        {gif, Size{300, 40}},
        {jpeg, Size{300, 40}},
        // 0xff 0x00 is data and bytes before a marker are passed over, as the decoder reads them.
        {std::string("\xff\xd8\xff\x00\x00\x10"
                     "ab\xff\xc0\0\x0b\x08\0\x28\x01\x2c\x03",
                     18),
         Size{300, 40}},
        {png.substr(0, 20), std::nullopt},
        {jpeg.substr(0, 14), std::nullopt},
        {std::string("\xff\xd8\xff\xe0\0\x01", 6), std::nullopt},
        {std::string("\xff\xd8\xff\xda\0\x04", 6), std::nullopt},
        {"<html>gone</html>", std::nullopt},
        {std::string("GIF87a\0\0\x28\0", 10), std::nullopt},
    };
    for (const auto& [data, size] : cases) {
        const auto read = ImageLoader::pictureSize(data);
        ASSERT_EQ(read.has_value(), size.has_value()) << data.size();
        if (size) {
            EXPECT_EQ(*read, *size);
        }
    }
}

// A picture without a size in the page takes its own once it has come: the load ends only then, and
// the page's heights count it. One that cannot be had lays out as nothing, and the load still ends.
TEST_F(AlertTest, APagesPicturesComeBeforeItsLoadEnds) {
    WebPage::forgetPictures();
    std::vector<std::string> fetched;
    WebView::setPageLoader([&](const std::string& url, std::function<void(WebView::LoadedPage)> done) {
        fetched.push_back(url);
        core::RunLoop::main().post([url, done] {
            WebView::LoadedPage page;
            page.ok = url.ends_with("a.png");
            page.text = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x64\0\0\0\x32", 24);
            done(page);
        });
    });
    auto heightOf = [&](const std::string& picture) {
        auto web = std::make_shared<WebView>(Rect(0, 0, 320, 100));
        auto watcher = std::make_shared<PageWatcher>();
        web->setDelegate(watcher);
        web->loadHTMLString("<div id='d'><p>文字</p><p><img style='display:block' src='" + picture +
                                "'></p></div>",
                            "http://site/live/1.html");
        settle();
        EXPECT_EQ(watcher->calls.back(), "finished");
        return std::stoi(
            web->stringByEvaluatingJavaScriptFromString("document.getElementById('d').offsetHeight"));
    };
    const int without = heightOf("gone.png");
    const int with = heightOf("a.png");
    EXPECT_EQ(with - without, 50);
    EXPECT_EQ(fetched, (std::vector<std::string>{"http://site/live/gone.png", "http://site/live/a.png"}));
    EXPECT_EQ(heightOf("a.png"), with);
    EXPECT_EQ(fetched.size(), 2u) << "a picture's size is fetched once";
    WebView::setPageLoader({});
    WebPage::forgetPictures();
}

// A page's links: where each anchor's text ends (its close, else the next anchor), addresses made
// absolute against the page, and telephone numbers when the view detects them.
TEST_F(AlertTest, TheLinksOfAPage) {
    struct Case {
        const char* html;
        std::vector<std::pair<std::string, std::string>> links;
    };
    const Case cases[] = {
        {"<p><a href=\"2.html\">暑期 课程表</a>。</p>", {{"暑期 课程表", "http://site/news/2.html"}}},
        {"<A HREF='/a.html'>甲</A><a href=\"//other/b\">乙</a><a href=\"http://x/c\">丙</a>",
         {{"甲", "http://site/a.html"}, {"乙", "http://other/b"}, {"丙", "http://x/c"}}},
        {"<a href=\"1\">未关闭 <a href=\"2\">第二</a> 后文",
         {{"未关闭", "http://site/news/1"}, {"第二", "http://site/news/2"}}},
        {"<a name=\"top\">锚点</a><abbr>缩写</abbr><a href=\"#x\">跳</a>",
         {{"跳", "http://site/news/1.html#x"}}},
        {"<a href=\"x\" 没有结束", {}},
        {"<p>咨询电话：400-820-1234，2024-06-28</p>", {{"400-820-1234", "tel:4008201234"}}},
    };
    for (const Case& c : cases) {
        auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
        web->setDataDetectorTypes(WebView::kDetectAll);
        web->loadHTMLString(c.html, "http://site/news/1.html");
        std::vector<std::pair<std::string, std::string>> links;
        for (const auto& link : linksOfPage(*web))
            links.emplace_back(link.text, link.url);
        EXPECT_EQ(links, c.links) << c.html;
    }
}

} // namespace
