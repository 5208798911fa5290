#pragma once

#include "platform/core/ParamText.h"

#include <cstddef>
#include <string>
#include <vector>

// One server method of a request manager's catalogue: where it posts and how its arguments become
// form fields. Every manager keeps its rows in a table in its own source file.
struct CatalogueRow {
    enum class Kind {
        None,      // no form fields
        Plain,     // one field whose value is the argument itself (or fixedValue)
        ParamText, // one field holding the parameter text of keys
    };

    // The first part of the operation's name, as callers and the shell name it.
    std::string operation;
    // The method path, relative to the service base address.
    std::string path;
    Kind kind = Kind::None;
    // The name of the one form field (Plain and ParamText).
    std::string field;
    // ParamText: the keys in join order.
    std::vector<std::string> keys;
    // Adds MD5code: the signature of the field's value followed by the salt.
    bool isSigned = false;
    // ParamText: which argument fills each key, where the key order differs from the argument order.
    // Empty: the arguments fill the keys in order.
    std::vector<std::size_t> argumentOrder;
    // Plain: a value the operation always sends, taking no argument for it.
    core::OptText fixedValue;

    // How many arguments (before the indicator flag and callbacks) the operation takes.
    std::size_t argumentCount() const;
};
