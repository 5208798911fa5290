#include "CourseFixture.h"

#include "client/App/AppConfig.h"
#include "client/App/PersonViewController.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Found/Controllers/FoundWebViewController.h"
#include "client/Found/View/DetailRecomFirstTableViewCell.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "platform/ui/RootScreen.h"

namespace {

// kDetails both filters the request log and aims faults and prepared replies, so the same spelling
// has to suit both uses.
constexpr const char* kDetails = "ClassService.asmx/GetClassDetails";
constexpr const char* kAreaChild = "ClassService.asmx/GetClassTypeAreaChild";
constexpr const char* kSubmitBuy = "ClassService.asmx/SubmitBuy";

// Keeps the detail tests to three helpers: one opens the screen, one reads what was asked, one
// reads what is shown. A request for a class type and the row shown for it can differ while a
// reply is pending or dropped, which is why they are read separately.
class CourseDetailTest : public CourseTest {
protected:
    // Replaces the current stack with a plain root and pushes the detail above it, so the stack is
    // two deep afterwards. The IDs are set before the push because the push already triggers the
    // first detail request. Passing std::nullopt leaves the class ID unset, which is not the same
    // as setting an empty text.
    std::shared_ptr<DetailRecomViewController>
    openDetail(const std::string& typeID, const std::optional<std::string>& classID = "6012") {
        show(std::make_shared<ui::ViewController>());
        auto detail = std::make_shared<DetailRecomViewController>();
        if (classID) detail->setClassID(*classID);
        detail->setClassTypeID(typeID);
        return push(detail);
    }
    // Returns the ClassTypeID of the detail requests in the order of the log. A request held by
    // the server may be logged late, so this is not always the order of sending.
    std::vector<std::string> detailRequests() const {
        std::vector<std::string> out;
        for (const auto& request : requestsTo(kDetails))
            out.push_back(param(request, "ClassTypeID"));
        return out;
    }
    // Reads row 0 without checking, so a reply with at least one row must have been taken in
    // before the call.
    static std::string shownType(const DetailRecomViewController& detail) {
        return detail.tableArray()[0]["ClassTypeID"].text();
    }
};

// A detail reply of one row with the given choice lists.
std::string detailReply(const std::string& types, const std::string& areas, const std::string& children) {
    // The three arguments are pasted in as raw JSON, so they must be complete arrays with their
    // brackets; nothing is quoted or escaped here. Adjacent literals join before the first plus
    // sign, which then has a std::string on its right.
    return R"([{"ClassName":"测试课程","ClassTypeSalePrice":"100","ClassTypeStudyTime":"10",)"
           R"("ClassTypeStartTime":"2024-09-01 09:00:00","ClassTypeEndTime":"2025-01-01",)"
           R"("ClassTypeTypeVal":)" +
           types + R"(,"ClassTypeArea":)" + areas + R"(,"ClassTypeAreaChild":)" + children +
           R"(,"ClassTypeTeachers":[],"ClassTypeBuy":"consult/x.html"}])";
}

} // namespace

// The date part is what stands before the first space: "2024-09-01 09:00:00" is cut after ten
// characters, and " 09:00" is cut at position 0 and leaves nothing. The text is not parsed as a
// date, so "2024-7-1" keeps its single digits and the number 20240901 comes through whole. Missing
// and null values give an empty text.
TEST(CourseDetailTexts, ThePeriodShowsTheDatePartOfEachValue) {
    const std::vector<std::pair<core::Value, std::string>> cases = {
        {core::Value("2024-09-01 09:00:00"), "2024-09-01"},
        {core::Value("2024-07-01"), "2024-07-01"},
        {core::Value("2024-7-1 9:00"), "2024-7-1"},
        {core::Value(""), ""},
        {core::Value(" 09:00"), ""},
        {core::Value(), ""},
        {core::Value::null(), ""},
        {core::Value(20240901), "20240901"},
    };
    // The message prints JSON so that a failure tells the empty text, the null and the missing
    // value apart, which would look alike as plain text.
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(DetailRecomViewController::datePart(value), shown) << value.toJson();
}

