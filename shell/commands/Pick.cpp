// The image picker's stand-in: the picture it hands back next (or a cancel), and whether the device
// has a camera.
#include "platform/core/FileUtil.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/ImagePickerController.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"

namespace shell {

namespace {

bool pick(Shell& shell, const Arguments& arguments) {
    if (arguments.name == "cancel") {
        ui::ImagePickerController::cancel();
        return true;
    }
    const auto bytes = core::readWholeFile(arguments.name);
    if (!bytes) return shell.fail("pick: cannot read " + arguments.name);
    // Handed over as a file: the screen that takes it decodes what it needs of a large photo.
    if (!image::ImageDecoder::isPng(*bytes) && !image::ImageDecoder::isJpeg(*bytes))
        return shell.fail("pick: " + arguments.name + " is no PNG or JPEG picture");
    ui::ImagePickerController::pickFile(std::move(*bytes));
    return true;
}

bool camera(Shell& shell, const Arguments& arguments) {
    ui::ImagePickerController::setCameraAvailable(arguments.words.at(0) == "on");
    return true;
}

const CommandRegistration kPick{{
    .name = "pick",
    .usage = "pick FILE | cancel",
    .help = "script what the image picker hands back next: the picture in FILE (PNG or JPEG), or a cancel",
    .parse = arguments::text("pick needs a picture file or cancel"),
    .run = pick,
}};
const CommandRegistration kCamera{{
    .name = "camera",
    .usage = "camera on|off",
    .help = "whether the device has a camera for the image picker (off at start)",
    .parse = arguments::choice({"on", "off"}, "camera takes on or off"),
    .run = camera,
}};

} // namespace

} // namespace shell
