// A download-list file as the next activation loads it: records of any shape, damaged archives.
#include "fuzz/FuzzSupport.h"

#include "client/Video/DWDownloadItems.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useTemporaryHome();
    fuzz::quietLog();
    fuzz::emptyFolder(core::Sandbox::documents());
    auto path = core::Sandbox::documentPath(DWDownloadItems::kDownloadingFileName);
    core::writeFileAtomically(*path, fuzz::textOf(data, size));

    DWDownloadItems list(DWDownloadItems::kDownloadingFileName);
    for (const auto& item : *list.items()) {
        (void)item->description();
        (void)item->getDownloadStatusImage();
        std::string describe, imagePath;
        item->getDownloadStatusDescribe(describe, imagePath);
    }
    // The list written back reads back with the same records.
    FUZZ_CHECK(list.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    DWDownloadItems again(DWDownloadItems::kDownloadingFileName);
    FUZZ_CHECK(again.items()->size() == list.items()->size());
    for (std::size_t i = 0; i < list.items()->size(); ++i)
        FUZZ_CHECK((*again.items())[i]->videoId() == (*list.items())[i]->videoId());
    return 0;
}
