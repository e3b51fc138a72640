// The floating HUD: every layout at scale 1 and 1.35 over the laptop and desktop scenes, in
// English and Turkish, each panel drawn at the size its controller gives it over a dark desktop
// with room for its shadow; the three themes and the alert glow; and the notch island placed by
// the controller over a scripted notched screen; the HUD's right-click menu.
#include <functional>
#include <memory>
#include <string>

#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/HUD/FakeHUDScreens.hpp"
#include "VexoKesraApp/HUD/FakeHUDWindowList.hpp"
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

// Room in points on each side of the panel for its shadow. The image ends up 60 points wider and
// 60 points taller than the panel itself.
constexpr double kShadowMargin = 30;

// A diagonal three-stop gradient from the top left to the bottom right, painted under every panel
// and under the notched screen.
void paintWallpaper(QPainter& painter, const QRectF& rect) {
    QLinearGradient wallpaper(rect.topLeft(), rect.bottomRight());
    wallpaper.setColorAt(0, QColor(36, 52, 86));
    wallpaper.setColorAt(0.55, QColor(58, 44, 92));
    wallpaper.setColorAt(1, QColor(92, 52, 74));
    painter.fillRect(rect, wallpaper);
}

/// The HUD view drawn as its panel shows it: the controller's size for the view's fitting size,
/// the panel's opacity, over a desktop with room around it for the shadow.
QImage renderPanel(KesraStudioViewModel& viewModel) {
    DesktopHUDView view(viewModel);
    view.setDrawsShadow(true);
    const auto& hud = viewModel.config().hud;
    // The view's fitting size goes through the controller's panelSize with the configured scale,
    // so the picture matches the panel the controller would open. For example, a 300 × 120 panel
    // gives a 360 × 180 image.
    const QSizeF fitting = view.fittingSize();
    const auto panel = FloatingHUDWindowController::panelSize({fitting.width(), fitting.height()}, hud.scale);
    const QSize size(static_cast<int>(panel.width + kShadowMargin * 2),
                     static_cast<int>(panel.height + kShadowMargin * 2));
    view.resize(size);
    // Refreshes after the resize so the view draws its content at the final size.
    view.refreshNow();

    const double scale = shotScale();
    // The view is rendered into its own transparent layer first. The panel's opacity is then
    // applied to the finished layer in one pass when it is drawn onto the wallpaper. The buffer is
    // in device pixels (size times shotScale), and the pixel ratio is set so painting still works
    // in points.
    QImage layer(size * scale, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    view.render(&layer, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paintWallpaper(painter, QRectF(0, 0, size.width(), size.height()));
    // Uses the controller's clamped opacity rather than the raw configured value, so an
    // out-of-range setting draws as the real panel would.
    painter.setOpacity(FloatingHUDWindowController::clampedOpacity(hud.opacity));
    painter.drawImage(QPointF(0, 0), layer);
    return image;
}

/// VexoMemra on the desktop: swap in use, one disk pool and two frozen applications.
VexoMemraLiveStatus desktopMemra() {
    // Physical memory is 32 GiB (32 << 30 bytes) with 21 GB used, and swap is 8 GiB with 5.2 GB
    // used. The byte counts mix binary and decimal units.
    VexoMemraLiveStatus status;
    status.physicalTotalBytes = 32LL << 30;
    status.physicalUsedBytes = 21'000'000'000;
    status.usedPercent = 61;
    status.swapTotalBytes = 8LL << 30;
    status.swapUsedBytes = 5'200'000'000;
    status.pressureLevel = "normal";
    status.activeDiskPoolCount = 1;
    status.diskPoolVirtualBytes = 64'000'000'000;
    status.diskPoolActualDiskBytes = 12'400'000'000;
    status.diskPoolNames = {"ML-Cache"};
    status.frozenAppCount = 2;
    return status;
}

// Every scene uses the scene profile. Only the desktop also gets VexoMemra installed with the
// status above; the laptop and hybrid keep the option defaults.
ShotStudio::Options scene(ShotMachine machine, VexoLanguage language,
                          std::function<void(KesraAppConfiguration&)> configure = {}) {
    ShotStudio::Options options{.machine = machine, .language = language, .configure = std::move(configure)};
    options.usesSceneProfile = true;
    if (machine == ShotMachine::desktop) {
        options.memraInstalled = true;
        options.memraStatus = desktopMemra();
    }
    return options;
}

std::string scaleName(double scale) { return CLocaleFormat::shortest(scale) + "x"; }

/// A panel that hosts the real view for the controller and keeps the frame it is given.
class ShotPanel final : public HUDPanel {
public:
    explicit ShotPanel(KesraStudioViewModel& viewModel) : view(viewModel) {}
    void setLayer(Layer, bool) override {}
    void setClickThrough(bool) override {}
    void setMovableByBackground(bool) override {}
    double alpha() const override { return alphaValue; }
    void setAlpha(double value) override { alphaValue = value; }
    void animateAlpha(double value, std::chrono::milliseconds) override { alphaValue = value; }
    // The fitting size comes from the real view, so the controller sizes the panel by the content
    // it will actually show.
    HUDGeometryCalculator::Size fittingSize() override {
        const QSizeF size = view.fittingSize();
        return {size.width(), size.height()};
    }
    HUDGeometryCalculator::Rect frame() const override { return frameValue; }
    void setFrame(const HUDGeometryCalculator::Rect& value) override { frameValue = value; }
    bool isVisible() const override { return visible; }
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    // Returns the same name as the scripted screen in renderNotchedScreen.
    std::optional<std::string> screenName() const override { return "Built-in Retina Display"; }

    // The real view is public so renderNotchedScreen can resize and draw it at the frame the
    // controller chose.
    DesktopHUDView view;
    double alphaValue = 1;
    HUDGeometryCalculator::Rect frameValue{};
    bool visible = false;
};

/// The middle of the top of a 1512-point screen with a 200 × 32 camera housing, and the notch
/// island the controller placed over it.
QImage renderNotchedScreen(KesraStudioViewModel& viewModel) {
    auto screens = std::make_shared<FakeHUDScreens>();
    // A single 1512 × 982 screen whose visible frame is 950 tall. The two 656.0 values plus the
    // 200-point housing add up to the full width: 656 + 200 + 656 = 1512.
    screens->list = {HUDScreens::Screen{"display-1", "Built-in Retina Display", {0, 0, 1512, 982}, {0, 0, 1512, 950}, 32,
                                        656.0, 656.0}};
    // Set by makePanel when the controller creates its panel. If the controller never makes one,
    // it stays null and only the wallpaper, strip and housing are drawn.
    ShotPanel* panel = nullptr;
    FloatingHUDWindowController::Environment environment;
    environment.screens = screens;
    environment.windowList = std::make_shared<FakeHUDWindowList>();
    environment.makePanel = [&]() -> std::unique_ptr<HUDPanel> {
        auto made = std::make_unique<ShotPanel>(viewModel);
        panel = made.get();
        return made;
    };
    FloatingHUDWindowController controller(viewModel, std::move(environment));
    // Syncing applies the configuration (notch island, top-centre anchor), which is what makes the
    // controller create the panel and set its frame.
    controller.syncWithConfiguration();

    // The screen's middle 760 points.
    const double left = (1512 - 760) / 2.0;
    // left works out to (1512 − 760) / 2 = 376 points, and 84 points of the screen's top are
    // drawn.
    const QSizeF size(760, 84);
    const double scale = shotScale();
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintWallpaper(painter, QRectF(QPointF(0, 0), size));
    // Shifts drawing so screen coordinates can be used as they are. For example, the housing at x
    // 656 lands at x 280 in the image.
    painter.translate(-left, 0);
    // The menu bar's strip and the camera housing in the middle of it.
    painter.fillRect(QRectF(0, 0, 1512, 32), QColor(20, 22, 28, 200));
    // The housing starts at y −10, so only its rounded bottom corners show below the top edge.
    painter.fillPath(VexoGlassShape::roundedRect(QRectF(656, -10, 200, 42), 10), Qt::black);
    if (panel != nullptr) {
        const auto frame = panel->frame();
        // The controller's frame counts y upward from the screen's bottom, so 982 − maxY turns it
        // into a top-down y. For example, a frame at y 930 that is 40 tall has maxY 970 and is
        // drawn at y 12.
        const QRectF target(frame.x, 982 - frame.maxY(), frame.width, frame.height);
        panel->view.resize(target.size().toSize());
        panel->view.refreshNow();
        QImage layer((target.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(scale);
        layer.fill(Qt::transparent);
        panel->view.render(&layer, QPoint(), QRegion(), QWidget::DrawChildren);
        // Draws with the alpha the controller gave the panel, not with the configured opacity.
        painter.setOpacity(panel->alpha());
        painter.drawImage(target.topLeft(), layer);
    }
    return image;
}

// Every layout at two scales, on two machines, in each shot language, each rendered as a panel
// over the wallpaper.
const ShotGroup hudShots([](ShotList& shots) {
    for (const auto& layoutCase : EnumTraits<HUDLayoutMode>::cases) {
        for (const double scale : {1.0, 1.35}) {
            for (const ShotMachine machine : {ShotMachine::laptop, ShotMachine::desktop}) {
                for (const VexoLanguage language : shotLanguages) {
                    const HUDLayoutMode layout = layoutCase.value;
                    shots.add("hud/" + std::string(layoutCase.raw) + "-" + scaleName(scale) + "-" +
                                  std::string(machineName(machine)) + "-" + languageSuffix(language),
                              [layout, scale, machine, language] {
                                  ShotStudio studio(scene(machine, language, [layout, scale](KesraAppConfiguration& config) {
                                      config.hud.layout = layout;
                                      config.hud.scale = scale;
                                  }));
                                  return renderPanel(studio.viewModel());
                              });
                }
            }
        }
    }
    // Themes are drawn only for the laptop in English, with the rest of the configuration left at
    // the scene's values.
    for (const auto& theme : EnumTraits<HUDThemeStyle>::cases) {
        const HUDThemeStyle style = theme.value;
        shots.add("hud/theme-" + std::string(theme.raw) + "-laptop-en", [style] {
            ShotStudio studio(scene(ShotMachine::laptop, VexoLanguage::en,
                                    [style](KesraAppConfiguration& config) { config.hud.themeStyle = style; }));
            return renderPanel(studio.viewModel());
        });
    }
    shots.add("hud/glow-compactCard-hybrid-en", [] {
        auto options = scene(ShotMachine::hybrid, VexoLanguage::en);
        // The shape hook edits the sample, setting memory pressure to critical; the HUD's alert
        // glow is drawn from this.
        options.shape = [](SystemKesraSnapshot& sample) { sample.memory.pressureLevel = MemoryPressureLevel::critical; };
        ShotStudio studio(options);
        return renderPanel(studio.viewModel());
    });
    for (const VexoLanguage language : shotLanguages) {
        // The HUD's right-click menu, as it opens over a locked HUD with VexoMemra installed.
        shots.add("hud/context-menu-laptop-" + languageSuffix(language), [language] {
            auto options = scene(ShotMachine::laptop, language,
                                 [](KesraAppConfiguration& config) { config.hud.isPositionLocked = true; });
            options.memraInstalled = true;
            ShotStudio studio(options);
            DesktopHUDView view(studio.viewModel());
            // The unique_ptr owns the menu that makeContextMenu returns. adjustSize fits the menu
            // to its items before the grab.
            std::unique_ptr<QMenu> menu(view.makeContextMenu(nullptr));
            menu->adjustSize();
            return grabWidget(*menu);
        });
        shots.add("hud/notchIsland-notched-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio(scene(ShotMachine::laptop, language, [](KesraAppConfiguration& config) {
                config.hud.layout = HUDLayoutMode::notchIsland;
                config.hud.anchor = HUDPositionAnchor::topCenter;
                config.hud.themeStyle = HUDThemeStyle::obsidianGlass;
            }));
            return renderNotchedScreen(studio.viewModel());
        });
    }
});

}  // namespace
