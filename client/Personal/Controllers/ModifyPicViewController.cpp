/*
 * Lets the student pick a picture, prepares it and uploads it as the new avatar. A tapped source
 * row opens the picker, whose answer becomes a scaled JPEG in m_fileData and a round preview; 完成
 * then sends those bytes in a multipart form. m_sentData keeps a copy of what the last upload
 * carried, and comparing it with m_fileData tells whether a newer choice is still waiting. An
 * accepted upload closes the screen, at once or, through m_closeWhenShown, when it shows again.
 */
#include "client/Personal/Controllers/ModifyPicViewController.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/TitleBar.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Model/AvatarPicture.h"
#include "client/Personal/View/PersonalBar.h"
#include "client/Personal/View/PersonRowArrow.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/ParamText.h"
#include "platform/core/Sandbox.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include <filesystem>

namespace {

// The tag is what buttonAction later tells the rows apart by; the caller wires the tap and adds
// the row. The arrow is centred by height: a row of 35 with an arrow of 15 puts it 10 from the
// top.
std::shared_ptr<ui::Button> sourceRow(double y, const char* title, int tag) {
    const double width = ui::Screen::width();
    const double height = ui::scaleHeight(35);
    auto row = std::make_shared<ui::Button>(ui::Rect(0, y, width, height));
    row->setBackgroundColor(ui::Color::white());
    row->setTag(tag);
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, width - 60, height));
    label->setText(title);
    label->setFont(ui::Font::system(15));
    row->addSubview(label);
    const double side = ui::scaleHeight(15);
    auto arrow = PersonRowArrow::make();
    arrow->setFrame({width - 25 - side, (height - side) / 2, side, side});
    row->addSubview(arrow);
    return row;
}

} // namespace

ModifyPicViewController::~ModifyPicViewController() {
    // The upload's callbacks hold the screen weakly, so one that still arrived would find nothing
    // to call; cancelling ends the transfer itself.
    if (m_upload) m_upload->cancel();
}

void ModifyPicViewController::viewDidLoad() {
    const double width = ui::Screen::width();
    view()->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    TitleBar::build(*view(), "设置头像", weakStep(*this, &ModifyPicViewController::leftbutton));

    // Screens 480 points high get a band 9 points lower, which moves up everything below, since
    // the rows are placed from the band's lower edge.
    const double bandHeight = ui::scaleHeight(156) - (ui::Screen::height() == 480 ? 9 : 0);
    m_topView = std::make_shared<ui::View>(ui::Rect(0, TitleBar::kHeight, width, bandHeight));
    m_topView->setBackgroundColor(ui::Color::rgb(230, 230, 230));
    // The preview keeps its share of the width: 100 points at 320, about 117 at 375.
    const double side = width * 100 / 320;
    m_headPorimg =
        std::make_shared<ui::ImageView>(ui::Rect((width - side) / 2, (bandHeight - side) / 2, side, side));
    // Half the side as radius makes the square a circle, and clipping is needed for the picture
    // itself to follow it.
    m_headPorimg->setCornerRadius(side / 2);
    m_headPorimg->setClipsToBounds(true);
    // The current avatar comes when it has arrived, the screen usable meanwhile; an address that
    // yields no picture leaves the preview empty. A picture the student chose first stays.
    const auto weak = weakSelf(*this);
    ui::ImageLoader::fetchForView(
        *m_headPorimg, m_headIMG, [weak](ui::View& preview, std::string_view bytes) {
            const auto self = weak.lock();
            if (!self || !self->m_fileData.empty()) return;
            // The loader hands the view back as a plain ui::View; the cast holds because
            // m_headPorimg, an image view, is what was passed in.
            static_cast<ui::ImageView&>(preview).setImage(AvatarPicture::fromData(bytes));
        });
    m_topView->addSubview(m_headPorimg);
    view()->addSubview(m_topView);

    const double top = m_topView->frame().maxY();
    auto album = sourceRow(top, "从相册里选一张", kAlbumTag);
    // The extra point leaves room for the separator, which is placed at the lower edge of the
    // album row and is 1 high.
    auto camera = sourceRow(top + ui::scaleHeight(35) + 1, "拍一张照片", kCameraTag);
    for (const auto& row : {album, camera}) {
        onTap(*row, this, weakAction(*this, &ModifyPicViewController::buttonAction));
        view()->addSubview(row);
    }
    auto line = std::make_shared<ui::View>(
        ui::Rect(ui::scaleWidth(10), album->frame().maxY(), width - ui::scaleWidth(10), 1));
    line->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    view()->addSubview(line);

    auto done = std::make_shared<ui::Button>(ui::Rect(ui::scaleWidth(10),
                                                      camera->frame().maxY() + ui::scaleHeight(60),
                                                      width - 2 * ui::scaleWidth(10), ui::scaleHeight(30)));
    done->setTitle("完成");
    done->setTitleColor(ui::Color::white());
    done->setBackgroundColor(ui::Color::rgb(41, 204, 216));
    onTap(*done, this, weakAction(*this, &ModifyPicViewController::OKAction));
    view()->addSubview(done);
}

void ModifyPicViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    PersonalBar::hideTabBar(*this);
    // Read at each appearance, so an upload carries the value that was stored when the screen last
    // came up.
    m_userID = scalarText(SignInKeys::accessToken());
}

void ModifyPicViewController::viewDidAppear(bool animated) {
    // An upload that ended while the picker lay over the screen closes it now, unless the student
    // chose another picture there: that one waits for its own 完成.
    if (!m_closeWhenShown) return;
    // Cleared before the pop, so one finished upload closes the screen at most once.
    m_closeWhenShown = false;
    if (m_fileData == m_sentData) LateReply::pop(*this);
}

void ModifyPicViewController::viewWillDisappear(bool animated) {
    if (auto tabs = tabBarController()) tabs->view()->setFrame(ui::Screen::bounds());
}

void ModifyPicViewController::leftbutton() {
    PersonalBar::leave(*this);
}

void ModifyPicViewController::buttonAction(ui::Control& sender) {
    using Source = ui::ImagePickerController::SourceType;
    if (sender.tag() == kAlbumTag) {
        presentPicker(Source::PhotoLibrary);
        return;
    }
    if (sender.tag() != kCameraTag) return;
    // Checked here because presentPicker would still present a picker for a source that is not
    // available, only without setting that source. Without a camera the tap ends with a log line.
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
        core::log("模拟其中无法打开照相机,请在真机中使用");
        return;
    }
    presentPicker(Source::Camera);
}

void ModifyPicViewController::presentPicker(ui::ImagePickerController::SourceType source) {
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setDelegate(sharedAs<ui::ImagePickerControllerDelegate>());
    // Editing is what provides the editedImage that the finish callback scales when the media
    // comes without file data.
    picker->setAllowsEditing(true);
    if (ui::ImagePickerController::isSourceTypeAvailable(source)) {
        picker->setSourceType(source);
        picker->setMediaTypes({ui::ImagePickerController::kImageType});
    }
    presentViewController(picker, true);
}

ui::ImagePtr ModifyPicViewController::imageWithImage(const ui::ImagePtr& image, int width, int height) {
    return AvatarPicture::scaledToSize(image, width, height);
}

ui::ImagePtr ModifyPicViewController::circleImage(const ui::ImagePtr& image, double inset) {
    return AvatarPicture::circleImage(image, inset);
}

