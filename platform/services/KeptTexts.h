#pragma once

#include <optional>
#include <string>
#include <vector>

namespace services {

// A list of texts the payment provider keeps in a file of the home's Library: a binary property list,
// an array of texts, written atomically. A file that was read and holds no such list is set aside (and
// logged) and holds nothing, so that the next write starts a fresh one and what it held can still be
// looked at. A file that could not be read (a read error) says nothing of what it holds: it is left as
// it is, and its texts are unknown until a later read.
class KeptTexts {
public:
    // what names the list in the log ("paid orders").
    KeptTexts(std::string fileName, std::string what);

    // The texts the file holds, in order; none when there is no file; nothing when it could not be read.
    std::optional<std::vector<std::string>> read() const;
    // Replaces the file's texts; no texts leave no file. False when that could not be done.
    bool write(const std::vector<std::string>& texts) const;
    // The file's path, or its name when the home has no place for it.
    std::string where() const;

private:
    std::string m_fileName;
    std::string m_what;
};

} // namespace services