// The reply to an enrolment is one value that is either an order number or a refusal. Text and
// number count alike, so "5007" and 5007 both pass, while zero, negative, empty, null and
// non-numeric values are no order.
TEST(CourseDetailTexts, OnlyAPositiveStateIsAnOrder) {
    const std::vector<std::pair<core::Value, bool>> cases = {
        {core::Value("5007"), true},  {core::Value(5007), true},      {core::Value("-1"), false},
        {core::Value("0"), false},    {core::Value(""), false},       {core::Value(), false},
        {core::Value::null(), false}, {core::Value("(null)"), false},
    };
    for (const auto& [state, order] : cases)
        EXPECT_EQ(DetailRecomViewController::isOrderID(state), order) << state.toJson();
}

// Heights of the header and its panel scale with the screen, while title and hours sizes jump
// between fixed steps. On the 480-point screen h is 480 / 568, about 0.845, so the header is 540 *
// h, about 456 points; on the 568-point screen h is 1 and the header is 480.
TEST_F(CourseDetailTest, TheHeaderIsLaidOutByTheViewsHeight) {
    struct Case {
        ui::Size screen;
        double headerHeight; // in units of H / 568
        double panelHeight;
        // titleHeight and hours are plain points and are compared without the factor h.
        double titleHeight;
        ui::Size hours;
        double sloganFont;
    };
    // The view reaches 49 points below the screen (the tab bar is pushed out of sight).
    const std::vector<Case> cases = {
        {{320, 480}, 540, 360, 25, {60, 20}, 12.8}, // the 480-point screen: first values, taller header
        {{320, 568}, 480, 300, 25, {60, 20}, 12.8}, // view 617: first values
        {{375, 618}, 480, 300, 25, {65, 25}, 15},   // view 667: middle values
        {{414, 736}, 480, 300, 35, {70, 25}, 16},   // view 785: last values
    };
    for (const auto& c : cases) {
        // The size must be in place before the detail is opened, since the expected frames belong
        // to that screen.
        ui::Screen::setSize(c.screen);
        auto detail = openDetail("61201");
        const double W = c.screen.width;
        const double h = c.screen.height / 568;
        ASSERT_TRUE(detail->bigestView());
        // The table places its header at the top of its content; the size is the header's own.
        EXPECT_EQ(detail->bigestView()->frame().size, ui::Size(W, c.headerHeight * h)) << c.screen.height;
        // The panel starts 10 points below its scaled place: on the 568-point screen it runs from
        // 190 to 490, which is 10 past the header's own height of 480.
        EXPECT_EQ(detail->bigView()->frame(), ui::Rect(0, 180 * h + 10, W, c.panelHeight * h));
        const ui::Rect view = detail->view()->frame();
        // This height comes from the view and not from the screen: a view of 617 points gives 617
        // / 3 + 20, about 225.7.
        EXPECT_EQ(detail->classWeb()->frame(), ui::Rect(0, -10, view.width(), view.height() / 3 + 20));
        EXPECT_EQ(detail->ClassName()->frame(), ui::Rect(10, 0, W - 20, c.titleHeight));
        EXPECT_EQ(detail->ClassTypeStudyTime()->frame().size, c.hours);
        EXPECT_EQ(detail->tableView()->tableHeaderView(), detail->bigestView());
        // The screen size is reset first so that the next SetUp starts from the default. The last
        // SetUp of the loop is needed too, because the framework runs one more TearDown after the
        // test body.
        ui::Screen::reset();
        TearDown();
        SetUp();
    }
}

