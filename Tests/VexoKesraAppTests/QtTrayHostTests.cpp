// How the tray's panel reads: the colours an XEmbed tray announces, else the desktop's
// colour-scheme preference, else unknown; how the announced colours are decoded; which XEmbed tray
// puts new icons first; and the square picture drawn at the size the tray asks for.
#include <gtest/gtest.h>

#include <map>

#include <QIcon>
#include <QPainter>

#include "Support/PrivateSessionBus.hpp"
#include "VexoKesraApp/MenuBar/Tray/FakeTrayPanelColorsSource.hpp"
#include "VexoKesraApp/MenuBar/Tray/QtTrayHost.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayHostPrograms.hpp"
#include "VexoKesraApp/MenuBar/Tray/TraySquareIconEngine.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"

namespace vexo {
namespace {

TEST(TrayPanelColors, TheForegroundOfTheTwelveCardinalsTellsTheAppearance) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> values;
        std::optional<TrayAppearance> expected;  // none: nothing usable
    };
    const std::vector<Case> cases{
        {"white text: a dark panel", {65535, 65535, 65535, 65535, 0, 0, 65535, 32768, 0, 0, 65535, 0},
         TrayAppearance::dark},
        {"black text: a light panel", {0, 0, 0, 52428, 0, 0, 52428, 26214, 0, 0, 39321, 0}, TrayAppearance::light},
        {"light grey text", {52000, 52000, 52000}, TrayAppearance::dark},
        {"dark grey text", {20000, 20000, 20000}, TrayAppearance::light},
        // Green weighs most: pure green reads as light text, pure blue as dark.
        {"pure green", {0, 65535, 0}, TrayAppearance::dark},
        {"pure blue", {0, 0, 65535}, TrayAppearance::light},
        {"no foreground", {65535, 65535}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"out of range", {65536, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto colors = TrayPanelColors::fromCardinals(c.values);
        ASSERT_EQ(colors.has_value(), c.expected.has_value()) << c.name;
        if (colors) {
            EXPECT_EQ(colors->appearance(), *c.expected) << c.name;
        }
    }
    EXPECT_EQ(TrayPanelColors::fromCardinals({65535, 32896, 0})->foreground, QColor(255, 128, 0));
}

TEST(QtTrayHost, TheTraysColoursFirstThenTheColourSchemeElseUnknown) {
    const auto light = TrayPanelColors{QColor(0, 0, 0)};
    const auto dark = TrayPanelColors{QColor(255, 255, 255)};
    struct Case {
        std::optional<TrayPanelColors> colors;
        std::optional<unsigned> scheme;
        TrayAppearance expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, TrayAppearance::unknown},  // no tray colours, no portal
        {std::nullopt, 0u, TrayAppearance::unknown},            // "no preference"
        {std::nullopt, 1u, TrayAppearance::dark},
        {std::nullopt, 2u, TrayAppearance::light},
        {std::nullopt, 7u, TrayAppearance::unknown},            // a value the portal does not define
        {light, 1u, TrayAppearance::light},                     // the tray knows its own panel
        {dark, 2u, TrayAppearance::dark},
        {dark, std::nullopt, TrayAppearance::dark},
    };
    for (const auto& c : cases) {
        auto colors = std::make_unique<FakeTrayPanelColorsSource>();
        colors->scripted = c.colors;
        const QtTrayHost host({.panelColors = std::move(colors), .readColorScheme = [&c] { return c.scheme; }});
        EXPECT_EQ(host.appearance(), c.expected) << (c.scheme ? int(*c.scheme) : -1) << " " << c.colors.has_value();
    }
}

TEST(QtTrayHost, FollowsTheTrayAtOnceAndAsksThePortalAgainOnlyAfterItAnnouncesAChange) {
    auto source = std::make_unique<FakeTrayPanelColorsSource>();
    FakeTrayPanelColorsSource& colors = *source;
    unsigned scheme = 2;
    int portalReads = 0;
    QtTrayHost host({.panelColors = std::move(source), .readColorScheme = [&]() -> std::optional<unsigned> {
                         ++portalReads;
                         return scheme;
                     }});
    EXPECT_EQ(host.appearance(), TrayAppearance::light);
    scheme = 1;
    EXPECT_EQ(host.appearance(), TrayAppearance::light);  // a blocking call on the bus: asked once
    EXPECT_EQ(portalReads, 1);
    host.forgetColorScheme();
    EXPECT_EQ(host.appearance(), TrayAppearance::dark);
    EXPECT_EQ(portalReads, 2);

    // The tray's colours are asked for on every use (the source keeps them until they change).
    colors.scripted = TrayPanelColors{QColor(20, 20, 20)};
    EXPECT_EQ(host.appearance(), TrayAppearance::light);
    colors.scripted.reset();
    EXPECT_EQ(host.appearance(), TrayAppearance::dark);
    EXPECT_EQ(colors.reads, 5);
    EXPECT_EQ(portalReads, 2);
}

/// Trayer, polybar, swaybar, GNOME Shell's extension and Xfce's panel (its tray plugin's process,
/// "panel-<n>-systray", cut to 15 characters) put each new item first; tint2 (as installed) sorts
/// icons by name, waybar and lxqt-panel add items at the end. Without a StatusNotifierItem host
/// the XEmbed tray's program counts.
TEST(QtTrayHost, TheHostsThatPutNewItemsFirstAreKnownByTheirProgram) {
    for (const char* program : {"trayer", "swaybar", "polybar", "gnome-shell", "xfce4-panel", "panel-1-systray",
                                "panel-12-systra"}) {
        EXPECT_TRUE(TrayHostPrograms::placesNewItemsFirst(program)) << program;
    }
    for (const char* program : {"tint2", "waybar", "lxqt-panel", "stalonetray", "plasmashell", "panel-1-clock", ""}) {
        EXPECT_FALSE(TrayHostPrograms::placesNewItemsFirst(program)) << program;
    }
    EXPECT_FALSE(TrayHostPrograms::placesNewItemsFirst(std::nullopt));
    const test::PrivateSessionBus bus;  // with no watcher on it
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {"trayer", true}, {"tint2", false}, {"stalonetray", false}, {"panel-1-systray", true}, {std::nullopt, false}};
    for (const auto& [program, first] : cases) {
        int reads = 0;
        const QtTrayHost host({.panelColors = std::make_unique<FakeTrayPanelColorsSource>(),
                               .readColorScheme = [] { return std::nullopt; },
                               .statusNotifierBus = bus.address(),
                               .readTrayProgram =
                                   [&reads, program = program] {
                                       ++reads;
                                       return program;
                                   },
                               .hasEmbeddingTray = [] { return true; }});
        EXPECT_EQ(host.wantsNewItemsPicturedLastFirst(), first) << program.value_or("no program");
        EXPECT_EQ(reads, 1);
        EXPECT_FALSE(host.usesStatusNotifier());
    }
    // Without a tray there is no order to read.
    int reads = 0;
    const QtTrayHost host({.panelColors = std::make_unique<FakeTrayPanelColorsSource>(),
                           .readColorScheme = [] { return std::nullopt; },
                           .statusNotifierBus = bus.address(),
                           .readTrayProgram =
                               [&reads] {
                                   ++reads;
                                   return std::optional<std::string>("trayer");
                               },
                           .hasEmbeddingTray = [] { return false; }});
    EXPECT_FALSE(host.wantsNewItemsPicturedLastFirst());
    EXPECT_EQ(reads, 0);
}

