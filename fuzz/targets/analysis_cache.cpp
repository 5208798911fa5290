// The analysis caches in Library, as the review screens read them back.
#include "fuzz/FuzzSupport.h"

#include "client/App/Basics/CleanClass.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"

// Writes the same input bytes as both cache files, so the two readers must return equal values,
// either missing or an array. An array is then saved and read back with its size kept, and after
// cleanBoth both fileManager checks must be false.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useTemporaryHome();
    fuzz::quietLog();
    fuzz::emptyFolder(core::Sandbox::library());
    std::string_view bytes = fuzz::textOf(data, size);
    core::writeFileAtomically(*core::Sandbox::libraryPath(CleanClass::kAllFileName), bytes);
    core::writeFileAtomically(*core::Sandbox::libraryPath(CleanClass::kErrorFileName), bytes);

    core::Value all = CleanClass::readAllArr();
    core::Value wrong = CleanClass::readErrorArr();
    FUZZ_CHECK(all.isMissing() || all.isArray());
    FUZZ_CHECK(all == wrong);
    if (all.isArray()) {
        CleanClass::saveAll(all);
        // Only the element count is compared, not the elements.
        FUZZ_CHECK(CleanClass::readAllArr().size() == all.size());
    }
    CleanClass::cleanBoth();
    FUZZ_CHECK(!CleanClass::fileManagerAll() && !CleanClass::fileManagerError());
    return 0;
}
