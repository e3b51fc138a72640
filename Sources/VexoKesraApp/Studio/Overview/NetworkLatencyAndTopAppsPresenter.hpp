#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The network-latency and top-apps card: round trip, jitter and loss to the probed host, the
/// local address, VPN and DNS, the recent round trips, and the six busiest network apps.
struct NetworkLatencyAndTopAppsPresenter {
    /// The target picker's presets: three public DNS resolvers (the latency probe's targets).
    static constexpr std::array<const char*, 3> pingTargets{"1.1.1.1", "8.8.8.8", "9.9.9.9"};
    static constexpr std::size_t appLimit = 6;
    /// The card's accent (its title, the interface tile, the download figures) and the VPN's.
    static QColor cardBlue() { return QColor::fromRgb(92, 196, 255); }
    static QColor vpnViolet() { return QColor::fromRgb(169, 139, 255); }

    struct Tile {
        std::string title;
        std::string value;
        std::string sub;
        QColor color;
        bool operator==(const Tile&) const = default;
    };
    struct History {
        std::string caption;
        std::vector<double> values;
        QColor color;
        double maxValue = 40;
        bool operator==(const History&) const = default;
    };
    struct AppRow {
        std::int32_t pid = 0;
        /// The process's name as it is shown (and as the freeze button's toast names it).
        std::string name;
        std::string pidText;
        std::string download;
        std::string upload;
        std::string total;
        bool frozen = false;
        bool isProtected = false;
        /// Absent for a protected process.
        std::optional<KesraSymbolButton::Model> freezeButton;
        bool operator==(const AppRow&) const = default;
    };
    struct Model {
        std::string title;
        bool showsVPNBadge = false;
        /// The preset chosen in the settings, none when the target is none of them.
        std::optional<int> selectedTarget;
        bool pingEnabled = false;
        std::string pingTitle;
        std::array<Tile, 4> tiles;
        std::optional<History> history;
        std::string appsTitle;
        /// Shown instead of rows while no app has been sampled.
        std::optional<std::string> emptyText;
        std::vector<AppRow> apps;
        bool operator==(const Model&) const = default;
    };

    struct Inputs {
        const SystemKesraSnapshot& snapshot;
        const KesraAppConfiguration& config;
        const std::set<std::int32_t>& suspendedPIDs;
        VexoLanguage language;
        std::function<bool(std::int32_t, const std::string&)> isProtected;
    };

    static Model present(const Inputs& inputs);
    /// Absent or unreachable `danger`; below 45 ms `success`; below 120 ms `warning`; else `danger`.
    static QColor pingColor(const NetworkLatencySnapshot& latency);
    /// max(40, 1.25 × the largest round trip).
    static double historyScaleTop(const std::vector<double>& values);
    /// In plus out bytes, held at the largest signed 64-bit value.
    static std::int64_t totalBytes(std::uint64_t in, std::uint64_t out);
    /// The command's process for a row that knows only a pid and a name.
    static TopProcessEntry processEntry(std::int32_t pid, const std::string& name);
};

}  // namespace vexo
