/*
 * Gives the server tests a common base: a server started for each test, a client bound to its
 * port, and helpers that build and send form requests. call makes the parameter text, signs it if
 * asked, and passes it to post, which encodes the fields and sends them; json turns the result
 * into a value. Tests reach the server's own controls through school().
 */
#pragma once

#include "server/SchoolServer.h"
// The server's own tests also reach into its workings: the database, the method table, the log.
#include "server/src/Database.h"
#include "server/src/MethodRegistry.h"
#include "server/src/RequestLog.h"

#include "platform/core/ParamText.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace servertest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes names and values byte by byte, so UTF-8 text needs no special case: the byte
// 0xE5 becomes %E5, and a space becomes %20, not a plus sign.
inline std::string formEncode(const Fields& fields) {
    static const char* kHex = "0123456789ABCDEF";
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        for (const std::string* part : {&name, &value}) {
            // The byte must be unsigned: a negative char would give an index outside kHex below
            // and is not a valid argument for isalnum.
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    body += static_cast<char>(c);
                } else {
                    body += '%';
                    body += kHex[c >> 4];
                    body += kHex[c & 15];
                }
            }
            // Compares addresses, not texts, so a value equal to its name is still told apart from
            // it.
            if (part == &name) body += '=';
        }
    }
    return body;
}

// The in-process server on an ephemeral port with a fresh in-memory database, and a plain HTTP
// client to talk to it.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { startServer(server::SchoolServer::Options{}); }
    // Does nothing for a test that has already reset the server itself.
    void TearDown() override { m_server.reset(); }

    void startServer(server::SchoolServer::Options options) {
        m_server = std::make_unique<server::SchoolServer>(std::move(options));
        ASSERT_TRUE(m_server->start()) << m_server->lastError();
        // The port is known only once the server has started, so the client is made after it.
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
        m_client->set_read_timeout(5, 0);
    }

    httplib::Result post(const std::string& path, const Fields& fields) {
        return m_client->Post(("/" + path).c_str(), formEncode(fields), "application/x-www-form-urlencoded");
    }
    // A request with a parameter text in `field`, signed when asked.
    httplib::Result call(const std::string& path, const std::string& field,
                         const std::vector<std::string>& keys, const std::vector<core::OptText>& values,
                         bool sign) {
        const std::string text = core::paramText(keys, values);
        Fields fields{{field, text}};
        // The signature is made from the text before percent-encoding, which is the form the
        // server sees after decoding.
        if (sign) fields.emplace_back("MD5code", core::requestSignature(text));
        return post(path, fields);
    }
    // Never throws: no reply gives a null value and a body that is not JSON gives a discarded one,
    // so the expectation that follows fails instead.
    static nlohmann::json json(const httplib::Result& result) {
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    server::SchoolServer& school() { return *m_server; }

    std::unique_ptr<server::SchoolServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace servertest
