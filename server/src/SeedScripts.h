#pragma once

#include <vector>

namespace server {

// One schema-and-seed script of server/data/, compiled in. Scripts run in name order, each once
// per database: a database made by an older build gets the scripts added since.
struct SeedScript {
    const char* name;
    const char* sql;
};

const std::vector<SeedScript>& seedScripts();

} // namespace server
