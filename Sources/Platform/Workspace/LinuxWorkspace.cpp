/*
 * Lists the user's processes from the per-process files under the root's proc folder, and talks to
 * the session's file manager over D-Bus. runningApplications keeps numeric proc entries whose real
 * user id matches and that are not zombies, then names each from its exe link or comm. Both
 * file-manager methods go through callFileManager, which turns paths into percent-encoded file
 * URIs and does nothing when built without sdbus.
 */
#include "Platform/Workspace/LinuxWorkspace.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include <memory>
#endif

#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"

namespace vexo::platform {
namespace {

// Only a non-empty, all-digit name counts, so proc entries that are not process ids are skipped.
bool isNumber(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

/// The real user id from a `status` file ("Uid:\t<real>\t<effective>…").
std::optional<unsigned> realUser(const std::string& status) {
    const auto at = status.find("\nUid:");
    if (at == std::string::npos) return std::nullopt;
    // Skips the five characters of "\nUid:"; strtoul passes the tab and stops at the next one, so
    // only the real id is read.
    const char* begin = status.c_str() + at + 5;
    char* end = nullptr;
    const unsigned long value = std::strtoul(begin, &end, 10);
    if (end == begin) return std::nullopt;
    return static_cast<unsigned>(value);
}

/// The state letter of a `stat` file: the first field after the command name in parentheses.
char processState(const std::string& stat) {
    // Searches from the end because the command name may itself contain parentheses; a text too
    // short to hold the state gives '?'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return '?';
    return stat[close + 2];
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(SysRoot root, unsigned user, DetachedProcessLauncher* launcher,
                               std::optional<std::string> sessionBusAddress)
    : root_(std::move(root)), user_(user), launcher_(launcher), sessionBusAddress_(std::move(sessionBusAddress)) {
    // One launcher shared by every instance built without one, created on the first such
    // construction.
    static LinuxDetachedProcessLauncher applications(true);
    if (launcher_ == nullptr) launcher_ = &applications;
}

unsigned LinuxWorkspace::currentUser() {
    return static_cast<unsigned>(::getuid());
}

LinuxWorkspace& LinuxWorkspace::shared() {
    static LinuxWorkspace workspace;
    return workspace;
}

std::vector<Workspace::RunningApplication> LinuxWorkspace::runningApplications() const {
    std::vector<RunningApplication> applications;
    for (const auto& entry : root_.list("proc")) {
        if (!isNumber(entry)) continue;
        const std::string folder = "proc/" + entry;
        const auto status = root_.readText(folder + "/status", 1 << 14);
        // A status whose Uid cannot be parsed gives no value, which never equals user_, so that
        // process is skipped.
        if (!status || realUser(*status) != user_) continue;
        const auto stat = root_.readText(folder + "/stat", 1 << 12);
        if (!stat || processState(*stat) == 'Z') continue;

        RunningApplication application;
        application.pid = std::atoi(entry.c_str());
        if (auto exe = root_.readLink(folder + "/exe"); exe && !exe->empty()) {
            static constexpr std::string_view deleted = " (deleted)";
            // The kernel appends " (deleted)" to the link of an executable removed since it
            // started; stripping it keeps the plain file name.
            if (exe->ends_with(deleted)) exe->resize(exe->size() - deleted.size());
            application.localizedName = std::filesystem::path(*exe).filename().string();
        } else if (auto comm = root_.readTrimmed(folder + "/comm"); comm && !comm->empty()) {
            application.localizedName = *comm;
        }
        // A process with neither a readable exe link nor a comm name is left out.
        if (!application.localizedName) continue;
        applications.push_back(std::move(application));
    }
    return applications;
}

void LinuxWorkspace::activate(const RunningApplication&) {}

std::filesystem::path LinuxWorkspace::bundleExecutable(const std::filesystem::path& bundle) {
    // For /Apps/Foo.app this is /Apps/Foo.app/Contents/MacOS/Foo, since stem drops the last
    // extension.
    return bundle / "Contents" / "MacOS" / bundle.stem();
}

bool LinuxWorkspace::openApplication(const std::filesystem::path& bundle) {
    return launcher_->launch(bundleExecutable(bundle).string(), {});
}

void LinuxWorkspace::activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) {
    callFileManager("ShowItems", files);
}

void LinuxWorkspace::openFolder(const std::filesystem::path& folder) {
    callFileManager("ShowFolders", {folder});
}

std::string LinuxWorkspace::fileURI(const std::filesystem::path& path) {
    std::string uri = "file://";
    // The path is made absolute against the current directory and normalised first, so a space in
    // it comes out as %20.
    for (const char c : std::filesystem::absolute(path).lexically_normal().string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(c);
        } else {
            char escaped[4];
            // Four bytes hold "%XX" and its terminator; each byte of a multi-byte UTF-8 character
            // is escaped on its own.
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

void LinuxWorkspace::callFileManager(const char* method, const std::vector<std::filesystem::path>& paths) const {
#if VEXO_HAVE_SDBUS
    std::vector<std::string> uris;
    uris.reserve(paths.size());
    for (const auto& path : paths) uris.push_back(fileURI(path));
    // Each call opens and drops its own connection, so nothing is kept between calls.
    try {
        const std::unique_ptr<sdbus::IConnection> connection =
            sessionBusAddress_ ? sdbus::createSessionBusConnectionWithAddress(*sessionBusAddress_)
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
    (void)sessionBusAddress_;
#endif
}

}  // namespace vexo::platform
