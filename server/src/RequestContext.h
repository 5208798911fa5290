#pragma once

#include "Database.h"
#include "FormBody.h"

#include <map>
#include <optional>
#include <string>

namespace server {

class SmsOutbox;

// Everything a method handler sees of one request. Handlers run one at a time, so the database
// needs no locking of its own here.
struct RequestContext {
    const FormFields& form;
    // The file parts of a multipart form.
    const std::vector<UploadedFile>& files;
    // The parameter-text values by key (empty for methods without keys). Every key of the
    // method is present: a text missing one is refused before the handler runs.
    const std::map<std::string, std::string>& params;
    Database& db;
    SmsOutbox& sms;
    // The server's clock, in seconds since 1970.
    double now = 0;
    // The address of the site as the client reached it, ending in "/": absolute picture addresses
    // are built on it.
    std::string siteUrl;

    // The first form field of that name, if sent.
    std::optional<std::string> field(const std::string& name) const {
        for (const auto& [key, value] : form)
            if (key == name) return value;
        return std::nullopt;
    }
    const std::string& param(const std::string& key) const {
        static const std::string kNone;
        const auto it = params.find(key);
        return it == params.end() ? kNone : it->second;
    }
};

} // namespace server
