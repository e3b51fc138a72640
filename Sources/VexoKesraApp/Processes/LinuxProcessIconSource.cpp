/*
 * Finds icons for program files and for running processes. On its first call, `fileIcon` indexes
 * the .desktop entries in the application folders, mapping each entry's resolved program path and
 * its file name to the entry's Icon value. It then looks a path up by exact program, by a folder
 * that holds an entry's program, or by file name. `iconNamed` loads an icon from an absolute path,
 * the icon theme or /usr/share/pixmaps. `runningApplicationIcon` opens one X connection lazily,
 * finds client windows whose `_NET_WM_PID` matches, and decodes the `_NET_WM_ICON` of the first
 * one that yields a picture. Pictures larger than `pictureSide` are scaled down.
 */
#include "VexoKesraApp/Processes/LinuxProcessIconSource.hpp"

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <QIcon>

#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

namespace {

// Keeps only absolute items. "rel:/opt/share::" gives {"/opt/share"}; an unset or empty value, or
// "rel" alone, gives the fallback.
std::vector<std::filesystem::path> splitPathList(const char* value, std::vector<std::filesystem::path> fallback) {
    if (!value || !*value) return fallback;
    std::vector<std::filesystem::path> folders;
    std::stringstream stream(value);
    std::string item;
    while (std::getline(stream, item, ':')) {
        if (!item.empty() && item.front() == '/') folders.emplace_back(item);
    }
    return folders.empty() ? fallback : folders;
}

std::vector<std::filesystem::path> defaultApplicationFolders() {
    // The user's own folder comes first, so its entries win the first-come inserts in
    // `buildIndex`.
    std::vector<std::filesystem::path> folders{AppDirectories::applicationSupport() / "applications"};
    for (const auto& data : splitPathList(std::getenv("XDG_DATA_DIRS"), {"/usr/local/share", "/usr/share"})) {
        folders.push_back(data / "applications");
    }
    return folders;
}

/// The words of an Exec value: blanks split them, double quotes group them, and inside quotes
/// a backslash takes the next character as it is.
std::vector<std::string> execWords(const std::string& value) {
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false, hasWord = false;
    // `run "my file" x` gives run, "my file", x. A quote inside a word joins it: ab"cd" gives
    // abcd. Outside quotes a backslash is an ordinary character.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < value.size()) {
                word += value[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            // Opening quotes start a word even if nothing follows, so "" on its own yields one
            // empty word.
            inQuotes = hasWord = true;
        } else if (c == ' ' || c == '\t') {
            // `exchange` hands the word over and leaves `word` empty for the next one.
            if (hasWord) words.push_back(std::exchange(word, {}));
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord) words.push_back(word);
    return words;
}

/// A key's value with the desktop-entry escapes (\s \n \t \r \\) replaced.
std::string unescapeValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A trailing lone backslash is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            // An unknown escape keeps both characters, so "\;" stays "\;".
            default: out += '\\'; out += next; break;
        }
    }
    return out;
}

// A name with a slash must be absolute. A bare name takes the first search folder that holds a
// regular file of that name. The canonical path resolves symlinks, so index keys compare with the
// canonical paths `fileIcon` builds.
std::optional<std::filesystem::path> resolveProgram(const std::string& program,
                                                    const std::vector<std::filesystem::path>& searchPath) {
    std::error_code error;
    const auto canonical = [&](const std::filesystem::path& path) -> std::optional<std::filesystem::path> {
        // `is_regular_file` follows symlinks, so a link to a program passes, while a folder or a
        // missing name gives none.
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        auto resolved = std::filesystem::canonical(path, error);
        return error ? std::nullopt : std::optional<std::filesystem::path>(resolved);
    };
    if (program.find('/') != std::string::npos) {
        if (program.front() != '/') return std::nullopt;
        return canonical(program);
    }
    for (const auto& folder : searchPath) {
        if (auto found = canonical(folder / program)) return found;
    }
    return std::nullopt;
}

