/*
 * Builds the finished texts, colours and clipboard contents for the LAN dashboard card and the
 * command-line card, each text given in English and Turkish and chosen by the language. All
 * functions are static and keep no state: the caller passes the configuration, the portal's live
 * state, the address and the tool path. cliCard quotes the tool path with shellQuoted so each
 * command button holds a shell line that can be pasted as is.
 */
#include "VexoKesraApp/Studio/Tools/LANAndCLICardsPresenter.hpp"

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

LANAndCLICardsPresenter::LANCard LANAndCLICardsPresenter::lanCard(const KesraAppConfiguration& config,
                                                                 bool isLANPortalActive, const std::string& address,
                                                                 VexoLanguage language) {
    LANCard out;
    // Both the accent and the live title colour follow the HUD palette.
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.title = vexoText("LAN / Phone Live Web Monitor", "LAN / Telefon Canlı Web Monitörü", language);
    out.titleColor = isLANPortalActive ? out.accent : VexoGlassTokens::textPrimary();
    // The live state comes from the caller, while the toggle below shows the configured setting,
    // so the toggle can be on while isLive is false.
    out.isLive = isLANPortalActive;
    out.liveText = "LIVE";
    out.description = vexoText(
        "Watch CPU, GHz clocks, RAM, thermals, fans & SSD SMART live from your iPhone, iPad, or second monitor on the "
        "same Wi-Fi (read-only, zero cloud).",
        "Aynı Wi-Fi ağındaki telefon, iPad veya ikinci cihazınızdan CPU, GHz, RAM, sıcaklık, fan ve SSD SMART "
        "verilerini canlı izleyin (salt okunur, bulutsuz).",
        language);
    out.toggleText = vexoText("Enable LAN Web Dashboard", "LAN Web Panelini Aç", language);
    out.isToggleOn = config.lanPortalEnabled;
    out.address = address;
    out.copyURLText = vexoText("Copy URL", "Adresi Kopyala", language);
    out.prometheusText = "Prometheus /metrics";
    out.qrCaption = vexoText("Scan on Phone", "Telefonla Okut", language);
    return out;
}

LANAndCLICardsPresenter::Copy LANAndCLICardsPresenter::copyURL(const std::string& address, VexoLanguage language) {
    return {address, vexoText("Copied LAN monitor URL", "LAN monitör adresi kopyalandı", language)};
}

LANAndCLICardsPresenter::Copy LANAndCLICardsPresenter::copyPrometheusURL(const std::string& address,
                                                                         VexoLanguage language) {
    // The copied text is the address with "/metrics" appended as is; the toast names the
    // Prometheus URL.
    return {address + "/metrics",
            vexoText("Copied Prometheus /metrics URL", "Prometheus /metrics adresi kopyalandı", language)};
}

LANAndCLICardsPresenter::CLICard LANAndCLICardsPresenter::cliCard(const KesraAppConfiguration& config,
                                                                 const std::string& toolPath, VexoLanguage language) {
    CLICard out;
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.title = vexoText("Command-Line Telemetry (vexokesra-cli)", "Komut Satırı Telemetrisi (vexokesra-cli)", language);
    out.modes = "TUI · JSON · Prometheus · Health · Fan · Charge";
    out.description = vexoText(
        "Launch a full-screen ANSI TUI (--tui) or query CPU, Apple Silicon GHz, Metal LLM headroom, thermals, USB-C "
        "wattage, Ping & NVMe SMART from shell scripts.",
        "Tam ekran interaktif ANSI TUI (--tui) açın veya shell, Prometheus, tmux betiklerinden canlı donanım verisi "
        "çekin.",
        language);
    const std::string quoted = shellQuoted(toolPath);
    // Each option becomes a button labelled with the option, holding the quoted path, a space and
    // the option; "--watch 1" carries its argument.
    for (const char* option : {"--tui", "--summary", "--json", "--prometheus", "--health", "--watch 1"}) {
        out.buttons.push_back({option, quoted + " " + option});
    }
    // The last button copies the bare path, without quotes.
    out.buttons.push_back({vexoText("Copy CLI Path", "CLI Yolunu Kopyala", language), toolPath});
    return out;
}

std::string LANAndCLICardsPresenter::copiedToast(const std::string& label, VexoLanguage language) {
    return vexoText("Copied: ", "Kopyalandı: ", language) + label;
}

std::string LANAndCLICardsPresenter::shellQuoted(const std::string& path) {
    // For the path /tmp/x$y the result is "/tmp/x\$y" including its quotes; an empty path gives
    // just the two quotes.
    std::string out = "\"";
    for (const char c : path) {
        // Inside double quotes only these four keep a meaning of their own.
        if (c == '"' || c == '$' || c == '`' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string LANAndCLICardsPresenter::cliBinaryPath(const std::optional<std::filesystem::path>& located,
                                                   const std::string& home) {
    if (located) return located->string();
    // An empty home yields the suffix alone, which then starts at the root.
    return home + fallbackToolSuffix;
}

}  // namespace vexo
