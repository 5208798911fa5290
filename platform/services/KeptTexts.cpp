/*
 * Keeps a list of texts in one property list file, with no copy in memory: each read parses the
 * file anew and each write replaces its whole list. read tells an empty list from an unknown one.
 * write does not look at what the file holds, so writing after a read that gave nothing would lose
 * the unknown texts.
 */
#include "platform/services/KeptTexts.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"

#include <cerrno>
#include <cstring>

namespace services {

KeptTexts::KeptTexts(std::string fileName, std::string what)
    : m_fileName(std::move(fileName)), m_what(std::move(what)) {}

std::string KeptTexts::where() const {
    return core::Sandbox::libraryPath(m_fileName).value_or(m_fileName);
}

std::optional<std::vector<std::string>> KeptTexts::read() const {
    std::vector<std::string> texts;
    const auto path = core::Sandbox::libraryPath(m_fileName);
    if (!path) return texts;
    const auto file = core::readFile(*path);
    if (file.outcome == core::FileRead::Outcome::Missing) return texts;
    if (file.isReadError()) {
        core::log("payment: the " + m_what + " could not be read from " + *path + " (" +
                  std::strerror(file.error) + "); the file is kept as it is and read again when next needed");
        return std::nullopt;
    }
    core::PropertyListReader::Repairs repairs;
    const auto stored = file.read() ? core::PropertyList::parse(file.bytes, repairs) : std::nullopt;
    if (!stored || !stored->isArray()) {
        const auto aside = core::keepAside(*path);
        core::log("payment: the " + m_what + " cannot be read from " + *path + "; the file is set aside as " +
                  aside.value_or(std::string("(null)")));
        return texts;
    }
    core::PropertyListReader::logRepairs(repairs, *path);
    // Other items are skipped without setting the file aside: an array of "a", 5 and "" reads as
    // just "a".
    for (const auto& item : stored->items())
        if (item.isString() && !item.string().empty()) texts.push_back(item.string());
    return texts;
}

bool KeptTexts::write(const std::vector<std::string>& texts) const {
    const auto path = core::Sandbox::libraryPath(m_fileName);
    // A home without a place for the file is a failure here, while read takes it as an empty list.
    if (!path) return false;
    if (texts.empty()) return core::removeFile(*path);
    core::Value list = core::Value::array();
    for (const auto& text : texts)
        list.append(core::Value(text));
    return core::PropertyList::writeFile(*path, list, core::PropertyList::Format::Binary);
}

} // namespace services
