#pragma once

#include <string>

namespace shell {

// Parts of the shell that bring many libraries of their own live in modules beside the executable,
// loaded the first time they are needed, so that a plain start does not pay for loading and linking
// them. Answers the entry point `symbol` of the module `fileName`, loading it once and keeping it for
// the rest of the process; nothing, with a message, when it cannot be loaded.
void* moduleEntryPoint(const std::string& fileName, const char* symbol, std::string& error);

} // namespace shell
