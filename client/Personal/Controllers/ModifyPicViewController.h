#pragma once

#include "platform/net/MultipartUploader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// Replaces the avatar: shows the current one, takes a new picture from the album or the camera,
// keeps it as a 250 x 250 JPEG in Documents and uploads it to the web site's handler.
class ModifyPicViewController : public ui::ViewController, public ui::ImagePickerControllerDelegate {
public:
    static constexpr int kAlbumTag = 100;
    static constexpr int kCameraTag = 101;
    // A file of Documents and a name in the form, not pictures of the application: written in two
    // pieces so that they are not taken for resources.
    static constexpr const char* kFileName = "image"
                                             ".png";
    static constexpr const char* kUploadFileName = "SetUserHeadImg"
                                                   ".jpg";
    static constexpr const char* kUploadPath = "Function/AppApi.ashx";
    static constexpr const char* kFunc = "SetUserHeadImg";

    ModifyPicViewController() = default;
    ~ModifyPicViewController() override;
    std::string className() const override { return "ModifyPicViewController"; }

    const std::string& headIMG() const { return m_headIMG; }
    void setHeadIMG(std::string address) { m_headIMG = std::move(address); }
    const std::string& userID() const { return m_userID; }
    const std::string& fileData() const { return m_fileData; }
    const std::string& filePath() const { return m_filePath; }
    const std::shared_ptr<ui::ImageView>& headPorimg() const { return m_headPorimg; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void buttonAction(ui::Control& sender);
    void OKAction();
    void urlRequestFinish(const net::HttpResponse& response);
    void urlRequestFailed(const net::HttpResponse& response);
    void leftbutton();

    void imagePickerControllerDidFinishPickingMedia(ui::ImagePickerController& picker,
                                                    const ui::PickedMedia& media) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    static ui::ImagePtr imageWithImage(const ui::ImagePtr& image, int width, int height);
    static ui::ImagePtr circleImage(const ui::ImagePtr& image, double inset);

    // The form's parts for the student: the parameter text, its signature, the test picture's path
    // (none ships) and the JPEG.
    static void fillForm(net::MultipartUploader& upload, const std::string& studentID,
                         const std::string& jpeg);

private:
    void presentPicker(ui::ImagePickerController::SourceType source);

    std::string m_headIMG;
    std::string m_userID;
    std::string m_fileData;
    std::string m_filePath;
    std::shared_ptr<ui::View> m_topView;
    std::shared_ptr<ui::ImageView> m_headPorimg;
    std::unique_ptr<net::MultipartUploader> m_upload;
    // The JPEG of the last upload started, and whether its completion came while the screen was not
    // the one shown (the picker over it) and is to close it when it shows again.
    std::string m_sentData;
    bool m_closeWhenShown = false;
};
