/*
 * Checks that the Studio's versions-and-logs page, built by the page factory for its tab, embeds a
 * panel that shares the view model's logger, palette and language. The page is shown offscreen.
 * Then language and palette are changed on the view model, and after the event loop runs the panel
 * must show the new values with its log entries unchanged.
 */
#include <memory>

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Studio/Tools/KesraVersionLogsPage.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/UI/Panels/VexoVersionAndLogsView.hpp"

namespace vexo {
namespace {

TEST(KesraVersionLogsPage, ShowsTheViewModelsLogInItsPaletteAndLanguage) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    viewModel.updateConfig([](KesraAppConfiguration& config) { config.hud.palette = VexoProductPalette::deepAmber; });
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(KesraStudioTab::versionLogs, viewModel));
    // The factory returns a plain QWidget; the cast proves the versionLogs tab gives this page
    // type, and the ASSERT stops the test before panel() would be reached through a null pointer.
    auto* logsPage = dynamic_cast<KesraVersionLogsPage*>(page.get());
    ASSERT_NE(logsPage, nullptr);
    page->resize(1003, 662);
    page->show();
    // Running queued events lets the shown, resized page finish its pending work before the panel
    // is read.
    QCoreApplication::processEvents();

    auto& panel = logsPage->panel();
    EXPECT_EQ(panel.logger(), viewModel.logger());
    EXPECT_EQ(panel.palette(), VexoProductPalette::deepAmber);
    EXPECT_EQ(panel.language(), viewModel.language());
    // Embedded: no header row of its own. The view model's start is in the log.
    EXPECT_EQ(panel.findChild<QWidget*>("closeButton"), nullptr);
    EXPECT_FALSE(panel.state().entries.empty());
    const auto badge = panel.findChildren<QLabel*>("logFileName");
    ASSERT_FALSE(badge.isEmpty());
    EXPECT_EQ(badge.front()->text(), "vexokesra.log");

    // The page follows the language and the palette without reading the log again.
    const auto entries = panel.state().entries;
    viewModel.setLanguage(VexoLanguage::tr);
    viewModel.updateConfig([](KesraAppConfiguration& config) { config.hud.palette = VexoProductPalette::deepCoral; });
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.language(), VexoLanguage::tr);
    EXPECT_EQ(panel.palette(), VexoProductPalette::deepCoral);
    EXPECT_EQ(panel.state().entries, entries);
}

}  // namespace
}  // namespace vexo