/// Qt docks the icons shown before a tray starts in the order they were shown, and keeps that
/// order at each restart of the tray: icons pictured while no tray ran wait, not shown, and a
/// tray that starts (as a panel started after the application) has them made again, pictured in
/// its order, as does a tray whose order is not the one the icons were pictured for; a tray of
/// the same order (a restart) leaves them.
TEST(QtTrayHost, AnEmbeddingTrayThatStartsLaterGetsIconsPicturedInItsOrder) {
    const test::PrivateSessionBus bus;  // with no watcher on it
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
    std::optional<std::string> program;
    bool trayRuns = false;
    auto colors = std::make_unique<FakeTrayPanelColorsSource>();
    FakeTrayPanelColorsSource& source = *colors;
    QtTrayHost host({.panelColors = std::move(colors),
                     .readColorScheme = [] { return std::nullopt; },
                     .statusNotifierBus = bus.address(),
                     .readTrayProgram = [&] { return program; },
                     .hasEmbeddingTray = [&] { return trayRuns; }});
    ASSERT_TRUE(test::processEventsUntil([&] { return host.isReady(); }));
    int remakes = 0;
    host.onChanged = [&] { ++remakes; };
    auto icon = host.addItem({"VexoKesra.Tray.cpu", "VexoKesra-01-cpu", "VexoKesra — CPU"});
    // Pictured while no tray runs: not shown, so Qt docks nothing as a tray starts.
    EXPECT_FALSE(host.wantsNewItemsPicturedLastFirst());
    icon->setPicture(QImage(22, 22, QImage::Format_ARGB32), false);
    struct Step {
        const char* what;
        std::optional<std::string> program;
        bool remade;
    };
    const std::vector<Step> steps{
        {"tint2 starts", "tint2", true},
        {"polybar replaces it", "polybar", true},
        {"polybar restarts", "polybar", false},
        {"tint2 replaces it", "tint2", true},
        {"tint2 restarts", "tint2", false},
        {"trayer replaces it", "trayer", true},
        {"Xfce's panel replaces it", "panel-1-systray", false},
        {"a tray of no known program", std::nullopt, true},
    };
    for (const auto& step : steps) {
        program = step.program;
        trayRuns = true;
        remakes = 0;
        source.onTrayStarted();
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_EQ(remakes, step.remade ? 1 : 0) << step.what;
        // What the controller does as it makes the icons again: it pictures them for the tray.
        if (remakes > 0) {
            icon = host.addItem({"VexoKesra.Tray.cpu", "VexoKesra-01-cpu", "VexoKesra — CPU"});
            icon->setPicture(QImage(22, 22, QImage::Format_ARGB32), false);
        }
    }
    // A tray heard of while the selection has no owner after all changes nothing.
    trayRuns = false;
    program = "trayer";
    remakes = 0;
    source.onTrayStarted();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(remakes, 0);
}

