#pragma once

#include "platform/core/Value.h"

#include <string>

// The two analysis caches of the question review, property-list arrays (XML) in the Library folder:
// all questions of the report being viewed, and its wrongly answered ones. An array that cannot be
// stored (a null from the reply inside it) or a failed write leaves no file at all, so the analysis
// screens never read a previous report's questions and fetch them again instead.
class CleanClass {
public:
    static constexpr const char* kAllFileName = "responseObject.txt";
    static constexpr const char* kErrorFileName = "error.txt";

    // Whether the cache file is known to be there: one that cannot be looked at now is asked of the
    // server again, as a missing one is (it is only a cache).
    static bool fileManagerAll();
    static void saveAll(const core::Value& array);
    // The stored array; missing when the file is absent or holds no array.
    static core::Value readAllArr();

    static bool fileManagerError();
    static void saveError(const core::Value& array);
    static core::Value readErrorArr();

    // Deletes both files; missing files and failed deletions are ignored.
    static void cleanBoth();
};
