/*
 * Uploads form text and a file to a route added to the test server, then checks what the server
 * received and which of the two callbacks ran. run() starts an upload and turns its end into a
 * short text, so a test can compare one string.
 */
#include "platform/net/MultipartUploader.h"
#include "platform/core/RunLoop.h"
#include "tests/support/VeltaroTest.h"
// The test adds a method of its own to the server's table.
#include "server/src/MethodRegistry.h"

namespace {

class MultipartUploaderTest : public support::VeltaroTest {
protected:
    // The base class comes first, as server() is used right after it.
    void SetUp() override {
        support::VeltaroTest::SetUp();
        server().registry().add({.path = "Function/EchoUpload.ashx", .field = "Student"},
                                [](const server::RequestContext& context) {
                                    return server::Reply::ofText(std::to_string(context.files.size()));
                                });
    }
    // "finished STATUS", "failed" or "" when neither came.
    std::string run(net::MultipartUploader& upload, bool cancel = false) {
        std::string outcome;
        upload.start([&](const net::HttpResponse& r) { outcome = "finished " + std::to_string(r.status); },
                     [&](const net::HttpResponse&) { outcome = "failed"; });
        if (cancel) upload.cancel();
        // After a cancel no outcome is expected, so the wait is expected to run out and is kept
        // short.
        core::RunLoop::main().runUntil([&] { return !outcome.empty(); }, cancel ? 1 : 10);
        settle();
        return outcome;
    }
    std::string url() { return server().baseUrl() + "Function/EchoUpload.ashx"; }
};

TEST_F(MultipartUploaderTest, EveryAnswerFinishesOnlyNoAnswerFails) {
    net::MultipartUploader upload(url());
    upload.addText("Student", "{'StudentID':'1'}");
    // The explicit length keeps the zero byte and the z behind it; taken as a C string the content
    // would end after three bytes.
    upload.addFile("UserHeadImgFile", "a.jpg", "image/jpeg", std::string("\xff\xd8\xff\0z", 5));
    EXPECT_EQ(run(upload), "finished 200");
    const auto sent = requestsTo("Function/EchoUpload.ashx");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form.at(0).second, "{'StudentID':'1'}");
    EXPECT_EQ(sent[0].files.at(0).content, std::string("\xff\xd8\xff\0z", 5));
    EXPECT_EQ(sent[0].files.at(0).contentType, "image/jpeg");

    injectFault("Function/EchoUpload.ashx", server::Fault::of(server::Fault::Kind::Http500));
    // A 500 is still an answer, so the finish callback gets it. The same uploader is started a
    // second time.
    EXPECT_EQ(run(upload), "finished 500");

    net::MultipartUploader nowhere("http://127.0.0.1:1/Function/EchoUpload.ashx");
    EXPECT_EQ(run(nowhere), "failed");
}

TEST_F(MultipartUploaderTest, ATimeOutFailsAndACancelSilencesBoth) {
    net::MultipartUploader upload(url());
    upload.addText("Student", "x");
    upload.setTimeout(0.3);
    // The reply is held for longer than the 0.3 time limit.
    injectFault("Function/EchoUpload.ashx", server::Fault::delay(3));
    EXPECT_EQ(run(upload), "failed");
    server().releaseDelayed();
    upload.setTimeout(10);
    EXPECT_EQ(run(upload, true), "");
}

} // namespace