// Follows one detail from its first request through its web page and teacher rows to leaving and
// returning. Status "0" is the public-login mode, in which the course list hides its prices.
TEST_F(CourseDetailTest, TheFirstBuildShowsTheCourseAndLoadsItsIntroduction) {
    SignInKeys::setStatus(core::Value("0"));
    auto detail = openDetail("61201");
    EXPECT_EQ(detailRequests(), (std::vector<std::string>{"61201"}));
    EXPECT_EQ(detail->ClassName()->text(), "CFA一级网课&面授直通班");
    EXPECT_EQ(detail->ClassTypeSalePrice()->text(), "￥5980.00")
        << "the price shows in public-login mode too";
    EXPECT_EQ(detail->ClassTypeStudyTime()->text(), "120 课时");
    // Both ends pass through the date cut before they are joined by 至, so no time of day shows.
    EXPECT_EQ(detail->ClassTypeTime()->text(), "2024-09-01至2025-08-31");
    auto& web = *detail->classWeb();
    EXPECT_EQ(web.loadedURL(), AppConfig::siteBaseAddress() + "appvideo.html?classtypeid=61201");
    EXPECT_TRUE(web.allowsInlineMediaPlayback());
    EXPECT_FALSE(web.mediaPlaybackRequiresUserAction());
    EXPECT_FALSE(web.scrollView()->isScrollEnabled());
    EXPECT_NE(web.pageSource().find("<video"), std::string::npos);
    // The count is asserted before index 1 is read, as a shorter list would make the next line
    // read out of bounds.
    ASSERT_EQ(web.evaluatedScripts().size(), 2u);
    EXPECT_NE(web.evaluatedScripts()[1].find("setAttribute('controls','controls')"), std::string::npos);

    // Two teachers, one without a photo.
    ASSERT_EQ(detail->tableView()->numberOfRowsInSection(0), 2);
    auto cell = std::dynamic_pointer_cast<DetailRecomFirstTableViewCell>(
        detail->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    // The header is 480 points high on a 568-point screen, so the second row may lie below the
    // visible part and have no cell yet. Scrolling by the header's height brings the rows to the
    // top, and the cell is asked for again.
    if (!cell) {
        detail->tableView()->setContentOffset({0, detail->bigestView()->frame().height()});
        cell = std::dynamic_pointer_cast<DetailRecomFirstTableViewCell>(
            detail->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    }
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->ClassTypeTeacherName()->text(), "周敏");
    ASSERT_TRUE(cell->ClassTypeTeacherPic()->image());
    EXPECT_EQ(cell->ClassTypeTeacherPic()->image()->name(), "512.png");
    EXPECT_EQ(cell->ClassTypeTeachingCSAT()->text(), "95%");

    // Leaving stops the page and pauses its video.
    auto page = detail->classWeb();
    m_nav->pushViewController(std::make_shared<ui::ViewController>(), true);
    settle();
    // The controller has let go of its web view by now, so the script log is read through page,
    // which was taken before the push and keeps the view alive.
    EXPECT_FALSE(detail->classWeb());
    EXPECT_EQ(page->evaluatedScripts().back(), "document.getElementsByTagName('video')[0].pause();");
    m_nav->popViewController(true);
    settle();
    EXPECT_EQ(detailRequests().size(), 2u) << "asked again on return";
}

// In these replies a "1" in a list's Now field marks its current entry, and that entry's name
// becomes the button title. The area lists always hold entries here, so an empty area title comes
// from the rules under test and not from a lack of data.
TEST_F(CourseDetailTest, TheChoicesAreTitledFromTheEntriesMarkedCurrent) {
    const std::string types =
        R"([{"ClassTypeTypeName":"网络课程","ClassTypeTypeNow":"%1","ClassTypeNewID":"1"},)"
        R"({"ClassTypeTypeName":"面授课程","ClassTypeTypeNow":"%2","ClassTypeNewID":""}])";
    // Works on a copy of the template, so it can be filled anew for each case: typesWith("0", "1")
    // makes the second entry, 面授课程, the current one.
    const auto typesWith = [&](const char* online, const char* face) {
        std::string out = types;
        out.replace(out.find("%1"), 2, online);
        out.replace(out.find("%2"), 2, face);
        return out;
    };
    const std::string areas = R"([{"ClassTypeAreaName":"北京","ClassTypeAreaNow":"1"},)"
                              R"({"ClassTypeAreaName":"上海","ClassTypeAreaNow":"0"}])";
    const std::string noArea = R"([{"ClassTypeAreaName":"北京","ClassTypeAreaNow":"0"}])";
    const std::string children =
        R"([{"ClassTypeAreaChildName":"海淀校区","ClassTypeAreaChildNow":"1","ClassTypeNewID":"7"}])";
    struct Case {
        std::string name, reply, type, area, child;
        bool collapsed, areaArrows;
    };
    // The area row is collapsed only when a current type exists and is not face-to-face; with no
    // current type it keeps its height but gets no arrows. Without a current area the sub-area
    // stays untitled, although its own list marks 海淀校区 as current.
    const std::vector<Case> cases = {
        {"current type not face-to-face", detailReply(typesWith("1", "0"), areas, children), "网络课程", "",
         "", true, false},
        {"face-to-face with a current area", detailReply(typesWith("0", "1"), areas, children), "面授课程",
         "北京", "海淀校区", false, true},
        {"face-to-face without a current area", detailReply(typesWith("0", "1"), noArea, children),
         "面授课程", "", "", false, true},
        {"nothing current", detailReply(typesWith("0", "0"), areas, children), "", "", "", false, false},
        {"no lists at all", R"([{"ClassName":"x"}])", "", "", "", false, false},
    };
    for (const auto& c : cases) {
        // Queued before the screen is opened, because the push sends the request that this reply
        // answers.
        answerNext(kDetails, c.reply);
        auto detail = openDetail("1");
        ASSERT_TRUE(detail->ClassTTName()) << c.name;
        EXPECT_EQ(detail->ClassTTName()->currentTitle(), c.type) << c.name;
        EXPECT_EQ(detail->ClassTypeAreaName()->currentTitle(), c.area) << c.name;
        EXPECT_EQ(detail->ClassTypeAreaChildName()->currentTitle(), c.child) << c.name;
        EXPECT_EQ(detail->ClassTTName()->borderWidth(), c.type.empty() ? 0 : 1) << c.name;
        const ui::Rect label = detail->ClassTyAName()->frame();
        EXPECT_EQ(label.size.height, c.collapsed ? 0 : 20) << c.name;
        // The button hangs 20 points below the label's lower edge, so collapsing the label from 20
        // to 0 pulls up what lies beneath it.
        EXPECT_EQ(detail->consultButton()->frame().origin.y, label.maxY() + 20) << c.name;
        EXPECT_EQ(detail->downListArea()->frame().isEmpty(), !c.areaArrows) << c.name;
        EXPECT_FALSE(detail->downList()->frame().isEmpty()) << c.name;
        if (c.areaArrows) {
            // The arrow is 10 wide and starts 15 before the button's right edge, which leaves 5
            // points free: with a right edge at 100 it covers 85 to 95.
            EXPECT_EQ(detail->downListArea()->frame(),
                      ui::Rect(detail->ClassTypeAreaName()->frame().maxX() - 15,
                               detail->ClassTypeAreaName()->frame().origin.y + 7.5, 10, 10));
        }
        TearDown();
        SetUp();
    }
}

// Pickers are attached to the root controller's view and not to the detail's, so their place has
// to be converted from the header's coordinates. They are found by tag: 5001 and 5002 for the
// type, 5004 for the area, 5006 for the sub-area.
TEST_F(CourseDetailTest, PickersLieOverTheWholeApplicationAtTheirButtons) {
    auto detail = openDetail("61202");
    auto root = ui::RootScreen::controller();
    ASSERT_EQ(root, m_tabs);
    // A small scroll offset shows that the conversion subtracts it; at offset 0 a forgotten term
    // would pass unnoticed.
    detail->tableView()->setContentOffset({0, 12});
    detail->selectClassTypeVal();
    auto overlay = root->view()->viewWithTag(5001);
    auto picker = root->view()->viewWithTag(5002);
    ASSERT_TRUE(overlay && picker);
    EXPECT_EQ(root->view()->subviews().back(), picker) << "the picker lies above its overlay";
    EXPECT_EQ(overlay->frame(), ui::Screen::bounds());
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.4);
    EXPECT_EQ(detail->classType()->parentViewController(), root);
    const double web = detail->classWeb()->frame().height();
    const double hx = detail->HX()->frame().origin.y;
    const ui::Rect type = detail->ClassTTName()->frame();
    // The vertical place adds the button's own y, the y of HX and the web view's height, takes off
    // the 12 points scrolled, and adds 10 as a gap. Two choices of 30 points plus 10 give the
    // height of 70.
    EXPECT_EQ(picker->frame(), ui::Rect(type.origin.x, type.origin.y + hx + web - 12 + 10, 110, 2 * 30 + 10));
    EXPECT_EQ(picker->cornerRadius(), 5);
    EXPECT_EQ(m_tabs->tabBar()->buttons().size(), 1u) << "a picker is no tab";

    // The dim area closes it without a choice.
    clearRequestLog();
    // The point lies near the lower left corner, away from the picker, so the overlay gets the
    // tap.
    ASSERT_TRUE(ui::query::tapAt(m_window, {5, 560}));
    settle();
    EXPECT_FALSE(root->view()->viewWithTag(5001));
    EXPECT_FALSE(root->view()->viewWithTag(5002));
    EXPECT_FALSE(detail->classType()->parentViewController());
    EXPECT_TRUE(requestLog().empty());

    detail->selectClassTypeArea();
    auto area = root->view()->viewWithTag(5004);
    ASSERT_TRUE(area);
    const ui::Rect label = detail->ClassTyTName()->frame();
    // The area picker takes its left edge from the type button, but its height on the page from
    // the lower edge of ClassTyTName, with a gap of 20 instead of 10.
    EXPECT_EQ(area->frame(),
              ui::Rect(type.origin.x, label.origin.y + label.height() + hx + web - 12 + 20, 110, 70));
    detail->removeClassTypeArea();
    detail->selectClassTypeAreaChild();
    auto child = root->view()->viewWithTag(5006);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->frame().origin.x, detail->ClassTypeAreaChildName()->frame().origin.x);
    EXPECT_EQ(child->frame().size.height, 2 * 30 + 10) << "海淀 and 朝阳";
}

