#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <string>

namespace net {

// A GET that blocks the calling thread until the reply or the time-out, for the few calls that
// load synchronously. Nothing is posted to the run loop.
HttpResponse fetchSync(const std::string& url, double timeout = kDefaultTimeout);

} // namespace net
