#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The platform log: free text lines, no levels. Lines go to standard error (when enabled) and are kept
// so tests and the shell can read them.
void log(std::string_view line);
void log(const char* line);
// A line built for the log is kept without a copy: a long list's description runs to megabytes.
void log(std::string&& line);
// "%@"-style formatting: each "%@" (also "%d", "%ld", "%f", "%s") takes the next argument text.
std::string format(std::string_view pattern, const std::vector<std::string>& args);

const std::vector<std::string>& logLines();
void clearLog();
bool logContains(std::string_view fragment);
void setLogToStderr(bool on);
// Whether lines are kept in memory (on unless turned off): a program that never reads them back turns
// this off, and with standard error off too the log is off.
void setLogKept(bool on);
// Whether a line logged now goes anywhere: a costly description (a long list's) is built only then.
bool logIsOn();

} // namespace core