// Walks the chain of choices: a type leads to the sub-areas of its first area, and the first
// sub-area leads to a detail request. tapLabel settles after the tap, so both replies of a chain
// are in before the checks.
TEST_F(CourseDetailTest, TheFaceToFaceTypeLeadsThroughTheFirstAreaToASubAreasClassType) {
    auto detail = openDetail("61201");
    EXPECT_EQ(detail->ClassTyAName()->frame().size.height, 0) << "not face-to-face: no area row";
    // Drops the request made by opening, so the counts below cover the choice alone.
    clearRequestLog();
    detail->selectClassTypeVal();
    ASSERT_TRUE(tapLabel("面授课程"));
    EXPECT_FALSE(ui::RootScreen::view()->viewWithTag(5002)) << "the picker closed";
    const auto areaRequests = requestsTo(kAreaChild);
    ASSERT_EQ(areaRequests.size(), 1u);
    EXPECT_EQ(param(areaRequests[0], "ClassID"), "6012");
    EXPECT_EQ(param(areaRequests[0], "ClassTypeArea"), "北京");
    EXPECT_EQ(detailRequests(), (std::vector<std::string>{"61202"})) << "only after the sub-areas";
    EXPECT_EQ(detail->ClassTypeID(), "61202");
    EXPECT_EQ(shownType(*detail), "61202");
    EXPECT_EQ(detail->ClassTTName()->currentTitle(), "面授课程");
    EXPECT_EQ(detail->ClassTypeAreaName()->currentTitle(), "北京");
    EXPECT_EQ(detail->ClassTypeAreaChildName()->currentTitle(), "海淀校区");

    // Another sub-area is a class type of its own, marked current in its own detail.
    detail->selectClassTypeAreaChild();
    ASSERT_TRUE(tapLabel("朝阳校区"));
    EXPECT_EQ(shownType(*detail), "61203");
    EXPECT_EQ(detail->ClassTypeAreaChildName()->currentTitle(), "朝阳校区");

    // Another area: its sub-areas, then the first one's detail.
    detail->selectClassTypeArea();
    // 上海 has sub-areas of its own, so the class type moves on to 61204 without a further tap.
    ASSERT_TRUE(tapLabel("上海"));
    EXPECT_EQ(detail->areaName(), "上海");
    EXPECT_EQ(shownType(*detail), "61204");
}

