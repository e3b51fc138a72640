#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// What the LAN dashboard card and the command-line card show and copy. Every text is finished.
struct LANAndCLICardsPresenter {
    /// The tool's place when it is not next to the application.
    static constexpr const char* fallbackToolSuffix = "/Applications/VexoKesra.app/Contents/Helpers/vexokesra-cli";

    struct LANCard {
        QColor accent;
        std::string title;
        /// The accent while the server listens, else `textPrimary`.
        QColor titleColor;
        /// The "LIVE" badge, the address, the copy buttons and the QR code: only while listening.
        bool isLive = false;
        std::string liveText;
        std::string description;
        std::string toggleText;
        bool isToggleOn = false;
        std::string address;
        std::string copyURLText;
        std::string prometheusText;
        std::string qrCaption;
    };
    /// A text to put on the clipboard and the toast that confirms it.
    struct Copy {
        std::string text;
        std::string toast;
        bool operator==(const Copy&) const = default;
    };
    struct CommandButton {
        std::string label;
        std::string command;
        bool operator==(const CommandButton&) const = default;
    };
    struct CLICard {
        QColor accent;
        std::string title;
        std::string modes;
        std::string description;
        std::vector<CommandButton> buttons;
    };

    static LANCard lanCard(const KesraAppConfiguration& config, bool isLANPortalActive, const std::string& address,
                           VexoLanguage language);
    static Copy copyURL(const std::string& address, VexoLanguage language);
    static Copy copyPrometheusURL(const std::string& address, VexoLanguage language);

    static CLICard cliCard(const KesraAppConfiguration& config, const std::string& toolPath, VexoLanguage language);
    /// "Copied: <label>" / "Kopyalandı: <label>".
    static std::string copiedToast(const std::string& label, VexoLanguage language);
    /// The path in double quotes for a shell: `"`, `$`, a backquote and a backslash inside it are
    /// escaped with a backslash, so a pasted command runs exactly that path.
    static std::string shellQuoted(const std::string& path);
    /// The tool found next to the application, else the home folder followed by
    /// `fallbackToolSuffix` (not checked for existence).
    static std::string cliBinaryPath(const std::optional<std::filesystem::path>& located, const std::string& home);
};

}  // namespace vexo
