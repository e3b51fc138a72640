/*
 * Opens a URL in the desktop browser only after it parses with an http or https scheme. Any other
 * text returns false before a process is started.
 */
#include "VexoKit/Cloud/VexoURLOpener.hpp"

#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"
#include "VexoKit/Cloud/HTTPURL.hpp"

namespace vexo {

bool VexoURLOpener::isWebURL(const std::string& url) {
    const auto parsed = HTTPURL::parse(url);
    return parsed && (parsed->scheme == "https" || parsed->scheme == "http");
}

bool VexoURLOpener::openInBrowser(const std::string& url) {
    if (!isWebURL(url)) return false;
    return platform::LinuxDetachedProcessLauncher().launch("/usr/bin/xdg-open", {url});
}

}  // namespace vexo
