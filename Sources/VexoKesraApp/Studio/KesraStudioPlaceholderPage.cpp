/*
 * Shows one bold title for a Studio tab in the view model's language, at the top of a column with
 * 24-point margins and a stretch below it. The constructor builds the label and routes the view
 * model's state changes to the refresh scheduler. It then refreshes once, so the title is set
 * before any change arrives. Each later refresh only re-reads the language and replaces the text.
 */
#include "VexoKesraApp/Studio/KesraStudioPlaceholderPage.hpp"

#include <QVBoxLayout>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

// Picks the English or Turkish title through vexoText for the given language; a value outside the
// listed cases falls through to an empty string.
std::string titleOf(KesraStudioTab tab, VexoLanguage language) {
    switch (tab) {
        case KesraStudioTab::overview: return vexoText("Live Overview", "Canlı Genel Bakış", language);
        case KesraStudioTab::cpuGpu: return vexoText("CPU & GPU Cores", "CPU & GPU Çekirdek", language);
        case KesraStudioTab::memoryDisk: return vexoText("Memory & Storage", "Bellek & Disk", language);
        case KesraStudioTab::thermalsPower: return vexoText("Thermals, Fans & Power", "Sıcaklık, Fan & Güç", language);
        case KesraStudioTab::blackbox: return vexoText("24h Blackbox", "Kara Kutu (24s)", language);
        case KesraStudioTab::flightRecorder: return vexoText("Flight Recorder", "Görev Kaydedici", language);
        case KesraStudioTab::hudDesigner: return vexoText("HUD & Tray Designer", "HUD & Tray Tasarımcı", language);
        case KesraStudioTab::alertsSettings: return vexoText("Alerts & Settings", "Uyarılar & Ayarlar", language);
        case KesraStudioTab::versionLogs: return vexoText("Version & Logs", "Sürüm & Loglar", language);
    }
    return {};
}

}  // namespace

KesraStudioPlaceholderPage::KesraStudioPlaceholderPage(KesraStudioTab tab, KesraStudioViewModel& viewModel,
                                                       QWidget* parent)
    : QWidget(parent), tab_(tab), viewModel_(viewModel), title_(new QLabel(this)), refresher_(this, [this] { refresh(); }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    title_->setFont(VexoFonts::system(22, QFont::Bold));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, VexoGlassTokens::textPrimary());
    title_->setPalette(palette);
    layout->addWidget(title_);
    // The stretch takes the spare height, which keeps the title at the top rather than spreading
    // the column.
    layout->addStretch(1);
    // Changes only request a refresh through the scheduler rather than calling refresh directly.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, &refresher_, &KesraRefreshScheduler::request);
    refresh();
}

void KesraStudioPlaceholderPage::refresh() {
    title_->setText(QString::fromStdString(titleOf(tab_, viewModel_.language())));
}

}  // namespace vexo