TEST_F(CourseDetailTest, OpenedFromTheOrderListTheAreaRequestNamesNoCourse) {
    auto detail = openDetail("61202", std::nullopt);
    // Called directly and not through a tapped label, so the test has to settle by itself.
    detail->didSelectClassAreaWtihAreaName("上海");
    settle();
    ASSERT_EQ(requestsTo(kAreaChild).size(), 1u);
    EXPECT_EQ(param(requestsTo(kAreaChild)[0], "ClassID"), "(null)");
    // No course, no sub-areas: the class type stays and its detail is asked again.
    EXPECT_EQ(detail->ClassTypeID(), "61202");
    EXPECT_EQ(detailRequests(), (std::vector<std::string>{"61202", "61202"}));
}

// Two detail requests overlap and the older one is answered last. Without the check against the
// chosen class type, the late reply for 61201 would replace the page of 61001.
TEST_F(CourseDetailTest, AReplyForAClassTypeNoLongerChosenIsDropped) {
    auto detail = openDetail("61201");
    server::Fault hold = server::Fault::of(server::Fault::Kind::Delay);
    hold.seconds = 0.3;
    injectFault(kDetails, hold);
    // Takes up the prepared delay, so the request sent by the next line is answered first.
    detail->contentGetDetail(); // held by the server
    detail->didSelectClassTypeWithTypeID("61001", "网络班");
    settle();
    auto asked = detailRequests();
    std::sort(asked.begin(), asked.end()); // the held request may be logged last
    // 61201 stands twice: once from opening the screen and once from the held request.
    EXPECT_EQ(asked, (std::vector<std::string>{"61001", "61201", "61201"}));
    EXPECT_EQ(shownType(*detail), "61001");
    EXPECT_EQ(detail->ClassName()->text(), "证券从业全科通关班");
    EXPECT_TRUE(core::logContains("dropped"));
}

