// The real `vexokesra` on a private desktop: the "Alerts & Settings" page's LAN dashboard switch
// starts the LAN telemetry server (its Prometheus text answers on the configured port) and stops
// it again (the port is closed). The test finds the page's controls on screen shots of the
// Studio window: the selected sidebar row's fill, and the switch's knob (the only solid white
// disc above the thresholds on that page).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"
#include "Support/SessionApplication.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using testing::DesktopSession;
using testing::kStudioTitle;
using testing::readFile;

/// The sidebar's width in a window of the default width, and its rows' gap.
constexpr int kSidebarWidth = 236;
constexpr int kNavRowSpacing = 6;
/// The "Alerts & Settings" row is the eighth.
constexpr int kAlertsRowIndex = 7;

/// A port nothing listens on right now.
std::uint16_t freePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socket);
        return 0;
    }
    ::close(socket);
    return ntohs(address.sin_port);
}

/// True while something accepts connections on 127.0.0.1:`port`.
bool portOpen(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool open = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return open;
}

/// A shot of a window as 8-bit RGB rows.
struct Shot {
    int width = 0;
    int height = 0;
    std::string rgb;

    bool valid() const { return width > 0 && height > 0 && rgb.size() == static_cast<std::size_t>(width * height * 3); }
    int channel(int x, int y, int c) const {
        return static_cast<unsigned char>(rgb[static_cast<std::size_t>((y * width + x) * 3 + c)]);
    }
    int brightness(int x, int y) const { return channel(x, y, 0) + channel(x, y, 1) + channel(x, y, 2); }
    bool white(int x, int y) const { return channel(x, y, 0) == 255 && channel(x, y, 1) == 255 && channel(x, y, 2) == 255; }
};

class LANDashboardSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session_.toolsAvailable()) GTEST_SKIP() << session_.failure();
        if (::access("/usr/bin/import", X_OK) != 0) GTEST_SKIP() << "import (ImageMagick) is not installed";
        ASSERT_TRUE(session_.isReady()) << session_.failure();
    }

    std::string log() const { return readFile(session_.root() / "vexokesra.log"); }

    Shot shoot(const std::string& window) const {
        Shot shot;
        shot.width = std::stoi(session_.infoField(window, "Width:"));
        shot.height = std::stoi(session_.infoField(window, "Height:"));
        shot.rgb = session_.run({"import", "-silent", "-window", window, "-depth", "8", "rgb:-"}, 20s).output;
        return shot;
    }

    /// The centre of the "Alerts & Settings" row while the first row is selected: the selected
    /// row's fill gives the rows' top and height, the sidebar's spacing their pitch.
    static std::optional<std::pair<int, int>> alertsRow(const Shot& shot) {
        const auto selected = selectedRow(shot);
        if (!selected) return std::nullopt;
        const auto [top, height] = *selected;
        return std::pair{kSidebarWidth / 2, top + kAlertsRowIndex * (height + kNavRowSpacing) + height / 2};
    }

    /// The selected sidebar row's top and height: the band whose even fill stands out.
    static std::optional<std::pair<int, int>> selectedRow(const Shot& shot) {
        const int inside = 20;   // in the row's leading padding, clear of its corners
        const int outside = 5;   // the sidebar's margin
        int top = -1;
        for (int y = 40; y < shot.height; ++y) {
            const bool filled = shot.brightness(inside, y) - shot.brightness(outside, y) > 45;
            if (filled && top < 0) top = y;
            if (!filled && top >= 0) {
                const int height = y - top;
                // The row's fill is even; artwork above the sidebar is not.
                int lowest = 765;
                int highest = 0;
                for (int row = top + 2; row < y - 2; ++row) {
                    lowest = std::min(lowest, shot.brightness(inside, row));
                    highest = std::max(highest, shot.brightness(inside, row));
                }
                if (height >= 24 && height <= 60 && highest - lowest <= 12) return std::pair{top, height};
                top = -1;
            }
        }
        return std::nullopt;
    }

    /// The topmost solid white disc (a switch's knob) in the left part of the page.
    static std::optional<std::pair<int, int>> firstKnob(const Shot& shot) {
        const int right = kSidebarWidth + (shot.width - kSidebarWidth) * 6 / 10;
        for (int y = 60; y + 7 < shot.height; ++y) {
            for (int x = kSidebarWidth + 6; x + 12 < right; ++x) {
                bool solid = true;
                for (int dy = 0; dy < 7 && solid; ++dy) {
                    for (int dx = 0; dx < 7 && solid; ++dx) solid = shot.white(x + dx, y + dy);
                }
                // A knob is a small disc: a little further out on either side it is no longer white.
                if (solid && !shot.white(x - 5, y + 3) && !shot.white(x + 11, y + 3)) return std::pair{x + 3, y + 3};
            }
        }
        return std::nullopt;
    }

    void click(const std::string& window, std::pair<int, int> at) {
        ASSERT_EQ(session_.run({"xdotool", "mousemove", "--window", window, std::to_string(at.first),
                                std::to_string(at.second), "click", "1"})
                      .status,
                  0);
    }

    DesktopSession session_;
};

TEST_F(LANDashboardSession, TheSwitchStartsAndStopsTheServerOnItsPort) {
    const std::uint16_t port = freePort();
    ASSERT_NE(port, 0);
    const auto config = session_.dataHome() / "VexoKesra" / "config.json";
    std::filesystem::create_directories(config.parent_path());
    std::ofstream(config) << nlohmann::json{{"lanPortalEnabled", false}, {"lanPortalPort", port}}.dump(2);

    auto app = session_.start({VEXO_APP_PATH}, session_.root() / "vexokesra.log");
    const auto window = session_.waitForWindow(kStudioTitle);
    ASSERT_TRUE(window) << log();
    EXPECT_FALSE(portOpen(port));

    // To the page.
    std::optional<std::pair<int, int>> row;
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            row = alertsRow(shoot(*window));
            return row.has_value();
        },
        30s))
        << "no selected sidebar row found";
    click(*window, *row);
    // The page is up once its row shows selected.
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            const auto selected = selectedRow(shoot(*window));
            return selected && std::abs(selected->first + selected->second / 2 - row->second) <= 2;
        },
        30s))
        << "the Alerts & Settings row was not selected\n"
        << log();

    // On: the switch is the first knob of the page; the server answers with its metrics.
    std::optional<std::pair<int, int>> knob;
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            knob = firstKnob(shoot(*window));
            return knob.has_value();
        },
        30s))
        << "the LAN switch was not found";
    click(*window, *knob);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/metrics";
    DesktopSession::Result metrics;
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            metrics = session_.run({"curl", "-s", "-m", "3", url}, 5s);
            return metrics.status == 0 && metrics.output.find("vexokesra_") != std::string::npos;
        },
        30s))
        << "curl " << url << " gave " << metrics.status << ": " << metrics.output.substr(0, 200) << "\n"
        << log();
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] { return readFile(config).find("\"lanPortalEnabled\": true") != std::string::npos; }, 30s));

    // Off: the knob moved (and the card grew its QR code); the port closes.
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            knob = firstKnob(shoot(*window));
            return knob.has_value();
        },
        30s));
    click(*window, *knob);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !portOpen(port); }, 30s)) << log();
    EXPECT_NE(session_.run({"curl", "-s", "-m", "3", url}, 5s).status, 0);
    EXPECT_EQ(app.terminate(), 0) << log();
}

}  // namespace
}  // namespace vexo
