/*
 * Derives each suite application's names, identifiers and install location from its display name,
 * and finds or starts it through a platform workspace. A running application counts as this one
 * when its bundle identifier or its name matches, ignoring ASCII letter case. launch prefers
 * activating such a running copy over opening the installed bundle, which is the first existing
 * one of the two Applications folders.
 */
#include "VexoKit/System/VexoSuiteApp.hpp"

#include <algorithm>

namespace vexo {
namespace {

// Only A to Z are folded; every other byte, including those of multibyte UTF-8 text, passes
// through unchanged.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Built from the same list as the enum, so index i holds the symbol of the case whose value is i;
// symbolName depends on that order.
constexpr std::array symbols{
#define VEXO_SUITE_APP_SYMBOL(name, display, symbol) std::string_view{symbol},
    VEXO_SUITE_APPS(VEXO_SUITE_APP_SYMBOL)
#undef VEXO_SUITE_APP_SYMBOL
};

/// The test of `isRunning` and `launch`: bundle identifier first, then the name.
bool matches(VexoSuiteApp app, const platform::Workspace::RunningApplication& running) {
    // Either text may be absent on a running application, and an absent one simply fails to match.
    if (running.bundleIdentifier && equalsIgnoringCase(*running.bundleIdentifier, bundleIdentifier(app))) return true;
    return running.localizedName && equalsIgnoringCase(*running.localizedName, rawValue(app));
}

}  // namespace

std::string lowercasedName(VexoSuiteApp app) {
    std::string name(rawValue(app));
    std::transform(name.begin(), name.end(), name.begin(), asciiLower);
    return name;
}

std::string bundleIdentifier(VexoSuiteApp app) {
    return "com.morvane." + lowercasedName(app);
}

std::string_view symbolName(VexoSuiteApp app) {
    return symbols.at(static_cast<std::size_t>(app));
}

std::vector<std::string> cliBinaryNames(VexoSuiteApp app) {
    switch (app) {
        case VexoSuiteApp::vexoPilotWeb:
            return {"pilotweb", "vexopilotweb"};
        case VexoSuiteApp::vexoKeys:
            return {"vexokeys-cli", "vexokeys", "vkeys"};
        // Every other app gets NAME-cli before NAME, e.g. VexoDeck gives "vexodeck-cli" then
        // "vexodeck".
        default:
            return {lowercasedName(app) + "-cli", lowercasedName(app)};
    }
}

std::optional<std::filesystem::path> installedURL(VexoSuiteApp app, const std::filesystem::path& home,
                                                  const std::filesystem::path& systemApplications) {
    const std::string bundle = std::string(rawValue(app)) + ".app";
    for (const auto& candidate : {home / "Applications" / bundle, systemApplications / bundle}) {
        std::error_code ec;
        // A filesystem error while checking counts as not existing, so the search moves on to the
        // next folder instead of throwing.
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

bool isInstalled(VexoSuiteApp app) {
    return installedURL(app).has_value();
}

bool isRunning(VexoSuiteApp app, const platform::Workspace& workspace) {
    const auto running = workspace.runningApplications();
    return std::any_of(running.begin(), running.end(), [app](const auto& r) { return matches(app, r); });
}

bool launch(VexoSuiteApp app, platform::Workspace& workspace, const std::filesystem::path& home,
            const std::filesystem::path& systemApplications) {
    for (const auto& running : workspace.runningApplications()) {
        if (matches(app, running)) {
            workspace.activate(running);
            return true;
        }
    }
    const auto bundle = installedURL(app, home, systemApplications);
    return bundle && workspace.openApplication(*bundle);
}

}  // namespace vexo
