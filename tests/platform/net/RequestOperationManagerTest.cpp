/*
 * Checks how a finished HTTP response becomes either a reply value or an error with a domain and a
 * code, and how a path is joined to the base URL. interpret() is called on responses built by
 * hand, so neither a server nor the run loop takes part.
 */
#include "platform/net/RequestOperationManager.h"

#include <gtest/gtest.h>

namespace {

// The transport error is left at its default, so the response counts as one that came from a
// server.
net::HttpResponse answered(long status, const char* contentType, const char* body) {
    net::HttpResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

TEST(RequestOperationManager, InterpretsReplies) {
    const std::vector<std::string> plain{"text/plain"};
    struct Case {
        const char* name;
        net::HttpResponse response;
        const char* domain; // nullptr: no error
        long code;
        const char* reply; // JSON of the reply; "" for a missing reply
    };
    // Only the transport error is set. The content type is empty and unacceptable, yet the
    // expected domain is the client's, not the content type's.
    net::HttpResponse timedOut;
    timedOut.error = net::TransportError::TimedOut;
    net::HttpResponse refused;
    refused.error = net::TransportError::CannotConnect;
    // The rows also fix which check wins. The 404 page has a type that is not accepted but is
    // reported by its status, and the 500 is an error although its body is valid JSON. A missing
    // type matters only when there is a body. An empty body or one blank is a missing reply; two
    // blanks are bad JSON.
    const Case cases[] = {
        {"object", answered(200, "text/plain; charset=utf-8", R"({"ResultState":"1"})"), nullptr, 0,
         R"({"ResultState":"1"})"},
        {"bare array", answered(200, "text/plain", "[{\"S_ID\":\"7\"}]"), nullptr, 0, "[{\"S_ID\":\"7\"}]"},
        {"empty body", answered(200, "text/plain", ""), nullptr, 0, ""},
        {"one blank", answered(200, "text/plain", " "), nullptr, 0, ""},
        {"empty body without a type", answered(200, "", ""), nullptr, 0, ""},
        {"two blanks", answered(200, "text/plain", "  "), net::kParseErrorDomain, net::kErrorBadJson, ""},
        {"bare text", answered(200, "text/plain", "1"), net::kParseErrorDomain, net::kErrorBadJson, ""},
        {"bare string", answered(200, "text/plain", "\"ok\""), net::kParseErrorDomain, net::kErrorBadJson,
         ""},
        {"broken JSON", answered(200, "text/plain", "{\"a\":"), net::kParseErrorDomain, net::kErrorBadJson,
         ""},
        {"JSON type refused", answered(200, "application/json", "[]"), net::kContentTypeErrorDomain,
         net::kErrorUnacceptableContentType, ""},
        {"untyped body refused", answered(200, "", "[]"), net::kContentTypeErrorDomain,
         net::kErrorUnacceptableContentType, ""},
        {"server error", answered(500, "text/plain", "[]"), net::kStatusErrorDomain, 500, ""},
        {"not found", answered(404, "text/html", "gone"), net::kStatusErrorDomain, 404, ""},
        {"timed out", timedOut, net::kClientErrorDomain, net::kErrorTimedOut, ""},
        {"refused", refused, net::kClientErrorDomain, net::kErrorCannotConnect, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = net::RequestOperationManager::interpret(c.response, plain);
        if (c.domain) {
            ASSERT_TRUE(outcome.error.has_value());
            EXPECT_EQ(outcome.error->domain, c.domain);
            EXPECT_EQ(outcome.error->code, c.code);
            EXPECT_FALSE(outcome.error->description.empty());
            continue;
        }
        // The message is built only if the check fails, so the error is not touched when there is
        // none.
        ASSERT_FALSE(outcome.error.has_value()) << outcome.error->description;
        if (*c.reply == 0) {
            EXPECT_TRUE(outcome.reply.isMissing());
        } else {
            // Parsed values are compared, not their texts.
            EXPECT_EQ(outcome.reply, *core::Value::parseReply(c.reply));
        }
    }
}

TEST(RequestOperationManager, ResolvesPathsAgainstTheBase) {
    net::RequestOperationManager manager;
    manager.setBaseUrl("http://127.0.0.1:9/");
    // A base with a closing slash gets no second one, while the base below without it gets one
    // added. An address that is already absolute ignores the base.
    EXPECT_EQ(manager.resolve("StudentWebService.asmx/CheckLoginTwo"),
              "http://127.0.0.1:9/StudentWebService.asmx/CheckLoginTwo");
    manager.setBaseUrl("http://127.0.0.1:9/api");
    EXPECT_EQ(manager.resolve("A.asmx/B"), "http://127.0.0.1:9/api/A.asmx/B");
    EXPECT_EQ(manager.resolve("http://other/x"), "http://other/x");
}

} // namespace