TEST_F(CourseDetailTest, AReplyWithoutRowsKeepsThePage) {
    auto detail = openDetail("61201");
    auto header = detail->bigestView();
    // Three shapes without a usable row: an empty array, an array holding only null, and an object
    // where an array is expected. The header is compared as a pointer, so even an identical
    // rebuild would fail.
    for (const char* reply : {"[]", "[null]", R"({"ResultState":"0"})"}) {
        answerNext(kDetails, reply);
        detail->contentGetDetail();
        settle();
        EXPECT_EQ(detail->bigestView(), header) << reply;
        EXPECT_EQ(shownType(*detail), "61201") << reply;
    }
    // Checked once after the loop, so it proves that at least one of the replies was logged as an
    // error, not which one.
    EXPECT_TRUE(core::logContains("解析出错了"));
}

// Login flag and student token are both checked before anything is sent. Past that point the
// server decides, and only a reply that passes isOrderID opens the order screen.
TEST_F(CourseDetailTest, EnrolmentMakesAnOrderOnlyForASignedInStudent) {
    struct Case {
        std::string name;
        const char* login;
        const char* token;
        bool sent;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"signed out", "NO", "10001", false, "PersonViewController"},
        {"no student", "YES", "", false, "PersonViewController"},
        {"refused (unknown student)", "YES", "99999", true, ""},
        {"order made", "YES", "10001", true, "ResumeOrderViewController"},
    };
    for (const auto& c : cases) {
        SignInKeys::setLogin(core::Value(c.login));
        SignInKeys::setAccessToken(core::Value(c.token));
        auto detail = openDetail("61201");
        ASSERT_TRUE(tapLabel("我要报班")) << c.name;
        const auto sent = requestsTo(kSubmitBuy);
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_EQ(sent[0].signatureOk, std::optional<bool>(true));
            // The whole list is compared, so the order counts as well: token, class type, then the
            // fixed source text.
            EXPECT_EQ(sent[0].paramValues, (std::vector<std::string>{c.token, "61201", "来自iOS"}));
        }
        if (c.opened == "PersonViewController") {
            // The sign-in screen is presented over the tabs inside a navigation controller of its
            // own, so it is not on the stack that top() reads.
            auto presented =
                std::dynamic_pointer_cast<ui::NavigationController>(m_tabs->presentedViewController());
            ASSERT_TRUE(presented) << c.name;
            EXPECT_EQ(presented->viewControllers()[0]->className(), c.opened);
        } else if (c.opened.empty()) {
            EXPECT_EQ(top(), detail) << c.name;
            EXPECT_TRUE(detail->orderID().empty());
        } else {
            auto order = topAs<ResumeOrderViewController>();
            ASSERT_TRUE(order) << c.name;
            EXPECT_EQ(order->orderID(), detail->orderID());
            EXPECT_TRUE(DetailRecomViewController::isOrderID(core::Value(order->orderID())));
            EXPECT_TRUE(shows("提交订单"));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(CourseDetailTest, TheMoreMenuLeadsToTheCartAndTheOrders) {
    auto detail = openDetail("61201");
    detail->createMoreList();
    auto root = ui::RootScreen::view();
    auto panel = root->viewWithTag(5010);
    ASSERT_TRUE(panel && root->viewWithTag(5009));
    // The panel sits flush with the right edge, from 230 to 320, and reaches from 64 down to 144.
    // The tap at {20, 400} below is therefore outside it and closes the menu without a choice.
    EXPECT_EQ(panel->frame(), ui::Rect(320 - 90, 64, 90, 80));
    ASSERT_TRUE(ui::query::tapAt(m_window, {20, 400}));
    settle();
    EXPECT_FALSE(root->viewWithTag(5009));
    EXPECT_FALSE(root->viewWithTag(5010));
    EXPECT_EQ(top(), detail);

    detail->createMoreList();
    ASSERT_TRUE(tapLabel("购物车"));
    EXPECT_TRUE(topAs<ShoppingController>());
    EXPECT_FALSE(root->viewWithTag(5010));
    // The menu belongs to the detail, so the cart is popped before the menu is opened a second
    // time.
    m_nav->popViewController(false);
    settle();
    detail->createMoreList();
    ASSERT_TRUE(tapLabel("我的订单"));
    EXPECT_TRUE(topAs<ShoppingCartViewController>());
}

TEST_F(CourseDetailTest, ConsultationOpensTheClassTypesPage) {
    openDetail("61201");
    ASSERT_TRUE(tapLabel("在线咨询"));
    auto page = topAs<FoundWebViewController>();
    ASSERT_TRUE(page);
    // The page address is the site's base address followed by a path relative to it.
    EXPECT_EQ(page->strURL(), AppConfig::siteBaseAddress() + "consult/class61201.html");
}

// With four screens on the stack, back skips the third and lands on index 1. When the detail
// itself is at index 1 there is nothing to skip to, so it pops just itself.
TEST_F(CourseDetailTest, BackReturnsToTheSecondScreen) {
    show(std::make_shared<ui::ViewController>());
    auto second = push(std::make_shared<ui::ViewController>());
    push(std::make_shared<ui::ViewController>());
    auto detail = std::make_shared<DetailRecomViewController>();
    detail->setClassTypeID("61201");
    push(detail);
    detail->goBack();
    settle();
    EXPECT_EQ(top(), second);

    auto alone = openDetail("61201");
    alone->goBack();
    settle();
    EXPECT_EQ(m_nav->viewControllers().size(), 1u) << "right above the root, back pops the detail";

    show(std::make_shared<ui::ViewController>());
    push(std::make_shared<ui::ViewController>());
    auto shop = std::make_shared<DetailRecomViewController>();
    shop->setClassTypeID("61201");
    shop->setShopgo(true);
    push(shop);
    shop->goBack();
    settle();
    EXPECT_EQ(m_nav->viewControllers().size(), 2u) << "shopgo pops only the detail";
}
