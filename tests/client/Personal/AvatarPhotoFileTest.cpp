// A photo picked as a file (as the shell's `pick` hands it over) becomes the same avatar as the same
// photo handed over decoded: the same round preview, the same stored and uploaded JPEG.
#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/ModifyPicViewController.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoder.h"

namespace {

// Gradients and grain, as a camera's picture has, encoded as a JPEG wider than high.
std::string photoJpeg(int width, int height) {
    std::vector<std::uint8_t> pixels;
    unsigned seed = 5;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto grain = static_cast<int>((seed >> 16) % 7);
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(240 * x / width + grain),
                                         static_cast<std::uint8_t>(200 * y / height + grain),
                                         static_cast<std::uint8_t>(90 + grain), 255});
        }
    return image::ImageEncoder::encodeJpeg(*ui::Image::fromPixels(width, height, std::move(pixels)), 0.9);
}

class AvatarPhotoFileTest : public PersonalTest {
protected:
    // The stored JPEG and the preview's pixels after choosing a picture the given way.
    std::pair<std::string, std::vector<std::uint8_t>> choose(const std::function<void()>& pick) {
        auto screen = std::make_shared<ModifyPicViewController>();
        auto stack = push(screen);
        screen->view()->viewWithTag(ModifyPicViewController::kAlbumTag)->tap();
        settle();
        pick();
        settle();
        EXPECT_FALSE(stack->presentedViewController());
        const auto preview = screen->headPorimg()->image();
        return {core::readWholeFile(core::Sandbox::documents() + "/image.png").value_or(""),
                preview ? preview->pixels() : std::vector<std::uint8_t>()};
    }
};

TEST_F(AvatarPhotoFileTest, APictureFileMakesTheAvatarItsDecodedPictureMakes) {
    const std::string photo = photoJpeg(900, 600);
    const auto fromFile = choose([&] { ui::ImagePickerController::pickFile(photo); });
    const auto fromPicture =
        choose([&] { ui::ImagePickerController::pick(image::ImageDecoder::decode(photo)); });
    ASSERT_FALSE(fromFile.first.empty());
    EXPECT_TRUE(fromFile.first == fromPicture.first) << "the stored and uploaded JPEG";
    ASSERT_EQ(fromFile.second.size(), 250u * 250 * 4);
    EXPECT_TRUE(fromFile.second == fromPicture.second) << "the round preview";

    // A file that is no picture changes nothing.
    choose([] { ui::ImagePickerController::pickFile(std::string("\xff\xd8\xff not a JPEG after all")); });
    EXPECT_TRUE(logged("avatar: the chosen picture cannot be used"));
    EXPECT_EQ(core::readWholeFile(core::Sandbox::documents() + "/image.png").value_or(""), fromPicture.first);
}

} // namespace
