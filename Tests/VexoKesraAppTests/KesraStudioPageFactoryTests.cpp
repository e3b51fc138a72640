/*
 * Builds a page for every KesraStudioTab and checks that it shows and stays visible after three
 * seconds of samples from the harness's queue. It also checks that each scroll area placed
 * directly on the page paints no background of its own, neither in its content widget nor in its
 * viewport.
 */
#include <memory>

#include <QCoreApplication>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {
namespace {

TEST(KesraStudioPageFactory, MakesAPageForEveryTabThatLivesThroughSamples) {
    test::ViewModelHarness harness;
    auto& viewModel = harness.make();
    for (const auto& tabCase : EnumTraits<KesraStudioTab>::cases) {
        std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(tabCase.value, viewModel));
        ASSERT_NE(page, nullptr) << tabCase.raw;
        // A fixed 1003 × 662 size gives every page the same room.
        page->resize(1003, 662);
        page->show();
        // Advancing the harness queue by three seconds delivers samples; processEvents then runs
        // the updates they post.
        harness.queue->advance(std::chrono::seconds(3));
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->isVisible()) << tabCase.raw;
        // A scrolling page lets the window's ground show through its column.
        for (auto* scroll : page->findChildren<QScrollArea*>()) {
            // Only scroll areas placed directly on the page with content are checked; nested ones
            // are skipped.
            if (scroll->widget() == nullptr || scroll->parentWidget() != page.get()) continue;
            EXPECT_FALSE(scroll->widget()->autoFillBackground()) << tabCase.raw;
            EXPECT_FALSE(scroll->viewport()->autoFillBackground()) << tabCase.raw;
        }
    }
}

}  // namespace
}  // namespace vexo
