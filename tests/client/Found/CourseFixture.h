#pragma once

#include "DiscoveryFixture.h"

#include "server/SchoolServer.h"

#include <algorithm>
#include <string>
#include <vector>

// The course catalogue screens over the stand-in server: reading the parameters the server saw, and
// tapping a text as a person does (a text inside a row or a button reaches the row or button).
class CourseTest : public DiscoveryTest {
protected:
    static std::string param(const server::LoggedRequest& request, const std::string& key) {
        for (std::size_t i = 0; i < request.paramKeys.size(); ++i)
            if (request.paramKeys[i] == key && i < request.paramValues.size()) return request.paramValues[i];
        for (const auto& [name, value] : request.form)
            if (name == key) return value;
        return "<absent>";
    }
    // The pages asked of the course list so far, as "Pro/Page".
    std::vector<std::string> listRequests() const {
        std::vector<std::string> out;
        for (const auto& request : requestsTo("ClassService.asmx/GetClassListArr"))
            out.push_back(param(request, "Pro") + "/" + param(request, "Page"));
        return out;
    }
    bool tapLabel(const std::string& text) {
        auto view = ui::query::findTappableByText(m_window, text);
        if (!view) view = ui::query::findByText(m_window, text);
        if (!view) return false;
        const bool taken = ui::query::tap(view);
        settle();
        return taken;
    }
    // The next answer of a method, given as it stands.
    void answerNext(const std::string& path, const std::string& body) {
        server::Fault fault = server::Fault::of(server::Fault::Kind::BareText);
        fault.text = body;
        injectFault(path, fault);
    }
};
