// The user-defaults file as the next run finds it, whatever it holds: the store must read what it can,
// keep working, and write a sound file again.
#include "fuzz/FuzzSupport.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useTemporaryHome();
    fuzz::quietLog();
    auto& defaults = core::UserDefaults::standard();
    fuzz::emptyFolder(core::Sandbox::preferences());
    core::writeFileAtomically(defaults.path(), fuzz::textOf(data, size));
    defaults.reload();

    (void)defaults.dictionaryRepresentation().text();
    for (const char* key : {"access_token", "login", "name", "headImg", "status", "date", "firstLaunch"}) {
        (void)defaults.stringForKey(key).text();
        (void)defaults.boolForKey(key);
        (void)defaults.integerForKey(key);
    }

    // The store keeps working over whatever it found, and everything it kept writes and reads back.
    const core::Value found = defaults.dictionaryRepresentation();
    FUZZ_CHECK(fuzz::textsAreUtf8(found));
    defaults.setObject(core::Value("YES"), "login");
    FUZZ_CHECK(defaults.synchronize());
    defaults.reload();
    FUZZ_CHECK(defaults.stringForKey("login") == core::Value("YES"));
    FUZZ_CHECK(defaults.dictionaryRepresentation().size() ==
               found.size() + (found.contains("login") ? 0 : 1));
    return 0;
}
