#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QSignalSpy>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoLanguageAwareUIState.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

/// The language setting in a temporary defaults file, restored afterwards.
class LanguageStateTest : public ::testing::Test {
protected:
    LanguageStateTest() : previous_(UserDefaults::standard()) {
        UserDefaults::setStandard(std::make_shared<UserDefaults>("language-state-test", folder_ / "defaults"));
        VexoLanguage::setCurrent(VexoLanguage::en);
        QCoreApplication::processEvents();
    }
    ~LanguageStateTest() override { UserDefaults::setStandard(previous_); }

    test::TempDir folder_;
    std::shared_ptr<UserDefaults> previous_;
};

TEST_F(LanguageStateTest, ALanguageChangeRaisesTheRevisionOnTheNextTurn) {
    VexoLanguageAwareUIState state;
    QSignalSpy changed(&state, &VexoLanguageAwareUIState::languageRevisionChanged);
    EXPECT_EQ(state.languageRevision(), 0);
    EXPECT_EQ(state.text("Refresh", "Yenile", std::nullopt), "Refresh");

    VexoLanguage::setCurrent(VexoLanguage::tr);
    EXPECT_EQ(state.languageRevision(), 0);  // not during the post
    QCoreApplication::processEvents();
    EXPECT_EQ(state.languageRevision(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state.text("Refresh", "Yenile", std::nullopt), "Yenile");
    // An explicit language wins over the interface language.
    EXPECT_EQ(state.text("Refresh", "Yenile", VexoLanguage::en), "Refresh");
    EXPECT_EQ(state.resolvedLanguage(VexoLanguage::en), VexoLanguage::en);

    // Two changes in a row count twice and end in the last language.
    VexoLanguage::setCurrent(VexoLanguage::en);
    VexoLanguage::setCurrent(VexoLanguage::tr);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.languageRevision(), 3);
    EXPECT_EQ(state.resolvedLanguage(std::nullopt), VexoLanguage::tr);
}

TEST_F(LanguageStateTest, APendingChangeForAGoneStateDoesNothing) {
    auto state = std::make_unique<VexoLanguageAwareUIState>();
    VexoLanguage::setCurrent(VexoLanguage::tr);
    state.reset();
    QCoreApplication::processEvents();  // the queued raise finds nothing and must not fail

    VexoLanguageAwareUIState survivor;
    VexoLanguage::setCurrent(VexoLanguage::en);
    QCoreApplication::processEvents();
    EXPECT_EQ(survivor.languageRevision(), 1);
}

}  // namespace
}  // namespace vexo
