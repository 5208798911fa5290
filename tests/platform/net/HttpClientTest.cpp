/*
 * Drives net::HttpClient against a local server whose handlers run on other threads, while
 * completions come back through the main run loop. Tests that need one reply at a time use
 * roundTrip(), which sends a request and pumps the loop until its completion has run. m_mutex
 * guards what the handlers share with the tests: the last echoed request and the flag that lets
 * the held route answer.
 */
#include "platform/net/HttpClient.h"
#include "platform/core/RunLoop.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/FetchSync.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = m_server.server();
        http.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            // A copy is kept because the test looks at the request after this handler has
            // returned. The test thread must take the same lock to read it.
            m_lastRequest = request;
            response.set_content("[\"ok\"]", "text/plain; charset=utf-8");
        });
        http.Get("/missing", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page: " + request.get_param_value("q"), "text/html");
        });
        http.Get("/big", [](const httplib::Request& request, httplib::Response& response) {
            const auto bytes = static_cast<std::size_t>(std::stoul(request.get_param_value("n")));
            if (request.has_param("lazy")) {
                // The length announced, the bytes made only as they are sent (4 GB never exist here).
                response.set_content_provider(bytes, "text/plain",
                                              [](size_t, size_t length, httplib::DataSink& sink) {
                                                  // length is what remains of the announced size, so
                                                  // the minimum keeps the last chunk from running past
                                                  // it.
                                                  const std::string chunk(std::min<std::size_t>(4096, length), 'x');
                                                  return sink.write(chunk.data(), chunk.size());
                                              });
                return;
            }
            if (request.has_param("chunked")) {
                // No length announced: the body can only be cut off as it arrives.
                response.set_chunked_content_provider("text/plain", [bytes](size_t offset, httplib::DataSink& sink) {
                    // With n=200000 this makes 48 chunks of 4096 bytes (196608) and a last one of
                    // 3392.
                    const std::string chunk(std::min<std::size_t>(4096, bytes - offset), 'x');
                    sink.write(chunk.data(), chunk.size());
                    // Without an announced length only done() tells the receiver that the body has
                    // ended.
                    if (offset + chunk.size() >= bytes) sink.done();
                    return true;
                });
                return;
            }
            response.set_content(std::string(bytes, 'x'), "text/plain");
        });
        http.Get("/port", [](const httplib::Request& request, httplib::Response& response) {
            // The remote port is the client's end of the connection, so two equal answers mean
            // that both requests came over the same connection.
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
        http.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            // The wait gives up the mutex while it blocks, so /echo and the test can still lock
            // it. The predicate also covers a release that came before the wait began.
            m_released.wait(lock, [this] { return m_release; });
            response.set_content("late", "text/plain");
        });
        m_server.start();
    }

    // The order matters: a handler still blocked in /hold is let go first, then the client drops
    // its kept connections, and only then is the server stopped.
    void TearDown() override {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        m_client.closeIdleConnections();
        m_server.stop();
    }

    // Sends and pumps the main loop until the completion has run.
    net::HttpResponse roundTrip(net::HttpRequest request) {
        // Filled in by the completion. The check after send() holds that a completion is not run
        // from inside the call; if the wait runs out, the test fails and an empty response is
        // returned instead of reading an empty optional.
        std::optional<net::HttpResponse> result;
        m_client.send(std::move(request), [&](const net::HttpResponse& response) { result = response; });
        EXPECT_FALSE(result.has_value()) << "delivered inside the call that sent it";
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return result.has_value(); }, 10));
        return result.value_or(net::HttpResponse{});
    }

    std::string url(const std::string& path) const { return m_server.baseUrl() + path; }

    // The handlers use members declared below the server, and those are destroyed before it. That
    // is why TearDown() stops the server while they still exist.
    support::LocalHttpServer m_server;
    net::HttpClient m_client;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    std::optional<httplib::Request> m_lastRequest;
};

