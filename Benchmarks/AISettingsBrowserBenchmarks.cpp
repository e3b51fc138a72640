// Cost of one keystroke in the AI settings card's model search: the key reaches the search field,
// the card renders once for the new query (the model list, the quick picks, the browser's filter
// and rows, the other sections) and the window repaints, over a catalogue of 500 models. The
// query cycles through typing "claude" and erasing it, so the filtered list grows and shrinks.
// Offscreen Qt; the stores never touch the network (their main queue is never drained, so no
// refresh goes past its first step).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "OffscreenApplication.hpp"
#include "Support/SyntheticModelCatalogue.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/Cloud/VexoAIModelRegistry.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelBrowserSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"

namespace {

using namespace vexo;

using bench::ensureApplication;

/// A private folder for the stores' files, removed at the end.
struct TemporaryFolder {
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-ai-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void press(QWidget& target, int key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &up);
}

void AISettingsBrowserKeystroke(benchmark::State& state) {
    ensureApplication();
    const auto models = static_cast<std::size_t>(state.range(0));
    TemporaryFolder folder;
    const auto queue = std::make_shared<ManualMainQueue>();
    const auto session = std::make_shared<CurlHTTPSession>();
    const auto registry =
        std::make_shared<VexoAIModelRegistry>(folder.path / "AI", "http://127.0.0.1:9/models.json", session);
    VexoAIModelCatalogStore catalogue(registry, queue, "http://127.0.0.1:9", "http://127.0.0.1:9/v1",
                                      test::syntheticModelCatalogue(models));
    const auto manager = std::make_shared<VexoCreditsAccountManager>(
        folder.path / "Morvane", folder.path / "Ranker", "http://127.0.0.1:9", session, [](const std::string&) {});
    VexoCreditsAccountStore credits(manager, queue, {}, [](const std::string&) {});

    VexoAIConfig config{VexoAIProvider::morvaneCredits, "", "morvane-auto"};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* card = new VexoAIUnifiedSettingsCard(
        VexoAIConfigBinding{[&config] { return config; }, [&config](const VexoAIConfig& c) { config = c; }}, false,
        [](const std::string&) {}, [] {}, [] {}, QColor(169, 139, 255), VexoLanguage::en, credits, catalogue);
    layout->addWidget(card);
    card->uiState().setShowAllModels(true);
    window.resize(672, 1500);
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QLineEdit& field = *card->browserSection()->searchField();

    const QString word = QStringLiteral("claude");
    std::size_t step = 0;
    for (auto _ : state) {
        const std::size_t at = step++ % (2 * word.size());
        if (at < static_cast<std::size_t>(word.size())) {
            press(field, Qt::Key_A + (word[at].unicode() - 'a'), word.mid(static_cast<qsizetype>(at), 1));
        } else {
            press(field, Qt::Key_Backspace, QString());
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Views let go of during the keystroke are deleted within it too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetLabel(std::to_string(card->browserSection()->shownRows().size()) + " rows shown at the end");
}
BENCHMARK(AISettingsBrowserKeystroke)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
