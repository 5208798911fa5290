#pragma once

#include "platform/core/ParamText.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// One server method of a request manager's catalogue: where an operation posts and how its arguments
// become the form field. Each row is a named constant in its manager's source file, added to the
// manager's catalogue with designated initialisers, and the manager's operation sends that constant:
//
//   const CatalogueRow& kHotBookPage = g_rows.add({.operation = "HotBookPage",
//       .path = "BookService.asmx/GetHotBookByPage", .field = "Student", .keys = {"Page"}, .isSigned =
//       true});
//
// A method without arguments leaves out the field; one whose field holds the argument itself
// leaves out the keys.
struct CatalogueRow {
    // The operation's name, as the manager's member function and the shell's `call` name it.
    std::string operation = {};
    // The method path, relative to the service base address.
    std::string path = {};
    // The name of the one form field; empty: the method takes no field.
    std::string field = {};
    // The keys of the parameter text the field holds, in join order; none: the field holds the
    // argument itself (or fixedValue).
    std::vector<std::string> keys = {};
    // Adds MD5code: the signature of the field's value followed by the salt.
    bool isSigned = false;
    // Which argument fills each key, where the key order differs from the argument order. Empty:
    // the arguments fill the keys in order.
    std::vector<std::size_t> argumentOrder = {};
    // A field without keys: a value the operation always sends, taking no argument for it.
    core::OptText fixedValue = {};

    // How many arguments (before the indicator flag and callbacks) the operation takes.
    std::size_t argumentCount() const;
};

// A manager's rows in the order they were added. A row stays where it is for the life of the
// program, so the named constants can refer to it.
class Catalogue {
public:
    const CatalogueRow& add(CatalogueRow row);

    std::deque<CatalogueRow>::const_iterator begin() const { return m_rows.begin(); }
    std::deque<CatalogueRow>::const_iterator end() const { return m_rows.end(); }
    std::size_t size() const { return m_rows.size(); }

private:
    std::deque<CatalogueRow> m_rows;
};
