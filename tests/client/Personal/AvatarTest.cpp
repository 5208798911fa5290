#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/ModifyPicViewController.h"
#include "client/Personal/Controllers/PersonMainController.h"
#include "platform/core/FileUtil.h"
#include "platform/core/ParamText.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/image/ImageDecoder.h"

namespace {

const char* kUpload = "Function/AppApi.ashx";

// Left half red, right half blue: after the centred square and the scaling both colours remain.
ui::ImagePtr photo(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            pixels.insert(pixels.end(),
                          {std::uint8_t(left ? 220 : 20), 30, std::uint8_t(left ? 30 : 220), 255});
        }
    return ui::Image::fromPixels(width, height, std::move(pixels));
}

class AvatarTest : public PersonalTest {
protected:
    std::shared_ptr<ModifyPicViewController> open(const std::string& avatar = "images/avatar/10001.png") {
        auto screen = std::make_shared<ModifyPicViewController>();
        screen->setHeadIMG(server().baseUrl() + avatar);
        m_stack = push(screen);
        return screen;
    }
    void choose(ModifyPicViewController& screen, ui::ImagePtr picture,
                int tag = ModifyPicViewController::kAlbumTag) {
        screen.view()->viewWithTag(tag)->tap();
        settle();
        EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImagePickerController>(m_stack->presentedViewController()));
        ui::ImagePickerController::pick(std::move(picture));
        settle();
    }
    std::string storedFile() const {
        return core::readWholeFile(core::Sandbox::documents() + "/image.png").value_or("");
    }
    std::shared_ptr<ui::NavigationController> m_stack;
};

TEST_F(AvatarTest, APickedPictureBecomesA250SquareJpegInDocumentsAndARoundPreview) {
    auto screen = open();
    ASSERT_TRUE(screen->headPorimg()->image() && screen->headPorimg()->image()->hasPixels());
    choose(*screen, photo(400, 300));
    EXPECT_FALSE(m_stack->presentedViewController());
    const std::string stored = storedFile();
    EXPECT_EQ(stored, screen->fileData());
    auto decoded = image::ImageDecoder::decode(stored);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 250);
    EXPECT_EQ(decoded->pixelHeight(), 250);
    EXPECT_EQ(SignInKeys::newImageFilePath().text(), core::Sandbox::documents() + "/image.png");
    auto preview = screen->headPorimg()->image();
    ASSERT_TRUE(preview && preview->hasPixels());
    EXPECT_EQ(preview->pixels()[3], 0); // a clear corner

    // A second picture replaces the first everywhere; a cancel keeps it.
    choose(*screen, photo(100, 400));
    const std::string second = storedFile();
    EXPECT_NE(second, stored);
    screen->view()->viewWithTag(ModifyPicViewController::kAlbumTag)->tap();
    settle();
    ui::ImagePickerController::cancel();
    settle();
    EXPECT_FALSE(m_stack->presentedViewController());
    EXPECT_TRUE(logged("您取消了选择图片"));
    EXPECT_EQ(storedFile(), second);
    EXPECT_EQ(screen->fileData(), second);
}

// A host that holds the current avatar holds nothing up: the screen is there at once and works, the
// avatar shows when it comes, and one that comes after the student chose a picture is not shown.
TEST_F(AvatarTest, TheScreenDoesNotWaitForTheCurrentAvatar) {
    for (const char* avatar : {"images/avatar/10001.png", "images/avatar/10002.png"})
        injectFault(avatar, server::Fault::delay(30, true));
    auto screen = open();
    EXPECT_EQ(m_stack->topViewController(), screen);
    EXPECT_FALSE(screen->headPorimg()->image());
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 10));
    server().releaseDelayed();
    settle();
    ASSERT_TRUE(screen->headPorimg()->image());
    EXPECT_TRUE(screen->headPorimg()->image()->hasPixels());

    m_stack->popViewController(false);
    screen = open("images/avatar/10002.png");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 10));
    choose(*screen, photo(64, 64));
    const auto chosen = screen->headPorimg()->image();
    server().releaseDelayed();
    settle();
    EXPECT_EQ(screen->headPorimg()->image(), chosen);
}

TEST_F(AvatarTest, TheCameraOpensOnlyWhereThereIsOne) {
    auto screen = open();
    screen->view()->viewWithTag(ModifyPicViewController::kCameraTag)->tap();
    settle();
    EXPECT_FALSE(m_stack->presentedViewController());
    EXPECT_TRUE(logged("模拟其中无法打开照相机,请在真机中使用"));
    ui::ImagePickerController::setCameraAvailable(true);
    screen->view()->viewWithTag(ModifyPicViewController::kCameraTag)->tap();
    settle();
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(m_stack->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::Camera);
    EXPECT_TRUE(picker->allowsEditing());
}

