/*
 * Uploads pictures as multipart forms and reads the result back through the student's main info.
 * An accepted picture must change the address found there and be served from it byte for byte; a
 * refused one must leave the address alone. The shorter upload overload signs the parameter text
 * and hands it to the longer one, which a test calls itself to send a wrong signature.
 */
#include "ServerTestFixture.h"

namespace servertest {
namespace {

// The length is given because the bytes hold a zero: without it the string would end after the
// first four.
const std::string kJpeg("\xff\xd8\xff\xe0\0\x10JFIF-rest", 15);

class AvatarUploadTest : public ServerTest {
protected:
    httplib::Result upload(const std::string& student, const std::string& signature,
                           const std::string& file) {
        const httplib::MultipartFormDataItems items = {
            {"Student", student, "", ""},
            {"MD5code", signature, "", ""},
            {"SetUserHeadImg", "", "", ""},
            {"UserHeadImgFile", file, "SetUserHeadImg.jpg", "image/jpeg"},
        };
        return m_client->Post("/Function/AppApi.ashx", items);
    }
    httplib::Result upload(const std::string& student, const std::string& file) {
        return upload(student, core::requestSignature(student), file);
    }
    std::string head() {
        return json(call("StudentWebService.asmx/GetUserMainInfo", "Student", {"StudentID"}, {"10001"},
                         true))["ResultData"]["S_Head"];
    }
};

TEST_F(AvatarUploadTest, RefusesABadSignatureAFunctionItDoesNotKnowAndAnythingButAJpeg) {
    const std::string before = head();
    const std::string good = "{'StudentID':'10001','func':'SetUserHeadImg'}";
    struct Case {
        httplib::Result reply;
        int status;
    };
    // The four uploads run here, in the order written, so the address had to be read before this
    // point.
    Case cases[] = {
        {upload(good, "0000000000000000", kJpeg), 403},
        {upload("{'StudentID':'10001','func':'DeleteUser'}", kJpeg), 400},
        {upload(good, std::string("\x89PNG\r\n\x1a\n", 8)), 400},
        {upload("{'StudentID':'99999','func':'SetUserHeadImg'}", kJpeg), 400},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.reply);
        EXPECT_EQ(c.reply->status, c.status) << c.reply->body;
    }
    EXPECT_EQ(head(), before);
}

TEST_F(AvatarUploadTest, KeepsTheJpegAndServesItAsTheNewAvatar) {
    auto reply = upload("{'StudentID':'10001','func':'SetUserHeadImg'}", kJpeg);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const std::string address = head();
    EXPECT_NE(address.find("images/avatar/upload/"), std::string::npos) << address;
    // The client takes a path and already knows the host, so what stands before "/images/" is cut
    // off.
    const std::string path = address.substr(address.find("/images/"));
    auto picture = m_client->Get(path.c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, kJpeg);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
}

} // namespace
} // namespace servertest
