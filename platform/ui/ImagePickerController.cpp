/*
 * Holds one scripted answer for the whole process and hands it to the delegate of the picker on
 * screen. Scripting an answer replaces the one still waiting and, if a picker is up, posts a
 * delivery to the main loop; otherwise the picker posts it when it appears. The delivery checks
 * again that the answer is pending and the picker still shown, since either may have changed
 * before the loop ran.
 */
#include "platform/ui/ImagePickerController.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// The pending flag sets a scripted cancel, which has neither picture nor file, apart from having
// no answer at all.
struct Script {
    bool pending = false;
    ImagePtr picture; // nothing, and no file: a cancel
    std::shared_ptr<const std::string> file;
};

Script& script() {
    static Script answer;
    return answer;
}

bool& cameraAvailable() {
    static bool available = false;
    return available;
}

// Weak, so that this record does not keep a closed picker alive.
std::weak_ptr<ImagePickerController>& onScreen() {
    static std::weak_ptr<ImagePickerController> picker;
    return picker;
}

} // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    return type != SourceType::Camera || cameraAvailable();
}

void ImagePickerController::setCameraAvailable(bool available) {
    cameraAvailable() = available;
}

void ImagePickerController::reset() {
    script() = {};
    cameraAvailable() = false;
    onScreen().reset();
}

std::shared_ptr<ImagePickerController> ImagePickerController::shown() {
    return onScreen().lock();
}

// Without a picker on screen the answer just stays pending until viewDidAppear finds it.
void ImagePickerController::pick(ImagePtr picture) {
    script() = {true, std::move(picture), nullptr};
    if (auto picker = shown()) picker->deliverLater();
}

void ImagePickerController::pickFile(std::string bytes) {
    script() = {true, nullptr, std::make_shared<const std::string>(std::move(bytes))};
    if (auto picker = shown()) picker->deliverLater();
}

void ImagePickerController::cancel() {
    pick(nullptr);
}

void ImagePickerController::viewDidLoad() {
    view()->setBackgroundColor(Color::black());
    auto title = std::make_shared<Label>(Rect(0, 20, Screen::width(), 44));
    title->setText(m_sourceType == SourceType::Camera ? "相机" : "照片");
    title->setTextColor(Color::white());
    title->setTextAlignment(TextAlignment::Center);
    view()->addSubview(title);
}

void ImagePickerController::viewDidAppear(bool animated) {
    onScreen() = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    if (script().pending) deliverLater();
}

// Clears the record only if it still names this picker: another one may have appeared before this
// one went.
void ImagePickerController::viewDidDisappear(bool animated) {
    if (shown().get() == this) onScreen().reset();
}

// The posted task holds the picker weakly, so one destroyed before the loop runs is skipped and
// the answer stays pending.
void ImagePickerController::deliverLater() {
    std::weak_ptr<ImagePickerController> weak =
        std::static_pointer_cast<ImagePickerController>(shared_from_this());
    core::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->deliver();
    });
}

void ImagePickerController::deliver() {
    // Two deliveries can be queued, say by two picks in a row: the first takes the latest answer
    // and the second stops here.
    if (!script().pending || shown().get() != this) return;
    Script answer = std::move(script());
    // Emptied before the delegate is called, so that an answer scripted inside the callback is
    // kept for later.
    script() = {};
    // Keeps the picker alive to the end of the call, even if the delegate drops the last other
    // reference to it.
    auto keep = shared_from_this();
    auto target = delegate();
    if (!target) {
        // Nobody is left to take the answer or close the picker: it closes itself, as the phone's own
        // picker does, rather than stay on the screen with no way out.
        core::log("image picker: no delegate for the answer");
        dismissViewController(true);
        return;
    }
    if (answer.file) {
        target->imagePickerControllerDidFinishPickingMedia(*this,
                                                           {kImageType, nullptr, nullptr, answer.file});
        return;
    }
    if (!answer.picture) {
        target->imagePickerControllerDidCancel(*this);
        return;
    }
    PickedMedia media{kImageType, answer.picture, m_allowsEditing ? centredSquare(answer.picture) : nullptr,
                      nullptr};
    target->imagePickerControllerDidFinishPickingMedia(*this, media);
}

ImagePtr ImagePickerController::centredSquare(const ImagePtr& picture) {
    if (!picture || !picture->hasPixels()) return picture;
    const int width = picture->pixelWidth();
    const int height = picture->pixelHeight();
    const int side = std::min(width, height);
    // For 400 x 300 pixels the side is 300, left is 50 and top is 0; an odd remainder rounds down.
    const int left = (width - side) / 2;
    const int top = (height - side) / 2;
    const auto& source = picture->pixels();
    std::vector<std::uint8_t> square;
    square.reserve(static_cast<std::size_t>(side) * side * 4);
    for (int y = top; y < top + side; ++y) {
        // Pixels take four bytes each and rows follow one another without padding, so a row starts
        // at (y * width + left) * 4.
        const auto row = source.begin() + (static_cast<std::ptrdiff_t>(y) * width + left) * 4;
        square.insert(square.end(), row, row + static_cast<std::ptrdiff_t>(side) * 4);
    }
    return Image::fromPixels(side, side, std::move(square), picture->scale());
}

} // namespace ui
