#pragma once

#include "VexoKit/Cloud/HTTPSession.hpp"

namespace vexo {

/// The HTTP session over libcurl: http and https only (also across redirects, which are
/// followed), no signals, proxies from the environment except for loopback addresses, the
/// reply decompressed. Each request has its own connection handle.
class CurlHTTPSession final : public HTTPSession {
public:
    CurlHTTPSession();

    HTTPResponse send(const HTTPRequest& request, const HTTPCancellation* cancellation = nullptr) override;
    HTTPResponse stream(const HTTPRequest& request, const StreamHandler& handler,
                        const HTTPCancellation* cancellation = nullptr) override;
};

}  // namespace vexo
