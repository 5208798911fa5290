/*
 * Serves one fixed page, matched by its exact path without reading the database; any other path
 * yields nullopt. The video's preload setting asks the browser to fetch nothing before playback,
 * leaving the poster.
 */
#include "CourseSite.h"

namespace server {

std::optional<SiteReply> courseSite(const std::string& path, Database&) {
    if (path != "appvideo.html") return std::nullopt;
    return SiteReply{200, "text/html; charset=utf-8",
                     "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>课程介绍</title></head>\n"
                     "<body style=\"margin:0;background:#000\">\n"
                     "<video src=\"/videos/course_intro.mp4\" poster=\"/images/course/intro.png\" "
                     "width=\"100%\" preload=\"none\"></video>\n"
                     "<p style=\"color:#fff\">课程介绍视频</p>\n</body></html>\n"};
}

} // namespace server
