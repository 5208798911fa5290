/*
 * Makes a uniquely named directory under the system's temporary path the sandbox root, and deletes
 * it with its contents on destruction.
 */
#pragma once

#include "platform/core/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A fresh sandbox home for one test, removed afterwards.
class TempHome {
public:
    TempHome() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/veltaro-test-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkdtemp rewrites the pattern in place, so it needs a writable, terminated buffer.
        name.push_back('\0');
        m_path = ::mkdtemp(name.data()) ? std::string(name.data()) : pattern;
        core::Sandbox::setRoot(m_path);
    }
    ~TempHome() {
        // With an error code, a failed removal cannot throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