TEST_F(HttpClientTest, PostsFormFieldsThatArriveExactlyAsGiven) {
    // Sent unescaped, this value would be split at the &, and its + would be read as a blank.
    const std::string tricky = "{'SName':'a'b','SPassword':'1+1=2 & 100% #x'}";
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.url = url("echo");
    request.form = {{"Student", tricky}, {"Name", "载入中..."}, {"Empty", ""}};

    net::HttpResponse response = roundTrip(request);

    EXPECT_TRUE(response.answered());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(response.body, "[\"ok\"]");
    std::lock_guard lock(m_mutex);
    ASSERT_TRUE(m_lastRequest.has_value());
    EXPECT_EQ(m_lastRequest->get_param_value("Student"), tricky);
    EXPECT_EQ(m_lastRequest->get_param_value("Name"), "载入中...");
    EXPECT_TRUE(m_lastRequest->has_param("Empty"));
    // Exactly three parameters: the & inside the first value opened no fourth one, and the empty
    // field was not left out.
    EXPECT_EQ(m_lastRequest->params.size(), 3u);
    // rfind with position 0 tests for a prefix, so a charset after the media type would not
    // matter.
    EXPECT_EQ(m_lastRequest->get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0),
              0u);
}

TEST_F(HttpClientTest, KeepsStatusTypeAndBodyOfAnErrorPage) {
    net::HttpRequest request;
    request.url = url("missing");
    // The method is left at its default, GET, so the form travels in the query. The page repeats q
    // as a&b, which shows that the & was escaped on the way.
    request.form = {{"q", "a&b"}};
    net::HttpResponse response = roundTrip(request);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.contentType, "text/html");
    EXPECT_EQ(response.body, "no such page: a&b");
}

