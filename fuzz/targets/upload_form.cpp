// Multipart forms as the web site's avatar upload receives them: the input is the body of a POST to
// Function/AppApi.ashx under a fixed boundary, sent to a stand-in server in this process. Whatever
// the body holds, the server answers: a JSON envelope for an accepted picture, a short text for a
// refused form.
#include "fuzz/FuzzSupport.h"

#include "server/SchoolServer.h"

#include <httplib.h>

#include <memory>

namespace {

constexpr const char* kContentType = "multipart/form-data; boundary=VeltaroFuzzForm";
// Accepted pictures pile up in the server's database: a fresh server now and then keeps it small.
constexpr int kInputsPerServer = 500;

server::SchoolServer& serverForNextInput() {
    static std::unique_ptr<server::SchoolServer> server;
    static int inputs = 0;
    if (!server || ++inputs % kInputsPerServer == 0) {
        server.reset();
        server = std::make_unique<server::SchoolServer>();
        if (!server->start()) ::fuzz::fail("the stand-in server did not start");
    }
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    auto& school = serverForNextInput();
    httplib::Client client("127.0.0.1", school.port());
    client.set_read_timeout(10, 0);
    const std::string body(fuzz::textOf(data, size));
    const auto answer = client.Post("/Function/AppApi.ashx", body, kContentType);
    FUZZ_CHECK(answer);
    if (!answer) return 0;
    FUZZ_CHECK(answer->status == 200 || (answer->status >= 400 && answer->status < 500));
    if (answer->status == 200) FUZZ_CHECK(answer->body.find("\"ResultState\"") != std::string::npos);
    return 0;
}
