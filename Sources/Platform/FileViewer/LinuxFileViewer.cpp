/*
 * Asks the desktop's file manager over D-Bus to show files or folders. Both requests turn their
 * paths into file URIs and send one FileManager1 call on a new session bus connection, using the
 * given address when one was set. The call does not wait for a reply, and any error is swallowed.
 * Built without sdbus support, requests do nothing.
 */
#include "Platform/FileViewer/LinuxFileViewer.hpp"

#include <cstdio>
#include <utility>

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include <memory>
#endif

namespace vexo::platform {

LinuxFileViewer::LinuxFileViewer(std::optional<std::string> busAddress)
    : busAddress_(std::move(busAddress)) {}

void LinuxFileViewer::selectItems(const std::vector<std::filesystem::path>& items) {
    call("ShowItems", items);
}

void LinuxFileViewer::openFolders(const std::vector<std::filesystem::path>& folders) {
    call("ShowFolders", folders);
}

std::string LinuxFileViewer::fileURI(const std::filesystem::path& path) {
    std::string uri = "file://";
    // The path is made absolute and normalised first, so "a/../b" becomes "<cwd>/b". Each byte is
    // then checked on its own, so a space becomes %20 and a multi-byte UTF-8 character becomes
    // several escapes.
    for (const char c : std::filesystem::absolute(path).lexically_normal().string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

void LinuxFileViewer::call(const char* method, const std::vector<std::filesystem::path>& paths) {
#if VEXO_HAVE_SDBUS
    std::vector<std::string> uris;
    uris.reserve(paths.size());
    for (const auto& path : paths) uris.push_back(fileURI(path));
    try {
        const std::unique_ptr<sdbus::IConnection> connection =
            busAddress_ ? sdbus::createSessionBusConnectionWithAddress(*busAddress_)
                        : sdbus::createSessionBusConnection();
        const auto proxy =
            sdbus::createProxy(*connection, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1");
        proxy->callMethod(method)
            .onInterface("org.freedesktop.FileManager1")
            .withArguments(uris, std::string())
            .dontExpectReply();
    } catch (...) {
        // No session bus or no file manager: nothing to show.
    }
#else
    (void)method;
    (void)paths;
    (void)busAddress_;
#endif
}

}  // namespace vexo::platform
