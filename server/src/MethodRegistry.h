#pragma once

#include "Reply.h"
#include "RequestContext.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// How a web-service method is called: its path ("StudentWebService.asmx/CheckLoginTwo"), the form
// field that carries its argument (a parameter text when `keys` is not empty, else the plain
// value; empty when the method takes no field), the keys in order, and whether `MD5code` signs
// the field's value.
struct MethodShape {
    std::string path = {};
    std::string field = {};
    std::vector<std::string> keys = {};
    bool isSigned = false;
};

using MethodHandler = std::function<Reply(const RequestContext&)>;

struct Method {
    MethodShape shape;
    MethodHandler handler;
};

// The web-service methods the server answers, by path. Each service file registers its own.
class MethodRegistry {
public:
    void add(MethodShape shape, MethodHandler handler);
    const Method* find(std::string_view path) const;
    std::vector<std::string> paths() const;

private:
    std::map<std::string, Method, std::less<>> m_methods;
};

// Registers every service the server carries (methods/AllMethods.cpp).
void registerAllMethods(MethodRegistry& registry);

} // namespace server
