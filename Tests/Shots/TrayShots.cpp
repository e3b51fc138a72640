// The tray items as a panel shows them: every style on a dark and a light panel, with semantic
// colours and as template pictures (tinted by the panel), combined and one item per metric (square,
// in slots of 16, 18, 22 and 32 pixels), the pictures for a panel whose colour the desktop does not
// say (on a dark and a light panel) and for a tray that shows no transparency, and the quick menu.
// Drawn three times larger than the panel shows them, to look at. The pictures hold no translated
// text, so they are drawn in English only.
#include <algorithm>
#include <memory>
#include <vector>

#include <QMenu>
#include <QPainter>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/MenuBar/Tray/FakeTrayHost.hpp"
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

constexpr double kZoom = 3;
constexpr double kItemGap = 6;

/// The picture as the panel shows it: a template picture counts by its alpha, in the panel's ink
/// (a panel of unknown colour has no ink to tint with).
QImage shownPicture(const QImage& picture, bool isTemplate, bool dark, bool unknown) {
    if (!isTemplate || unknown) return picture;
    QImage tinted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, tinted.width(), tinted.height()), dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
    painter.end();
    return tinted;
}

/// The items side by side on a panel strip whose slots are `slot` pixels high, as the tray places
/// them. A square picture is drawn at the slot's side; a fixed one keeps its size, or with
/// `squared` is scaled into a square slot, as trays that square every icon do.
QImage panel(const FakeTrayHost& host, bool dark, bool squared, int slot = 22) {
    const std::vector<const FakeTrayItem*> items = host.leftToRight();
    const bool unknown = host.panelAppearance == TrayAppearance::unknown;
    const double panelHeight = slot + 6;
    const auto slotWidth = [&](const FakeTrayItem& item) {
        return item.isSquare() || squared ? double(slot) : item.picture.deviceIndependentSize().width();
    };
    double width = kItemGap;
    for (const auto* item : items) width += slotWidth(*item) + kItemGap;
    QImage image(QSize(static_cast<int>(width * kZoom), static_cast<int>(panelHeight * kZoom)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(dark ? QColor(30, 31, 34) : QColor(236, 236, 236));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kZoom, kZoom);
    double x = kItemGap;
    for (const auto* item : items) {
        const QImage picture = shownPicture(item->pictureAt(slot), item->pictureIsTemplate, dark, unknown);
        const double top = (panelHeight - slot) / 2;
        if (item->isSquare()) {
            // Pixel for pixel, enlarged without smoothing, as the slot shows it.
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(x, top, slot, slot), picture);
            painter.restore();
        } else if (squared) {
            // Scaled to fit the square, keeping its proportions.
            const QSizeF size = picture.deviceIndependentSize();
            const double factor = std::min(slot / size.width(), slot / size.height());
            const QSizeF shown = size * factor;
            painter.drawImage(QRectF(QPointF(x + (slot - shown.width()) / 2, top + (slot - shown.height()) / 2), shown),
                              picture);
        } else {
            painter.drawImage(QPointF(x, (panelHeight - picture.deviceIndependentSize().height()) / 2), picture);
        }
        x += slotWidth(*item) + kItemGap;
    }
    painter.end();
    return image;
}

struct TrayScene {
    TrayDisplayStyle style;
    bool dark;
    bool semantic;
    bool separate;
    bool squared = false;
    /// The desktop does not say how the panel reads; `dark` is then only the panel's colour.
    bool unknown = false;
    /// The tray's slots, in pixels.
    int slot = 22;
    /// The tray shows a picture's transparent pixels as its panel.
    bool transparency = true;
};

QImage drawTray(ShotMachine machine, const TrayScene& scene) {
    ShotStudio studio({.machine = machine,
                       .configure =
                           [scene](KesraAppConfiguration& config) {
                               config.tray.style = scene.style;
                               config.tray.useSemanticColors = scene.semantic;
                               config.tray.useSeparateItems = scene.separate;
                               config.tray.enabledMetrics = {KesraMetricKind::cpu, KesraMetricKind::clock,
                                                             KesraMetricKind::memory, KesraMetricKind::temperature,
                                                             KesraMetricKind::gpu,  KesraMetricKind::fan,
                                                             KesraMetricKind::power, KesraMetricKind::network,
                                                             KesraMetricKind::battery};
                           },
                       .memraInstalled = false,
                       .usesSceneProfile = true});
    FakeTrayHost host;
    host.panelAppearance =
        scene.unknown ? TrayAppearance::unknown : (scene.dark ? TrayAppearance::dark : TrayAppearance::light);
    host.transparency = scene.transparency;
    MenuBarTelemetryController controller(studio.viewModel(), {.host = &host});
    controller.syncWithConfiguration();
    return panel(host, scene.dark, scene.squared, scene.slot);
}

