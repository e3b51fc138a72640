// The Studio's HUD and tray designer page, in English and Turkish: the whole page at the
// Studio's page width with each HUD layout selected, and at the page width of the smallest
// Studio window (settings in one column, header stacked); two screens attached with VexoMemra
// installed; a preset applied over a changed palette; one HUD metric and an empty menu bar.
#include <functional>
#include <string>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Tools/HUDAndTrayDesignerView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

/// The whole page at `width`, as tall as its content.
QImage drawWholeDesignerPage(ShotStudio& studio, int width) {
    OnGround<HUDAndTrayDesignerView> host(studio.viewModel());
    host.resize(width, 700);
    host.show();
    // Runs the harness queue's pending work and flushes the page's refresher, so the page shows
    // the studio's current state before it is measured.
    studio.harness().queue->drain();
    host.page().refresher().flush();
    // Three rounds of event processing give deferred layout and show events a chance to run. The
    // count is fixed; nothing waits for the event loop to go idle.
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    // The scroll column's layout reports the height its content needs at this width. That height
    // becomes the picture's height, so the scroll area clips nothing.
    const int height = host.page().scrollArea()->widget()->layout()->totalHeightForWidth(width);
    // A height of zero or less falls back to 2000 points. The same choice is repeated for the grab
    // size below, so the host and the image always agree.
    host.resize(width, height > 0 ? height : 2000);
    // Events are settled a second time after the resize so the scroll area lays out at the full
    // height before the grab.
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    return grabWidget(host, QSize(width, height > 0 ? height : 2000));
}

// Each shot's lambda builds its own ShotStudio when it runs, so no configuration carries over from
// one shot to the next. Names are put together from the layout's raw case name, the machine and
// the language suffix.
const ShotGroup hudDesignerShots([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string lang = languageSuffix(language);
        for (const auto& layoutCase : EnumTraits<HUDLayoutMode>::cases) {
            const HUDLayoutMode layout = layoutCase.value;
            shots.add("hud-designer/page-" + std::string(layoutCase.raw) + "-laptop-" + lang, [language, layout] {
                ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
                // The layout is set on the view model before the host is built, so the page opens
                // with that layout already selected.
                studio.viewModel().setHUDLayout(layout);
                return drawWholeDesignerPage(studio, kWidePageArea.width());
            });
        }
        // This shot uses the default layout at the narrow page width, where the settings fall into
        // one column.
        shots.add("hud-designer/page-narrow-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
            return drawWholeDesignerPage(studio, kNarrowPageArea.width());
        });
        shots.add("hud-designer/page-two-screens-memra-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop,
                               .language = language,
                               .memraInstalled = true,
                               .prepare = [](test::ViewModelHarness& harness) {
                                   // The preferred screen name set below matches the first of the
                                   // two scripted screens.
                                   harness.screens = {"DELL U2720Q", ""};
                               }});
            studio.viewModel().updateConfig([](KesraAppConfiguration& config) {
                config.hud.preferredScreenName = "DELL U2720Q";
                config.memoryDisplayFormat = MemoryDisplayFormat::both;
                config.tray.style = TrayDisplayStyle::sparklinePro;
            });
            return drawWholeDesignerPage(studio, kWidePageArea.width());
        });
        // Order matters here. The palette is changed first, the preset is applied over it, and the
        // last updateConfig then sets anchor, opacity, scale and margin, overriding whatever the
        // preset chose for those fields.
        shots.add("hud-designer/page-ghost-coral-hybrid-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::hybrid, .language = language});
            studio.viewModel().updateConfig([](KesraAppConfiguration& config) {
                config.hud.palette = VexoProductPalette::deepCoral;
            });
            studio.viewModel().applyHUDPreset(HUDPreset::ghostMinimal);
            studio.viewModel().updateConfig([](KesraAppConfiguration& config) {
                config.hud.anchor = HUDPositionAnchor::free;
                config.hud.opacity = 0.35;
                config.hud.scale = 1.3;
                config.hud.marginX = 119.99;
            });
            return drawWholeDesignerPage(studio, kWidePageArea.width());
        });
        // A single HUD metric, no tray metrics, and both surfaces switched off, all drawn at the
        // narrow width.
        shots.add("hud-designer/page-one-metric-narrow-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
            studio.viewModel().updateConfig([](KesraAppConfiguration& config) {
                config.hud.enabledMetrics = {KesraMetricKind::temperature};
                config.tray.enabledMetrics = {};
                config.hud.isEnabled = false;
                config.tray.isEnabled = false;
            });
            return drawWholeDesignerPage(studio, kNarrowPageArea.width());
        });
    }
});

}  // namespace
