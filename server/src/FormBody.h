#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A file part of a multipart form.
struct UploadedFile {
    std::string field;
    std::string filename;
    std::string contentType;
    std::string content;
};

// Decodes an application/x-www-form-urlencoded body (or a query string) into its fields, in
// arrival order; '+' is a blank, malformed escapes are kept as they stand.
FormFields parseFormBody(std::string_view body);

std::string percentDecode(std::string_view text);

} // namespace server