void ModifyPicViewController::imagePickerControllerDidFinishPickingMedia(ui::ImagePickerController& picker,
                                                                         const ui::PickedMedia& media) {
    if (media.mediaType != ui::ImagePickerController::kImageType) return;
    // A picture handed over as its file is framed and scaled as it is decoded: a photo never lies
    // whole in memory.
    auto scaled = media.imageData
                      ? AvatarPicture::centredSquareOfFile(*media.imageData, AvatarPicture::kSide)
                      : imageWithImage(media.editedImage, AvatarPicture::kSide, AvatarPicture::kSide);
    // Encoded before anything is stored or shown, so that a failure leaves preview, bytes and file
    // as they were. The JPEG holds the scaled square; the circle is cut afterwards and for the
    // preview only.
    std::string jpeg = AvatarPicture::jpegData(scaled, AvatarPicture::kJpegQuality);
    if (jpeg.empty()) {
        // A picture without pixels cannot become an avatar; what was chosen before stays.
        core::log("avatar: the chosen picture cannot be used");
        picker.dismissViewController(true);
        return;
    }
    m_headPorimg->setImage(circleImage(scaled, 1));
    // From here on m_fileData is not empty, which lets OKAction upload and keeps a late download
    // of the old avatar from replacing the preview.
    m_fileData = std::move(jpeg);
    const std::string documents = core::Sandbox::documents();
    std::error_code ignored;
    // The error_code form does not throw; if the folder cannot be made, the write below fails and
    // is logged.
    std::filesystem::create_directories(documents, ignored);
    const std::string path = documents + "/" + kFileName;
    // The path is published only after a successful write, so a failed one leaves the earlier path
    // in place. The upload does not depend on the file, as it sends the bytes in memory.
    if (core::writeFileAtomically(path, m_fileData)) {
        m_filePath = path;
        SignInKeys::setNewImageFilePath(core::Value(m_filePath));
    } else {
        core::log("avatar: cannot write " + path);
    }
    picker.dismissViewController(true);
}

void ModifyPicViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(true);
    core::log("您取消了选择图片");
}

void ModifyPicViewController::fillForm(net::MultipartUploader& upload, const std::string& studentID,
                                       const std::string& jpeg) {
    // One string serves both as the Student part and as the input of the signature. Building it
    // twice, or changing it between the two calls, could leave a signature that does not fit the
    // text sent.
    const std::string student = core::paramText({"StudentID", "func"}, {studentID, std::string(kFunc)});
    upload.addText("Student", student);
    upload.addText("MD5code", core::requestSignature(student));
    // No test picture ships with the application, so its path is empty.
    upload.addText("SetUserHeadImg", "");
    upload.addFile("UserHeadImgFile", kUploadFileName, "image/jpeg", jpeg);
}

void ModifyPicViewController::OKAction() {
    if (m_fileData.empty()) {
        core::log("avatar: no picture chosen, nothing to upload");
        return;
    }
    if (m_upload) m_upload->cancel();
    // The copy must be taken before the start, because the completion compares against it. If A is
    // sent and B is chosen meanwhile, m_fileData is B and m_sentData is A, and the screen stays
    // open.
    m_sentData = m_fileData;
    // A close still pending belongs to the earlier upload; left set, it could shut the screen
    // before this one has ended.
    m_closeWhenShown = false;
    m_upload = std::make_unique<net::MultipartUploader>(AppConfig::siteBaseAddress() + kUploadPath);
    fillForm(*m_upload, m_userID, m_fileData);
    // The uploader is owned by the screen, so a strong capture here would make the two keep each
    // other alive.
    const auto weak = weakSelf(*this);
    m_upload->start(
        [weak](const net::HttpResponse& response) {
            if (auto self = weak.lock()) self->urlRequestFinish(response);
        },
        [weak](const net::HttpResponse& response) {
            if (auto self = weak.lock()) self->urlRequestFailed(response);
        });
}

void ModifyPicViewController::urlRequestFinish(const net::HttpResponse& response) {
    // Only an accepted upload ends the screen; a refusal or an error page leaves it for another try.
    if (response.status < 200 || response.status > 299) {
        urlRequestFailed(response);
        return;
    }
    // The site holds the picture sent. One chosen since waits for its own 完成, on this screen.
    if (m_fileData != m_sentData) {
        core::log("avatar: uploaded; the picture chosen since is not sent yet");
        return;
    }
    // Under the picker, opened again while the upload ran, the screen closes once it shows again.
    if (!LateReply::pop(*this)) m_closeWhenShown = true;
}

void ModifyPicViewController::urlRequestFailed(const net::HttpResponse& response) {
    // Nothing is reset, so the chosen picture is still held and another 完成 sends it again.
    core::log("failed");
}
