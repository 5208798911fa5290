#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ImagePickerController;

// What the picker hands back when a picture was chosen.
struct PickedMedia {
    std::string mediaType;
    ImagePtr originalImage;
    // The picture as the person framed it: the centred square of the original.
    ImagePtr editedImage;
    // The picked file's bytes, undecoded, when the picture came as a file: a photo is large, and
    // whoever takes it decodes what it needs of it. The two images are then nothing.
    std::shared_ptr<const std::string> imageData;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMedia(ImagePickerController& picker,
                                                            const PickedMedia& media) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

// The stand-in of the system's image picker, presented modally. There is no album and no camera
// here: the picture it hands back is scripted (the shell's `pick`, tests). A scripted answer goes to
// the picker on screen, or waits for the next one presented; it is delivered on a later loop pass. A
// picker whose delegate is gone closes itself when the answer comes.
class ImagePickerController : public ViewController {
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    static constexpr const char* kImageType = "public.image";

    ImagePickerController() = default;
    std::string className() const override { return "ImagePickerController"; }

    // The album is always there; the camera only when switched on (`camera on`).
    static bool isSourceTypeAvailable(SourceType type);
    static void setCameraAvailable(bool available);

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    const std::vector<std::string>& mediaTypes() const { return m_mediaTypes; }
    void setMediaTypes(std::vector<std::string> types) { m_mediaTypes = std::move(types); }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ImagePickerControllerDelegate>& delegate) {
        m_delegate = delegate;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Scripts the next answer: a picture (nothing for a cancel), or the bytes of a picture's file.
    static void pick(ImagePtr picture);
    static void pickFile(std::string bytes);
    static void cancel();
    // Forgets a scripted answer and the camera switch (between tests).
    static void reset();
    // The picker on screen, if any.
    static std::shared_ptr<ImagePickerController> shown();

    // The centred square of a picture of decoded pixels; the picture itself when it has none.
    static ImagePtr centredSquare(const ImagePtr& picture);

private:
    void deliverLater();
    void deliver();

    SourceType m_sourceType = SourceType::PhotoLibrary;
    std::vector<std::string> m_mediaTypes{kImageType};
    bool m_allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
};

} // namespace ui
