#include "MethodRegistry.h"

#include <stdexcept>

namespace server {

void MethodRegistry::add(MethodSpec spec, MethodHandler handler) {
    if (m_methods.count(spec.path)) throw std::logic_error("method registered twice: " + spec.path);
    std::string path = spec.path;
    m_methods.emplace(std::move(path), Method{std::move(spec), std::move(handler)});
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
