// The Studio's live overview over the fixture machines, in English and Turkish: the page area of
// a 1240 × 790 window (1003 × 662) and of the smallest window, 880 × 620 (683 × 492), and the
// whole page at the wide size, each over the Studio's ground as the window draws it.
#include <memory>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

const QSize kWidePageArea(1003, 662);
const QSize kNarrowPageArea(683, 492);

/// The page over the window's ground, as the Studio shows it.
class OnGround : public QWidget {
public:
    OnGround(KesraStudioViewModel& viewModel, test::ViewModelHarness& harness)
        : palette_(viewModel.config().hud.palette), page_(new OverviewDashboardView(viewModel, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page_);
        page_->setClock([&harness] { return harness.now(); });
    }
    OverviewDashboardView& page() { return *page_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VexoGroundBackground::paint(painter, rect(), palette_);
    }

private:
    VexoProductPalette palette_;
    OverviewDashboardView* page_;
};

QImage drawPage(ShotStudio& studio, QSize size) {
    OnGround host(studio.viewModel(), studio.harness());
    host.page().refresher().flush();
    return grabWidget(host, size);
}

/// The whole page at a width, as tall as its content.
QImage drawWholePage(ShotStudio& studio, int width) {
    OnGround host(studio.viewModel(), studio.harness());
    host.resize(width, 600);
    host.show();
    host.page().refresher().flush();
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const int height = host.page().scrollArea()->widget()->layout()->totalHeightForWidth(width);
    return grabWidget(host, QSize(width, height > 0 ? height : 2000));
}

std::string suffix(ShotMachine machine, VexoLanguage language) {
    return std::string(machineName(machine)) + "-" + languageSuffix(language);
}

const ShotGroup group([](ShotList& shots) {
    for (const ShotMachine machine : allShotMachines) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add("overview/page-1240-" + suffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawPage(studio, kWidePageArea);
            });
            shots.add("overview/page-880-" + suffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawPage(studio, kNarrowPageArea);
            });
            shots.add("overview/whole-" + suffix(machine, language), [machine, language] {
                ShotStudio studio({.machine = machine, .language = language, .usesSceneProfile = true});
                return drawWholePage(studio, kWidePageArea.width());
            });
        }
    }
});

}  // namespace
