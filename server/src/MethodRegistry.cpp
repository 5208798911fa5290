/*
 * Maps each path to its shape and handler, refusing duplicates. Nothing here locks, so adding must
 * not overlap lookups. Entries are never removed, so pointers from find last as long as the
 * registry.
 */
#include "MethodRegistry.h"

#include <stdexcept>

namespace server {

void MethodRegistry::add(MethodShape shape, MethodHandler handler) {
    if (m_methods.count(shape.path)) throw std::logic_error("method registered twice: " + shape.path);
    // Copied first because shape is moved from in the same call, where argument order is
    // unspecified.
    std::string path = shape.path;
    m_methods.emplace(std::move(path), Method{std::move(shape), std::move(handler)});
}

const Method* MethodRegistry::find(std::string_view path) const {
    const auto it = m_methods.find(path);
    return it == m_methods.end() ? nullptr : &it->second;
}

std::vector<std::string> MethodRegistry::paths() const {
    std::vector<std::string> result;
    for (const auto& [path, method] : m_methods)
        result.push_back(path);
    return result;
}

} // namespace server