TEST_F(HttpClientTest, ReusesTheConnectionForTheNextRequest) {
    net::HttpRequest request;
    request.url = url("port");
    std::string first = roundTrip(request).body;
    std::string second = roundTrip(request).body;
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// Runs requests with different settings one after the other on the same client: a POST, then a
// GET, then a small limit, then no limit given. A setting left over from the one before would show
// in the reply.
TEST_F(HttpClientTest, AHandleTakenAgainCarriesNothingOfItsLastRequest) {
    net::HttpRequest post;
    post.method = net::HttpRequest::Method::Post;
    post.url = url("echo");
    post.form = {{"a", "1"}};
    EXPECT_EQ(roundTrip(post).body, "[\"ok\"]");
    // Still a GET with its own query, not the last request's POST body.
    net::HttpRequest get;
    get.url = url("missing?q=x");
    EXPECT_EQ(roundTrip(get).body, "no such page: x");

    net::HttpRequest small;
    small.url = url("big?n=1001");
    // One byte under the size asked for. Were this limit to stay on the handle, the 5000 bytes of
    // the next request would fail too.
    small.maxReplyBytes = 1000;
    EXPECT_EQ(roundTrip(small).error, net::TransportError::TooLarge);
    // The next request has the default limit again.
    net::HttpRequest large;
    large.url = url("big?n=5000");
    EXPECT_EQ(roundTrip(large).body.size(), 5000u);

    // The handle of an ended transfer is the next transfer's.
    CURL* first = nullptr;
    {
        // The inner block ends this transfer before the next one is made; two living transfers
        // could not share one handle.
        net::CurlTransfer transfer(get);
        first = transfer.handle();
    }
    net::CurlTransfer again(get);
    EXPECT_EQ(again.handle(), first);
    // The transfer is performed right here on the calling thread, and finish() turns curl's result
    // code into the response.
    EXPECT_EQ(again.finish(curl_easy_perform(again.handle())).body, "no such page: x");
}

TEST_F(HttpClientTest, ReportsTimeOutAndRefusedConnection) {
    net::HttpRequest held;
    held.url = url("hold");
    // /hold answers only when released, which does not happen before TearDown(), so the time limit
    // is what ends this request. With no reply there is no status either, hence 0.
    held.timeout = 0.2;
    net::HttpResponse timedOut = roundTrip(held);
    EXPECT_EQ(timedOut.error, net::TransportError::TimedOut);
    EXPECT_EQ(timedOut.status, 0);

    // A server started and stopped again yields an address on which nothing listens any more. Its
    // URL is taken while it still runs.
    support::LocalHttpServer closed;
    closed.start();
    std::string closedUrl = closed.baseUrl() + "x";
    closed.stop();
    net::HttpRequest refused;
    refused.url = closedUrl;
    net::HttpResponse response = roundTrip(refused);
    EXPECT_EQ(response.error, net::TransportError::CannotConnect);
    EXPECT_FALSE(response.errorText.empty());
}

TEST_F(HttpClientTest, AReplyPastTheLimitIsCutOffAndFailsAsTooLarge) {
    struct Case {
        const char* query;
        bool tooLarge;
    };
    const Case cases[] = {
        {"n=1000", false},               // at the limit exactly
        {"n=1001", true},                // announced past it
        {"n=200000&chunked=1", true},    // not announced, cut off while arriving
        {"n=4294967296&lazy=1", true},   // 4 GB announced: refused before any byte of it
        {"n=1000&chunked=1", false},
    };
    for (const Case& c : cases) {
        net::HttpRequest request;
        request.url = url(std::string("big?") + c.query);
        request.maxReplyBytes = 1000;
        net::HttpResponse response = roundTrip(request);
        if (c.tooLarge) {
            EXPECT_EQ(response.error, net::TransportError::TooLarge) << c.query;
            EXPECT_EQ(response.errorText, "reply too large") << c.query;
            // What had arrived before the limit was passed is not handed out: the 200000 byte
            // reply goes past 1000 within its first chunk, and still the body is empty.
            EXPECT_TRUE(response.body.empty()) << c.query;
        } else {
            EXPECT_TRUE(response.answered()) << c.query;
            EXPECT_EQ(response.body.size(), 1000u) << c.query;
        }
    }
}

TEST_F(HttpClientTest, CountsAsActivityUntilTheReplyIsPosted) {
    auto& loop = core::RunLoop::main();
    // The main loop is shared by the whole process, so the count is compared with its value before
    // the request, not with 0.
    int before = loop.activityCount();
    bool done = false;
    m_client.get(url("port"), [&](const net::HttpResponse&) { done = true; });
    // The count rises inside get() itself. Otherwise settle() could find the loop idle and return
    // before the reply.
    EXPECT_EQ(loop.activityCount(), before + 1);
    EXPECT_TRUE(loop.settle(10));
    EXPECT_TRUE(done);
    EXPECT_EQ(loop.activityCount(), before);
}

TEST_F(HttpClientTest, ARequestSentFromAnotherThreadCompletesOnTheLoopWhileAnotherIsHeld) {
    auto& loop = core::RunLoop::main();
    bool heldDone = false;
    m_client.get(url("hold"), [&](const net::HttpResponse&) { heldDone = true; });
    // The loop now waits in the held transfer's poll; the other thread's request must still run.
    std::optional<std::thread::id> completedOn;
    std::thread sender([&] {
        m_client.get(url("port"),
                     [&](const net::HttpResponse&) { completedOn = std::this_thread::get_id(); });
    });
    // completedOn is written by a completion on the loop's thread, which is this one, and is read
    // here too, so it needs no lock.
    EXPECT_TRUE(loop.runUntil([&] { return completedOn.has_value(); }, 10));
    sender.join();
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    // The first request is still open, so the second was served beside it and not after it.
    EXPECT_FALSE(heldDone);
    {
        std::lock_guard lock(m_mutex);
        m_release = true;
    }
    m_released.notify_all();
    EXPECT_TRUE(loop.runUntil([&] { return heldDone; }, 10));
}

TEST_F(HttpClientTest, FetchSyncBlocksWithoutTheRunLoop) {
    // No loop is pumped here: the reply is simply the return value.
    net::HttpResponse response = net::fetchSync(url("missing?q=x"));
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "no such page: x");
}

} // namespace