QImage pictureSized(QImage image) {
    const int side = LinuxProcessIconSource::pictureSide;
    // Only shrinks, keeping the aspect ratio. A smaller picture is returned unchanged, and a 2:1
    // picture larger than the side becomes side wide and half as tall.
    if (image.width() > side || image.height() > side) {
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace

LinuxProcessIconSource::LinuxProcessIconSource(std::optional<std::string> display,
                                               std::optional<std::vector<std::filesystem::path>> applicationFolders,
                                               std::optional<std::vector<std::filesystem::path>> searchPath)
    : display_(std::move(display)),
      applicationFolders_(applicationFolders ? std::move(*applicationFolders) : defaultApplicationFolders()),
      searchPath_(searchPath ? std::move(*searchPath)
                             : splitPathList(std::getenv("PATH"), {"/usr/local/bin", "/usr/bin", "/bin"})) {}

// The connection is closed only if `connection()` actually opened one.
LinuxProcessIconSource::~LinuxProcessIconSource() {
    if (connection_) xcb_disconnect(connection_);
}

std::optional<LinuxProcessIconSource::DesktopEntry> LinuxProcessIconSource::parseDesktopEntry(
    const std::string& text, const std::vector<std::filesystem::path>& searchPath) {
    std::istringstream lines(text);
    std::string line, exec, icon, type;
    bool inMainGroup = false, hidden = false;
    while (std::getline(lines, line)) {
        // Handles CRLF line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Only keys in the [Desktop Entry] group count; keys in action groups and other groups
            // are skipped.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        std::string value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        if (key == "Exec") exec = unescapeValue(value);
        else if (key == "Icon") icon = unescapeValue(value);
        else if (key == "Type") type = value;
        else if (key == "Hidden") hidden = value == "true";
    }
    // An entry without a Type counts as an application. Because a non-empty icon is required here,
    // `iconNamed` can read `front()`.
    if (hidden || exec.empty() || icon.empty() || (!type.empty() && type != "Application")) return std::nullopt;
    auto words = execWords(exec);
    std::size_t first = 0;
    // "env NAME=value … program": the program follows the assignments.
    if (!words.empty() && std::filesystem::path(words[0]).filename() == "env") {
        first = 1;
        while (first < words.size() && words[first].find('=') != std::string::npos) ++first;
    }
    // "env A=1" with no program after it gives none.
    if (first >= words.size()) return std::nullopt;
    auto program = resolveProgram(words[first], searchPath);
    if (!program) return std::nullopt;
    return DesktopEntry{std::move(*program), icon};
}

void LinuxProcessIconSource::buildIndex() {
    // Set first, so the index is built only once and is never rebuilt, even if every folder fails.
    indexBuilt_ = true;
    for (const auto& folder : applicationFolders_) {
        std::error_code error;
        auto it = std::filesystem::recursive_directory_iterator(folder, error);
        // A missing or unreadable folder is skipped.
        if (error) continue;
        for (const auto& file : it) {
            if (file.path().extension() != ".desktop" || !file.is_regular_file(error)) continue;
            std::ifstream stream(file.path());
            std::stringstream text;
            text << stream.rdbuf();
            auto entry = parseDesktopEntry(text.str(), searchPath_);
            if (!entry) continue;
            // The earlier folder wins, as the user's own entries come first.
            iconByProgram_.emplace(entry->program, entry->icon);
            iconByFileName_.emplace(entry->program.filename().string(), entry->icon);
            entries_.push_back(std::move(*entry));
        }
    }
}

std::optional<QImage> LinuxProcessIconSource::iconNamed(const std::string& icon) const {
    if (icon.front() == '/') {
        QImage image(QString::fromStdString(icon));
        if (!image.isNull()) return pictureSized(image);
        return std::nullopt;
    }
    const QIcon themed = QIcon::fromTheme(QString::fromStdString(icon));
    if (!themed.isNull()) {
        // The themed icon is rendered at `pictureSide`.
        const QImage image = themed.pixmap(pictureSide, pictureSide).toImage();
        if (!image.isNull()) return pictureSized(image);
    }
    // Theme misses fall back to the legacy pixmaps folder and try each extension in turn.
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        QImage image(QString::fromStdString("/usr/share/pixmaps/" + icon + extension));
        if (!image.isNull()) return pictureSized(image);
    }
    return std::nullopt;
}

std::optional<QImage> LinuxProcessIconSource::fileIcon(const std::string& path) {
    if (!indexBuilt_) buildIndex();
    if (path.empty()) return std::nullopt;
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    // A path that does not exist keeps its given form, so it can still match by file name.
    if (error) resolved = std::filesystem::path(path);
    if (const auto found = iconByProgram_.find(resolved); found != iconByProgram_.end()) return iconNamed(found->second);
    if (std::filesystem::is_directory(resolved, error)) {
        // An application bundle: the entry that starts a program inside it.
        const std::string prefix = resolved.string() + "/";
        for (const auto& entry : entries_) {
            // The first indexed entry whose program lies inside the folder wins. The trailing "/"
            // keeps "/opt/app" from matching "/opt/apps/...".
            if (entry.program.string().starts_with(prefix)) return iconNamed(entry.icon);
        }
        return std::nullopt;
    }
    const auto byName = iconByFileName_.find(resolved.filename().string());
    if (byName == iconByFileName_.end()) return std::nullopt;
    return iconNamed(byName->second);
}

// `_NET_WM_ICON` repeats width, height, then width×height ARGB words. While the best so far is
// narrower than `pictureSide`, a wider entry wins; once one is at least that wide, a narrower
// entry that is still at least as wide wins. With a side of 32 and entries 16, 48 and 128, 48 is
// chosen.
std::optional<QImage> LinuxProcessIconSource::pickWindowIcon(const std::uint32_t* words, std::size_t count) {
    const std::uint32_t* best = nullptr;
    std::uint32_t bestWidth = 0, bestHeight = 0;
    std::size_t offset = 0;
    while (offset + 2 <= count) {
        const std::uint32_t width = words[offset], height = words[offset + 1];
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
        // A zero or oversized dimension, or a pixel count beyond the words left, ends the scan.
        // The best entry found up to that point is kept.
        if (width == 0 || height == 0 || width > 4096 || height > 4096 || pixels > count - offset - 2) break;
        const bool better = !best || (bestWidth < pictureSide ? width > bestWidth
                                                              : width >= static_cast<std::uint32_t>(pictureSide) &&
                                                                    width < bestWidth);
        if (better) {
            best = words + offset + 2;
            bestWidth = width;
            bestHeight = height;
        }
        offset += 2 + static_cast<std::size_t>(pixels);
    }
    if (!best) return std::nullopt;
    // ARGB32 matches the property's packed ARGB words, so each row is copied directly.
    QImage image(static_cast<int>(bestWidth), static_cast<int>(bestHeight), QImage::Format_ARGB32);
    for (std::uint32_t y = 0; y < bestHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        std::memcpy(line, best + static_cast<std::size_t>(y) * bestWidth, bestWidth * sizeof(std::uint32_t));
    }
    return pictureSized(image);
}

xcb_connection_t* LinuxProcessIconSource::connection() {
    // Connecting is tried only once; a failure is not retried.
    if (connectionTried_) return connection_;
    connectionTried_ = true;
    const char* name = display_ ? display_->c_str() : std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    xcb_connection_t* opened = xcb_connect(name, nullptr);
    if (xcb_connection_has_error(opened) != 0) {
        xcb_disconnect(opened);
        return nullptr;
    }
    connection_ = opened;
    return connection_;
}

std::optional<QImage> LinuxProcessIconSource::runningApplicationIcon(std::int32_t pid) {
    xcb_connection_t* c = connection();
    // A pid below 1 never matches a window.
    if (!c || pid < 1) return std::nullopt;
    if (xcb_connection_has_error(c) != 0) return std::nullopt;
    // Only the first screen's root is searched.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    // Asks with only-if-exists, so an atom no client has created comes back as none and ends the
    // search early.
    const auto atom = [c](const char* name) {
        const XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
                                  nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    };
    const xcb_atom_t clientList = atom("_NET_CLIENT_LIST"), pidAtom = atom("_NET_WM_PID"),
                     iconAtom = atom("_NET_WM_ICON");
    if (clientList == XCB_ATOM_NONE || pidAtom == XCB_ATOM_NONE || iconAtom == XCB_ATOM_NONE) return std::nullopt;
    const XcbReply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, clientList, XCB_ATOM_WINDOW, 0, 8192), nullptr));
    if (!list || list->format != 32) return std::nullopt;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(list.get())) / sizeof(xcb_window_t);
    // All questions first, then the answers: one round trip for the whole list.
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        cookies.push_back(xcb_get_property(c, 0, windows[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1));
    }
    std::vector<xcb_window_t> matches;
    for (std::size_t i = 0; i < count; ++i) {
        const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookies[i], nullptr));
        // Skips windows whose pid property is missing or shorter than one 32-bit value.
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) continue;
        if (*static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == static_cast<std::uint32_t>(pid)) {
            matches.push_back(windows[i]);
        }
    }
    for (const xcb_window_t window : matches) {
        const XcbReply<xcb_get_property_reply_t> icon(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, iconAtom, XCB_ATOM_CARDINAL, 0, 1u << 22), nullptr));
        if (!icon || icon->format != 32) continue;
        const auto words = static_cast<std::size_t>(xcb_get_property_value_length(icon.get())) / 4;
        // A window whose icon data holds no valid entry passes the search on to the next matching
        // window.
        if (auto image = pickWindowIcon(static_cast<const std::uint32_t*>(xcb_get_property_value(icon.get())), words)) {
            return image;
        }
    }
    return std::nullopt;
}

}  // namespace vexo