TEST_F(AvatarTest, TheFormCarriesItsPartsInOrderAndTheSiteKeepsThePicture) {
    net::MultipartUploader form("http://unused/");
    ModifyPicViewController::fillForm(form, "12345", "JPEG");
    const auto& parts = form.request().parts;
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "Student");
    EXPECT_EQ(parts[0].value, "{'StudentID':'12345','func':'SetUserHeadImg'}");
    EXPECT_EQ(parts[1].name, "MD5code");
    EXPECT_EQ(parts[1].value, core::requestSignature(parts[0].value));
    EXPECT_EQ(parts[2].name, "SetUserHeadImg");
    EXPECT_EQ(parts[2].value, "");
    EXPECT_EQ(parts[3].name, "UserHeadImgFile");
    EXPECT_EQ(parts[3].fileName, "SetUserHeadImg.jpg");
    EXPECT_EQ(parts[3].contentType, "image/jpeg");
    EXPECT_EQ(form.request().timeout, 10);

    auto screen = open();
    choose(*screen, photo(300, 300));
    tap(screen, "完成");
    const auto received = requestsTo(kUpload);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].signatureOk, true);
    ASSERT_EQ(received[0].files.size(), 1u);
    EXPECT_EQ(received[0].files[0].content, screen->fileData());
    EXPECT_EQ(m_stack->viewControllers().size(), 1u);

    // The hub now shows the uploaded picture.
    auto hub = std::make_shared<PersonMainController>();
    push(hub);
    EXPECT_NE(hub->S_Head().find("images/avatar/upload/"), std::string::npos);
    auto avatar = hub->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->pixelWidth(), 250);
}

TEST_F(AvatarTest, OnlyAnAcceptedUploadClosesTheScreen) {
    auto screen = open();
    tap(screen, "完成"); // nothing chosen yet: nothing is sent
    EXPECT_EQ(requestCount(kUpload), 0);
    choose(*screen, photo(64, 64));
    injectFault(kUpload, server::Fault::of(server::Fault::Kind::Http500));
    tap(screen, "完成");
    EXPECT_EQ(requestCount(kUpload), 1);
    EXPECT_TRUE(logged("failed"));
    EXPECT_EQ(m_stack->viewControllers().size(), 2u);
    // A completion after the screen left is ignored.
    injectFault(kUpload, server::Fault::delay(1));
    button(screen, "完成")->tap();
    m_stack->popViewController(false);
    settle();
    EXPECT_EQ(m_stack->viewControllers().size(), 1u);
}

// The upload is slow and shows nothing, so the student opens the album again meanwhile; the upload
// ends under the picker. The screen stays under it to take the picker's answer: a cancel brings the
// student back to a screen that closes, its picture sent; another picture stays on the screen, and
// its 完成 sends it.
TEST_F(AvatarTest, AnUploadEndingUnderThePickerLeavesTheScreenToTakeItsAnswer) {
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another picture" : "cancelled");
        auto screen = open();
        choose(*screen, photo(64, 64));
        const std::string first = screen->fileData();
        clearRequestLog();
        holdRequests(kUpload);
        tap(screen, "完成");
        ASSERT_TRUE(waitForHeld());
        screen->view()->viewWithTag(ModifyPicViewController::kAlbumTag)->tap();
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<ui::ImagePickerController>(m_stack->presentedViewController()));
        releaseHeld();
        settle();
        EXPECT_EQ(m_stack->topViewController()->className(), "ModifyPicViewController")
            << "the screen stays under the picker";

        if (another)
            ui::ImagePickerController::pick(photo(90, 40));
        else
            ui::ImagePickerController::cancel();
        settle();
        EXPECT_FALSE(m_stack->presentedViewController()) << "the picker closed";
        auto sent = requestsTo(kUpload);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].files.size(), 1u);
        EXPECT_EQ(sent[0].files[0].content, first);
        if (another) {
            ASSERT_EQ(m_stack->topViewController(), screen) << "the new picture waits for 完成";
            EXPECT_NE(screen->fileData(), first);
            tap(screen, "完成");
            sent = requestsTo(kUpload);
            ASSERT_EQ(sent.size(), 2u);
            ASSERT_EQ(sent[1].files.size(), 1u);
            EXPECT_EQ(sent[1].files[0].content, screen->fileData());
        }
        EXPECT_EQ(m_stack->viewControllers().size(), 1u) << "the screen closed";
    }
}

} // namespace