QImage drawQuickMenu(VexoLanguage language, bool siblings) {
    // With the siblings, also the HUD's lock and auto-fade switched on: their check marks.
    ShotStudio studio({.machine = ShotMachine::laptop,
                       .language = language,
                       .configure =
                           [siblings](KesraAppConfiguration& config) {
                               config.hud.isPositionLocked = siblings;
                               config.hud.autoFadeOnHover = siblings;
                           },
                       .memraInstalled = siblings});
    if (siblings) {
        VexoMemraLiveStatus memra;
        memra.timestamp = studio.harness().now();
        memra.senderPID = static_cast<std::int32_t>(::getpid());
        memra.frozenAppCount = 3;
        memra.swapTotalBytes = 4LL << 30;
        memra.swapUsedBytes = 310LL << 20;
        studio.harness().suiteBus.publishMemraStatus(memra, false);
        VexoHaltLiveStatus halt;
        halt.timestamp = studio.harness().now();
        halt.senderPID = static_cast<std::int32_t>(::getpid());
        halt.problematicCount = 2;
        studio.harness().suiteBus.publishHaltStatus(halt);
        studio.sampleAgain();
    }
    FakeTrayHost host;
    test::ViewModelHarness& harness = studio.harness();
    KesraSuiteAccess suite{[siblings](VexoSuiteApp) { return siblings; }, [](VexoSuiteApp) { return false; },
                           &harness.commandBus};
    MenuBarTelemetryController controller(studio.viewModel(), {.host = &host, .suite = suite});
    controller.rebuildQuickMenu();
    controller.quickMenu().adjustSize();
    return grabWidget(controller.quickMenu());
}

const ShotGroup trayShots([](ShotList& shots) {
    for (const auto& styleCase : EnumTraits<TrayDisplayStyle>::cases) {
        for (const bool dark : {true, false}) {
            for (const bool semantic : {true, false}) {
                const std::string name = "tray/" + std::string(styleCase.raw) + (dark ? "-dark" : "-light") +
                                         (semantic ? "-coloured" : "-template");
                const TrayDisplayStyle style = styleCase.value;
                for (const ShotMachine machine : {ShotMachine::laptop, ShotMachine::desktop}) {
                    shots.add(name + "-" + std::string(machineName(machine)) + "-en", [machine, style, dark, semantic] {
                        return drawTray(machine, {style, dark, semantic, false});
                    });
                }
                if (style != TrayDisplayStyle::iconOnly) {
                    shots.add(name + "-separate-laptop-en", [style, dark, semantic] {
                        return drawTray(ShotMachine::laptop, {style, dark, semantic, true});
                    });
                }
            }
        }
    }
    shots.add("tray/stackedPro-dark-coloured-squared-laptop-en", [] {
        return drawTray(ShotMachine::laptop, {TrayDisplayStyle::stackedPro, true, true, false, true});
    });
    // Separate items in the square slots of trays 16, 18, 22 and 32 pixels high.
    for (const int slot : {16, 18, 22, 32}) {
        for (const bool dark : {true, false}) {
            for (const bool semantic : {true, false}) {
                const std::string name = "tray/separate-" + std::to_string(slot) + (dark ? "-dark" : "-light") +
                                         (semantic ? "-coloured" : "-template") + "-laptop-en";
                shots.add(name, [slot, dark, semantic] {
                    return drawTray(ShotMachine::laptop,
                                    {.style = TrayDisplayStyle::stackedPro, .dark = dark, .semantic = semantic,
                                     .separate = true, .slot = slot});
                });
            }
        }
    }
    // A panel of unknown colour: the same pictures on a dark and on a light panel.
    for (const bool dark : {true, false}) {
        const std::string panelName = dark ? "-unknown-on-dark" : "-unknown-on-light";
        for (const auto& styleCase : EnumTraits<TrayDisplayStyle>::cases) {
            const TrayDisplayStyle style = styleCase.value;
            shots.add("tray/" + std::string(styleCase.raw) + panelName + "-coloured-laptop-en", [style, dark] {
                return drawTray(ShotMachine::laptop, {style, dark, true, false, false, true});
            });
        }
        shots.add("tray/stackedPro" + panelName + "-template-separate-laptop-en", [dark] {
            return drawTray(ShotMachine::laptop, {TrayDisplayStyle::stackedPro, dark, false, true, false, true});
        });
        for (const int slot : {16, 18, 22, 32}) {
            shots.add("tray/separate-" + std::to_string(slot) + panelName + "-coloured-laptop-en", [dark, slot] {
                return drawTray(ShotMachine::laptop, {.style = TrayDisplayStyle::stackedPro, .dark = dark,
                                                      .semantic = true, .separate = true, .unknown = true,
                                                      .slot = slot});
            });
        }
    }
    // A tray that shows no transparency, on a panel that says it is dark or light: square chips.
    for (const bool dark : {true, false}) {
        for (const int slot : {16, 22}) {
            shots.add("tray/separate-" + std::to_string(slot) + "-opaque-on-" + (dark ? "dark" : "light") +
                          "-coloured-laptop-en",
                      [dark, slot] {
                          return drawTray(ShotMachine::laptop,
                                          {.style = TrayDisplayStyle::stackedPro, .dark = dark, .semantic = true,
                                           .separate = true, .slot = slot, .transparency = false});
                      });
        }
    }
    for (const VexoLanguage language : shotLanguages) {
        shots.add("tray/quick-menu-laptop-" + languageSuffix(language), [language] { return drawQuickMenu(language, false); });
        shots.add("tray/quick-menu-siblings-laptop-" + languageSuffix(language),
                  [language] { return drawQuickMenu(language, true); });
    }
});

}  // namespace
