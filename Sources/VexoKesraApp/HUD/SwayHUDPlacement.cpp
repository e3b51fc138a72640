/*
 * Places the HUD's X11 window through sway's IPC and keeps it from the focus. forSession creates a
 * placement only on Qt's xcb platform with a non-empty sway socket path. place sends one command
 * that floats, sticks, resizes and moves the window by its X11 id; sway's no-match reply means the
 * window is not managed yet, which the panel retries. keepUnfocused adds a no_focus rule once per
 * title, and usableAreas reads the visible workspaces' rectangles from sway's workspace list. Each
 * distinct warning is logged at most once through warnOnce.
 */
#include "VexoKesraApp/HUD/SwayHUDPlacement.hpp"

#include <unistd.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "VexoKit/System/VexoAppLogger.hpp"

namespace vexo {

namespace {

/// sway's answer to a command whose criteria match no window.
constexpr std::string_view kNoMatchingNode = "No matching node.";

}  // namespace

std::shared_ptr<HUDCompositorPlacement> SwayHUDPlacement::forSession(std::string_view platformName, const char* swaySocket,
                                                                     std::shared_ptr<VexoAppLogger> logger) {
    // A null result leaves the panel to place itself through Qt alone.
    if (platformName != "xcb" || swaySocket == nullptr || swaySocket[0] == '\0') return nullptr;
    return std::make_shared<SwayHUDPlacement>(swaySocket, std::move(logger));
}

std::string SwayHUDPlacement::command(std::uint32_t window, const QRect& rect) {
    // Example: window 42 at (10, 20) sized 266×220 gives "[id=42] floating enable, sticky enable,
    // resize set width 266 px height 220 px, move absolute position 10 px 20 px".
    return "[id=" + std::to_string(window) + "] floating enable, sticky enable, resize set width " +
           std::to_string(rect.width()) + " px height " + std::to_string(rect.height()) +
           " px, move absolute position " + std::to_string(rect.x()) + " px " + std::to_string(rect.y()) + " px";
}

std::string SwayHUDPlacement::noFocusCommand(std::int64_t pid, std::string_view title) {
    // The title as a regular expression matching it alone.
    std::string pattern = "^";
    for (const char c : title) {
        // Each regular-expression metacharacter is escaped, so the title "a.b" becomes the pattern
        // ^a\.b$ and matches no other title.
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    pattern += '$';
    return "no_focus [pid=" + std::to_string(pid) + " title=\"" + pattern + "\"]";
}

std::vector<QRect> SwayHUDPlacement::visibleWorkspaceAreas(std::string_view payload) {
    std::vector<QRect> areas;
    // The parse throws no exceptions: malformed JSON yields a discarded value rather than an
    // array, and so no areas.
    const auto workspaces = nlohmann::json::parse(payload, nullptr, false);
    if (!workspaces.is_array()) return areas;
    // A whole number of pixels; absent for anything else.
    const auto pixels = [](const nlohmann::json& object, const char* key) -> std::optional<int> {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_number_integer()) return std::nullopt;
        const auto value = found->get<std::int64_t>();
        // Values beyond 2^24 in magnitude are rejected, which keeps the cast to int in range.
        if (value < -(1 << 24) || value > (1 << 24)) return std::nullopt;
        return static_cast<int>(value);
    };
    for (const auto& workspace : workspaces) {
        if (!workspace.is_object()) continue;
        const auto visible = workspace.find("visible");
        const auto rect = workspace.find("rect");
        // Only visible workspaces with a rect of whole, positive dimensions count; any others are
        // skipped rather than treated as errors.
        if (visible == workspace.end() || !visible->is_boolean() || !visible->get<bool>()) continue;
        if (rect == workspace.end() || !rect->is_object()) continue;
        const auto x = pixels(*rect, "x"), y = pixels(*rect, "y");
        const auto width = pixels(*rect, "width"), height = pixels(*rect, "height");
        if (!x || !y || !width || !height || *width <= 0 || *height <= 0) continue;
        areas.emplace_back(*x, *y, *width, *height);
    }
    return areas;
}

SwayHUDPlacement::SwayHUDPlacement(std::filesystem::path socket, std::shared_ptr<VexoAppLogger> logger)
    : ipc_(std::move(socket)), logger_(std::move(logger)) {}

HUDCompositorPlacement::Result SwayHUDPlacement::place(std::uint32_t window, const QRect& rect) {
    const SwayIPC::Outcome outcome = ipc_.runCommand(command(window, rect));
    if (outcome.succeeded) {
        if (!announced_ && logger_) {
            logger_->info("sway places the HUD through its IPC at " + ipc_.socket().string() +
                              " (it centres the floating X11 windows it manages)",
                          "hud");
        }
        // Only the first success is logged; later ones stay quiet.
        announced_ = true;
        return Result::placed;
    }
    // Only this exact reply means the window is not mapped yet; any other error is a failure that
    // the panel does not retry.
    if (outcome.error == kNoMatchingNode) return Result::notShown;
    warnOnce("sway did not place the HUD (" + outcome.error + ", IPC at " + ipc_.socket().string() +
             "): it stays where sway puts it");
    return Result::failed;
}

void SwayHUDPlacement::gaveUp(std::uint32_t) {
    warnOnce("sway never showed the HUD's window (IPC at " + ipc_.socket().string() +
             "): it stays where sway puts it");
}

void SwayHUDPlacement::keepUnfocused(const std::string& title) {
    // Titles that already have a rule are skipped. A failed command records nothing, so the next
    // call tries again.
    if (unfocusedTitles_.contains(title)) return;
    const SwayIPC::Outcome outcome = ipc_.runCommand(noFocusCommand(::getpid(), title));
    if (!outcome.succeeded) {
        warnOnce("sway did not keep the HUD from the focus (" + outcome.error + ", IPC at " + ipc_.socket().string() + ")");
        return;
    }
    unfocusedTitles_.insert(title);
}

std::vector<QRect> SwayHUDPlacement::usableAreas() {
    std::string error;
    const auto answer = ipc_.request(SwayIPC::getWorkspacesType, "", error);
    if (!answer) {
        warnOnce("sway did not say where its bars leave room (" + error + ", IPC at " + ipc_.socket().string() + ")");
        return {};
    }
    return visibleWorkspaceAreas(*answer);
}

void SwayHUDPlacement::warnOnce(const std::string& message) {
    // Messages are recorded even without a logger, so each text is logged at most once.
    if (!warned_.insert(message).second || !logger_) return;
    logger_->warn(message, "hud");
}

}  // namespace vexo