/// Qt offers its shown icons to a tray that starts; one the tray did not take shows nowhere, so
/// a while after a tray started the icons are looked at once, and all made again (in the tray's
/// order) when one is not in the tray. Icons the tray took are left.
TEST(QtTrayHost, IconsATrayDidNotTakeAsItStartedAreMadeAgainOnce) {
    const test::PrivateSessionBus bus;  // with no watcher on it
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
    bool docked = true;
    int looks = 0;
    auto colors = std::make_unique<FakeTrayPanelColorsSource>();
    FakeTrayPanelColorsSource& source = *colors;
    QtTrayHost host({.panelColors = std::move(colors),
                     .readColorScheme = [] { return std::nullopt; },
                     .statusNotifierBus = bus.address(),
                     .readTrayProgram = [] { return std::optional<std::string>("polybar"); },
                     .hasEmbeddingTray = [] { return true; },
                     .iconsDocked =
                         [&] {
                             ++looks;
                             return docked;
                         },
                     .dockCheckDelay = std::chrono::milliseconds(10)});
    ASSERT_TRUE(test::processEventsUntil([&] { return host.isReady(); }));
    int remakes = 0;
    host.onChanged = [&] { ++remakes; };
    auto icon = host.addItem({"VexoKesra.Tray.cpu", "VexoKesra-01-cpu", "VexoKesra — CPU"});
    icon->setPicture(QImage(22, 22, QImage::Format_ARGB32), false);
    // Nothing is looked at before a tray starts.
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(looks, 0);

    for (const bool taken : {true, false}) {
        docked = taken;
        looks = 0;
        remakes = 0;
        source.onTrayStarted();  // the same program: Qt docks the icons it shows
        ASSERT_TRUE(test::processEventsUntil([&] { return looks > 0; }));
        // Remade at most once however long the icon stays out.
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(looks, 1) << "taken: " << taken;
        EXPECT_EQ(remakes, taken ? 0 : 1) << "taken: " << taken;
    }
}

TEST(TraySquareIconEngine, DrawsAtTheSideAskedForOnceAndOffersTheUsualSizes) {
    std::map<int, int> drawn;
    const QIcon icon(new TraySquareIconEngine(
        [&drawn](int side) {
            ++drawn[side];
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            return image;
        },
        {QSize(16, 16), QSize(22, 22), QSize(32, 32)}));
    // A StatusNotifierItem host picks among the offered sizes and gets each exactly.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(22, 22), QSize(32, 32)}));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
    // An XEmbed tray paints its slot, whatever its size: a 26-pixel slot gets a 26-pixel
    // picture, not a scaled one, in the middle of a wider area.
    QImage slot(30, 26, QImage::Format_ARGB32_Premultiplied);
    slot.fill(Qt::transparent);
    {
        QPainter painter(&slot);
        icon.paint(&painter, QRect(0, 0, 30, 26));
        icon.paint(&painter, QRect(0, 0, 30, 26));  // a repaint
    }
    EXPECT_EQ(drawn[26], 1);
    EXPECT_EQ(drawn[32], 1);
    EXPECT_EQ(qAlpha(slot.pixel(1, 13)), 0);
    EXPECT_EQ(slot.pixel(2, 0), QColor(Qt::red).rgba());
    EXPECT_EQ(slot.pixel(27, 25), QColor(Qt::red).rgba());
    EXPECT_EQ(qAlpha(slot.pixel(28, 13)), 0);
}

}  // namespace
}  // namespace vexo
