// Function/AppApi.ashx on the web site: the avatar upload. A signed multipart form names the
// student and the function; the JPEG is kept and served at an address of its own, which becomes the
// student's avatar.
#include "methods/CatalogueSupport.h"

namespace server {

namespace {

using catalogue::envelope;

bool isJpeg(const std::string& bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
           static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff;
}

Reply setUserHeadImg(const RequestContext& context) {
    if (context.param("func") != "SetUserHeadImg") return Reply::ofText("未知的功能", 400);
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofText("用户不存在", 400);
    const UploadedFile* picture = nullptr;
    for (const auto& file : context.files)
        if (file.field == "UserHeadImgFile") picture = &file;
    if (!picture || !isJpeg(picture->content)) return Reply::ofText("头像须为JPEG图片", 400);
    std::string address;
    context.db.transaction([&] {
        context.db.prepare("INSERT INTO uploaded_avatar (S_ID, Content) VALUES (?, ?)")
            .bind(1, *user)
            .bind(2, picture->content)
            .run();
        address = "images/avatar/upload/" + std::to_string(context.db.lastInsertId()) + ".jpg";
        context.db.prepare("UPDATE student SET S_Head = ? WHERE S_ID = ?")
            .bind(1, address)
            .bind(2, *user)
            .run();
    });
    return Reply::ofJson(envelope("1", siteAddress(context, address)));
}

} // namespace

void registerSiteAppApi(MethodRegistry& registry) {
    registry.add(
        {.path = "Function/AppApi.ashx", .field = "Student", .keys = {"StudentID", "func"}, .isSigned = true},
        setUserHeadImg);
}

} // namespace server
