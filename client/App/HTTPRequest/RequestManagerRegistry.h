#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The request managers by class name, for callers that name them in text (the shell's `call`).
std::shared_ptr<MHBaseManager> requestManagerNamed(std::string_view className);
std::vector<std::string> requestManagerNames();
