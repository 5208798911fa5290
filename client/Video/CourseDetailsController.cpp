/*
 * Shows a student's progress in one class and a grid of the class's courses. viewDidLoad empties
 * the list, sends the request and then builds header and grid from the values set beforehand. The
 * reply fills m_courses, which the grid's callbacks read for count, titles and taps. Choosing a
 * tile pushes the chapter screen with the ids and titles it needs.
 */
#include "client/Video/CourseDetailsController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/Video/CollectionViewCell.h"
#include "client/Video/SectionViewController.h"
#include "client/Video/VideoTexts.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kPieColour = ui::Color::rgb(98, 213, 219);

std::shared_ptr<ui::Label> centredLine(ui::Rect frame, double fontSize, std::string text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(1);
    label->setText(std::move(text));
    return label;
}

// Horizontal values scale with the screen's width and vertical ones with its height, so a square
// given here need not stay square.
ui::Rect designRect(double x, double y, double width, double height) {
    return {ui::scaleWidth(x), ui::scaleHeight(y), ui::scaleWidth(width), ui::scaleHeight(height)};
}

} // namespace

const std::vector<std::string>& CourseDetailsController::tilePictures() {
    // Built once, at the first call, and kept for the life of the program, so the reference handed
    // out stays valid. The list must not be empty, because the cells take a remainder by its size.
    static const std::vector<std::string> pictures = {"foundation_course@2x.png", "guess_topic@2x.png",
                                                      "hundred_course@2x.png",    "intensive_course@2x.png",
                                                      "Leading_course@2x.png",    "sprint_course@2x.png"};
    return pictures;
}

void CourseDetailsController::viewDidLoad() {
    ui::ProgressHud::shared().dismiss();
    setBarTitle(core::decodingHtmlEntities(m_titlestr));
    BarScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // The reply appends to the list, so it is emptied before the request. The request goes out
    // before the grid exists, and both orders of arrival work: an early reply is read when the
    // grid first asks for its items, a late one reloads it.
    m_courses.clear();
    loadCourses();
    buildHeader();
    buildGrid();
}

void CourseDetailsController::loadCourses() {
    // The strong reference held by the success callback keeps this screen alive while the reply is
    // pending, even if it has been popped meanwhile.
    auto self = sharedAs<CourseDetailsController>();
    VTHTTPManager::sharedInstance()->getMyclassCourseWithClassId(
        m_myId, false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("获取课程的数据：" + reply.toJson());
            for (auto& course : MyClassModel::listFromReply(reply))
                self->m_courses.push_back(std::move(course));
            // Null when the reply comes before buildGrid has run.
            if (self->m_collectionView) self->m_collectionView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

void CourseDetailsController::buildHeader() {
    auto& root = *view();
    // m_RsPercent goes into the sentence as it stands, so it has to bring its own percent sign if
    // one is to be seen.
    auto comparison =
        centredLine(designRect(60, 85, 200, 20), 16, "学习进度超过全班" + m_RsPercent + "的学员");
    comparison->setAdjustsFontSizeToFitWidth(true);
    root.addSubview(comparison);

    // Both sides use the width scale to keep the pie round, where designRect would stretch it.
    const double side = ui::scaleWidth(140);
    m_pie = std::make_shared<ProgressView>(ui::Rect(ui::scaleWidth(88), ui::scaleHeight(123.5), side, side));
    m_pie->setArcFinishColor(kPieColour);
    m_pie->setArcUnfinishColor(kPieColour);
    m_pie->setArcBackColor(ui::Color::rgb(238, 238, 238));
    // "67%" gives 0.67: the integer value of the text, in whole hundredths.
    m_pie->setPercent(static_cast<float>(core::Value(m_floatStr).integerValue()) / 100.0f);
    root.addSubview(m_pie);

    // On a screen 480 high the caption and the lesson share one line; other heights get two lines.
    if (ui::Screen::height() == 480) {
        root.addSubview(centredLine(designRect(80, 290, 160, 40), 13, "当前进度:" + m_str2));
    } else {
        root.addSubview(centredLine(designRect(130, 270, 60, 40), 15, "当前进度"));
        root.addSubview(centredLine(designRect(100, 300, 120, 20), 13, m_str2));
    }
}

void CourseDetailsController::buildGrid() {
    ui::FlowLayout layout;
    layout.itemSize = {ui::scaleWidth(68), ui::scaleWidth(91)};
    layout.sectionInset = {0, ui::scaleWidth(25), ui::scaleWidth(30), ui::scaleWidth(30)};
    // The grid runs from 339 to 599 in design units, so its height is the difference of the two
    // scaled values.
    const double top = ui::scaleHeight(339);
    m_collectionView = std::make_shared<ui::CollectionView>(
        ui::Rect(0, top, ui::Screen::width(), ui::scaleHeight(599) - top), layout);
    m_collectionView->setBackgroundColor(ui::Color::white());
    // The class is registered under the identifier that cellForItemAtIndexPath dequeues with; both
    // have to use kCellIdentifier.
    m_collectionView->registerCellClass<CollectionViewCell>(kCellIdentifier);
    m_collectionView->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    m_collectionView->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    view()->addSubview(m_collectionView);
}

std::shared_ptr<ui::CollectionViewCell>
CourseDetailsController::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    if (!cell) cell = std::make_shared<CollectionViewCell>();
    const auto item = static_cast<std::size_t>(indexPath.item());
    // The pictures repeat: item 7 takes 7 % 6 = 1, the second picture.
    cell->imgView->setImage(ui::Image::named(tilePictures()[item % tilePictures().size()]));
    if (item < m_courses.size()) cell->titleLabel->setText(shownText(m_courses[item]->C_Name()));
    return cell;
}

void CourseDetailsController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    // An item without a course behind it is ignored, which also keeps the access below within the
    // list.
    if (item >= m_courses.size()) return;
    const MyClassModel& course = *m_courses[item];
    core::log("点击了第" + std::to_string(item) + "个item");
    core::log(shownText(course.C_ID()));
    auto lessons = std::make_shared<SectionViewController>();
    lessons->setBigStr(m_titlestr);
    lessons->setTitlestr(shownText(course.C_Name()));
    lessons->setUserId(m_userId);
    // The next screen's id is that of the course, while this screen's own m_myId is the class id
    // sent with the request.
    lessons->setMyId(shownText(course.C_ID()));
    if (auto navigation = navigationController()) navigation->pushViewController(lessons, true);
}
