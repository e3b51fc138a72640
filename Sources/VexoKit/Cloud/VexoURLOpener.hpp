#pragma once

#include <functional>
#include <string>

namespace vexo {

/// Opens web pages that the credits account's services name (portal, verification page) in the
/// user's browser. Only http and https addresses are opened.
struct VexoURLOpener {
    using Open = std::function<void(const std::string& url)>;

    /// An http or https URL.
    static bool isWebURL(const std::string& url);
    /// The desktop's browser: "xdg-open" with the URL as its one argument, no shell; false when
    /// the URL is not a web URL or the program did not start.
    static bool openInBrowser(const std::string& url);
};

}  // namespace vexo
