// The Studio's "Alerts & Settings" page and the app-aware HUD rules card, in English and Turkish.
#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

constexpr int kPageWidth = 1003;
constexpr int kPageMargin = 18;

/// A widget over the window's ground with the page's margin around it.
template <typename Widget>
class OnGround : public QWidget {
public:
    OnGround(KesraStudioViewModel& viewModel, int margin)
        : palette_(viewModel.config().hud.palette), widget_(new Widget(viewModel, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->addWidget(widget_);
        layout->addStretch(1);
    }
    Widget& widget() { return *widget_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VexoGroundBackground::paint(painter, rect(), palette_);
    }

private:
    VexoProductPalette palette_;
    Widget* widget_;
};

QImage drawCard(ShotStudio& studio) {
    OnGround<AppAwareHUDRulesCard> host(studio.viewModel(), kPageMargin);
    host.resize(kPageWidth, 600);
    host.show();
    studio.harness().queue->drain();
    host.widget().refresher().flush();
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const int height = host.layout()->totalHeightForWidth(kPageWidth);
    return grabWidget(host, QSize(kPageWidth, height > 0 ? height : 600));
}

/// The starter rules, one hidden-HUD rule of a typed name, one switched off, the first in force.
void withRules(KesraAppConfiguration& config) {
    config.appAwareHUD.isEnabled = true;
    config.appAwareHUD.rules = AppAwareHUDSettings::recommendedStarterRules();
    config.appAwareHUD.rules.resize(5);
    config.appAwareHUD.rules.push_back(
        AppHUDRule{UUID::random(), "Ollama", "", AppHUDRuleAction::hideHUD(), true});
    config.appAwareHUD.rules[3].isEnabled = false;
}

const ShotGroup group([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string lang = languageSuffix(language);
        shots.add("alerts-settings/app-aware-rules-laptop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .configure = withRules});
            studio.viewModel().setActiveAppAwareRule(studio.viewModel().config().appAwareHUD.rules[0]);
            return drawCard(studio);
        });
        shots.add("alerts-settings/app-aware-empty-desktop-" + lang, [language] {
            ShotStudio studio({.machine = ShotMachine::desktop, .language = language, .historyCount = 10});
            return drawCard(studio);
        });
    }
});

}  // namespace
