/*
 * Keeps two question arrays as separate files, with both pairs of save and read methods going
 * through the same two helpers. Saving replaces the file or removes it, and reading checks the
 * kind again, so callers get either an array or a missing value.
 */
#include "client/App/Basics/CleanClass.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"

namespace {

std::string cachePath(const char* name) {
    return core::Sandbox::library() + "/" + name;
}

void save(const char* name, const core::Value& array) {
    const std::string path = cachePath(name);
    core::log(core::format("dicpath=%@", {path}));
    // The kind is tested first, so a value that is no array is never written and falls through to
    // the removal.
    if (array.isArray() && core::PropertyList::writeFile(path, array, core::PropertyList::Format::Xml))
        return;
    // Without this an earlier array would stay on disk and the existence checks would still answer
    // true.
    core::removeFile(path);
    core::log("分析缓存未保存: " + path);
}

core::Value read(const char* name) {
    auto stored = core::PropertyList::readFile(cachePath(name));
    if (!stored || !stored->isArray()) return core::Value();
    return *stored;
}

} // namespace

bool CleanClass::fileManagerAll() {
    // Only existence is tested, so this can be true while readAllArr still returns a missing value
    // for unreadable content.
    return core::pathStatus(cachePath(kAllFileName)).exists();
}

void CleanClass::saveAll(const core::Value& array) {
    save(kAllFileName, array);
}

core::Value CleanClass::readAllArr() {
    return read(kAllFileName);
}

bool CleanClass::fileManagerError() {
    return core::pathStatus(cachePath(kErrorFileName)).exists();
}

void CleanClass::saveError(const core::Value& array) {
    save(kErrorFileName, array);
}

core::Value CleanClass::readErrorArr() {
    core::Value array = read(kErrorFileName);
    core::log(core::format("dic === %@", {array.text()}));
    core::log(core::format("dic.count===%ld", {std::to_string(array.size())}));
    return array;
}

void CleanClass::cleanBoth() {
    core::removeFile(cachePath(kAllFileName));
    core::removeFile(cachePath(kErrorFileName));
}
