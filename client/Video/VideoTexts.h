#pragma once

#include "platform/core/Value.h"

#include <string>
#include <vector>

// Texts the lesson screens share.
namespace VideoTexts {

// A lesson's title as the player and the download records carry it: every "&nbsp;" a space.
std::string spacedTitle(const core::Value& title);
// The alert of a lesson whose video is not out yet; the bare answers "-1" / "-2" show it without
// the final exclamation mark.
void showNotUpdatedAlert(bool withExclamation = true);
// The hosted-video id of each entry of a video-id reply, in order (an entry without one: "").
std::vector<std::string> videoIdsOf(const core::Value& reply);

} // namespace VideoTexts
