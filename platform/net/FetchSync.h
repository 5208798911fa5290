#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <string>

namespace net {

// A GET that blocks the calling thread until the reply or the time-out, for the few calls that
// load synchronously. Nothing is posted to the run loop.
HttpResponse fetchSync(const std::string& url, double timeout = kDefaultTimeout);

// A POST of body with its content type that blocks the calling thread likewise (any thread: nothing
// touches the run loop).
HttpResponse postSync(const std::string& url, std::string body, std::string contentType,
                      double timeout = kDefaultTimeout);

} // namespace net
