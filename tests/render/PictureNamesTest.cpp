// Every picture the application names in its code has a resource, so no screen shows a placeholder
// for one of its own pictures. The names are read from the sources: the argument of Image::named,
// and every text that names a picture file ("x.png", "x.jpg"), a scale of one ("x@2x") or ends in
// a picture's size ("x_30x30").
#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace {

// name -> the first place it is used, "file:line".
std::map<std::string, std::string> pictureNamesInCode(const std::filesystem::path& folder) {
    static const std::regex kNamed(R"re(Image::named\(\s*"([^"\\]*)")re");
    static const std::regex kLiteral(
        R"re("([^"\\/%@.][^"\\/%]*(\.png|\.jpg|@[123]x[^"\\/%]*|_[0-9]+x[0-9]+))")re");
    std::map<std::string, std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string text = core::readWholeFile(entry.path().string()).value_or("");
        for (const std::regex* pattern : {&kNamed, &kLiteral})
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
                const std::string name = (*it)[1].str();
                const auto line = 1 + std::count(text.begin(), text.begin() + it->position(), '\n');
                names.emplace(name,
                              entry.path().lexically_relative(folder).string() + ":" + std::to_string(line));
            }
    }
    return names;
}

TEST(PictureNames, EveryPictureTheClientNamesHasAResource) {
    const auto client = std::filesystem::path(VELTARO_SOURCE_DIR) / "client";
    const auto names = pictureNamesInCode(client);
    ASSERT_GT(names.size(), 50u) << "the client's sources were not found in " << client;
    for (const auto& [name, where] : names)
        EXPECT_TRUE(core::Sandbox::imageFile(name, 2))
            << "no picture \"" << name << "\" (named at client/" << where << ") in "
            << core::Sandbox::bundle() << "; add resources/images/" << core::Sandbox::imageBaseName(name)
            << ".svg";
}

} // namespace
