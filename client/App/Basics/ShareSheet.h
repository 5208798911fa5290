#pragma once

#include <string>

// The school's share sheet for a page: "Veltaro网校:" and its title before its address, a picture
// beside them; the outcome is told in an alert ("分享成功" or "分享失败"; a cancel says nothing).
void shareSchoolPage(const std::string& title, const std::string& url, const std::string& imageUrl);
