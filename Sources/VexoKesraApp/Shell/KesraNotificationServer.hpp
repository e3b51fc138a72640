#pragma once

#include <string>

namespace vexo {

/// The desktop's notification server, as the alert notifications use it: post a banner that
/// shows at once. A request with the identifier of an earlier one replaces it.
class KesraNotificationServer {
public:
    struct Request {
        std::string identifier;
        std::string title;
        std::string body;
        /// With the desktop's default notification sound; false: silent.
        bool playsSound = false;
        bool operator==(const Request&) const = default;
    };

    virtual ~KesraNotificationServer();

    /// Hands the request over without waiting; a refusal or a missing server is not reported.
    virtual void post(const Request& request) = 0;
};

}  // namespace vexo
