/*
 * Turns launch at login on and off through an XDG autostart desktop entry in the config home.
 * Enabling writes the whole entry again, using the current program path. Disabling deletes the
 * file. The entry counts as enabled while the file can be read and its main group does not say
 * Hidden=true.
 */
#include "VexoKit/System/VexoLaunchAtLogin.hpp"

#include <sstream>

#include "VexoKit/System/VexoBinaryLocator.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {
namespace {

/// One argument of an Exec line: quoted when it holds a reserved character, with the quoted
/// form's own escapes; "%" doubled, since it starts a field code.
std::string execArgument(std::string_view argument) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    const bool quoted = argument.find_first_of(reserved) != std::string_view::npos;
    if (quoted) out += '"';
    for (const char c : argument) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    if (quoted) out += '"';
    return out;
}

/// The escapes of a desktop-entry string value.
std::string escapedValue(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Only keys inside the [Desktop Entry] group count; lines before any header, and other groups, are
// skipped. The first Hidden key decides the result, and only the exact trimmed value "true" hides
// the entry.
bool isHidden(const std::string& entry) {
    std::istringstream lines(entry);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        const std::string_view text = UnicodeText::trimWhitespaceAndNewlines(line);
        if (text.starts_with('[')) {
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const auto equals = text.find('=');
        if (!inMainGroup || equals == std::string_view::npos) continue;
        if (UnicodeText::trimWhitespaceAndNewlines(text.substr(0, equals)) == "Hidden") {
            return UnicodeText::trimWhitespaceAndNewlines(text.substr(equals + 1)) == "true";
        }
    }
    return false;
}

}  // namespace

std::filesystem::path VexoLaunchAtLogin::autostartFile() {
    return AppDirectories::configHome() / "autostart" / fileName;
}

bool VexoLaunchAtLogin::isEnabled() {
    std::string entry;
    // When read's result tests true the entry couldn't be read, so an absent or unreadable file
    // counts as disabled.
    if (FileContents::read(autostartFile(), entry)) return false;
    return !isHidden(entry);
}

bool VexoLaunchAtLogin::setEnabled(bool enabled) {
    const auto file = autostartFile();
    if (!enabled) {
        std::error_code error;
        // std::filesystem::remove sets no error for a file that does not exist, so disabling an
        // entry that is already off still returns true.
        std::filesystem::remove(file, error);
        return !error;
    }
    const auto executable = VexoBinaryLocator::programPath();
    if (!executable) return false;
    return !AtomicFileWriter::write(file, desktopEntry(*executable), 0600);
}

std::string VexoLaunchAtLogin::desktopEntry(const std::filesystem::path& executable) {
    // Exec quoting comes first and value escaping second, so a backslash added by quoting is
    // doubled. For example, a$ becomes "a\$" and then "a\\$". The entry has no Hidden key, which
    // means enabling replaces a hidden entry.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VexoKesra\n"
           "Exec=" +
           escapedValue(execArgument(executable.string())) +
           "\n"
           "Terminal=false\n";
}

}  // namespace vexo
