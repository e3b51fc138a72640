/*
 * Hosts a version-and-logs panel that fills the whole page and keeps its language and palette in
 * step with the view model. Each stateChanged asks the refresh scheduler, which in turn calls
 * refresh; the log itself is handed over once, at construction.
 */
#include "VexoKesraApp/Studio/Tools/KesraVersionLogsPage.hpp"

#include <QVBoxLayout>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/UI/Panels/VexoVersionAndLogsView.hpp"

namespace vexo {

KesraVersionLogsPage::KesraVersionLogsPage(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      panel_(new VexoVersionAndLogsView(kAppName, VexoAppVersion::current(VexoBundle::main(), kFallbackVersion, kFallbackBuild),
                                        viewModel.logger(), viewModel.config().hud.palette, viewModel.language(), {},
                                        {}, {}, this)),
      refresher_(this, [this] { refresh(); }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, &refresher_, &KesraRefreshScheduler::request);
}

void KesraVersionLogsPage::refresh() {
    // Texts follow the language and colours the palette; the log is not read again for either.
    panel_->setLanguage(viewModel_.language());
    panel_->setPalette(viewModel_.config().hud.palette);
}

}  // namespace vexo
