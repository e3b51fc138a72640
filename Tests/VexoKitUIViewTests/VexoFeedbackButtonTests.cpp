/*
 * Widget tests for the feedback button and the version badge, driven by QTest mouse clicks on
 * shown widgets. The feedback button gets an injected URL opener, so each press is recorded
 * instead of starting a browser. The badge test checks its text and help text, the shared logger,
 * and the gap to its optional feedback button. It also checks that each press presents a new
 * release-history and logs panel that keeps no state from the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QTest>

#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoVersionBadgeButton.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

// Shared by both tests; the marketing version and build number show together as v1.2.0 (103).
const VexoAppVersion version{"1.2.0", "103"};

TEST(VexoFeedbackButton, OpensTheWebFormOnEveryPressInBothLooks) {
    // Clears the base URL override variable so that a button given no base falls back to
    // VexoFeedbackService::defaultBaseURL rather than to whatever the environment holds.
    test::ScopedEnv noVariable("MORVANE_FEEDBACK_BASE_URL", std::nullopt);
    std::vector<std::string> opened;
    const auto open = [&](const std::string& url) { opened.push_back(url); };

    VexoFeedbackButton pill("VexoKesra", version, VexoFeedbackKind::bug, VexoLanguage::tr,
                            VexoFeedbackButtonStyle::labeledPill, "https://site.example/", open);
    EXPECT_EQ(pill.text(), "Geri Bildirim & Fikir Gönder");
    EXPECT_EQ(pill.toolTip(), "Sizi dinliyoruz — Hata bildir veya fikir paylaş");
    EXPECT_EQ(pill.accessibleName(), "Geri Bildirim & Fikir Gönder");
    // Sizing the widget to its hint and showing it makes sure the click at the centre of its rect
    // lands on the button.
    pill.resize(pill.sizeHint());
    pill.show();
    QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
    QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
    ASSERT_EQ(opened.size(), 2u);  // nothing remembered between presses
    EXPECT_EQ(opened[0], opened[1]);
    // rfind at position 0 acts as a starts-with check. The Turkish address uses the tr path and
    // its own slug, then type, source and an os value that differs by platform, which is why the
    // rest is only searched for.
    EXPECT_EQ(opened[0].rfind("https://site.example/tr/geri-bildirim?type=bug&source=desktop_app&os=", 0), 0u);
    EXPECT_NE(opened[0].find("&app=vexokesra&version=1.2.0"), std::string::npos);

    VexoFeedbackButton compact("VexoKesra", version, VexoFeedbackKind::feature, VexoLanguage::en,
                               VexoFeedbackButtonStyle::compactIcon, std::nullopt, open);
    EXPECT_EQ(compact.toolTip(), "Listening to you — Report a bug or share an idea");
    EXPECT_EQ(compact.accessibleName(), compact.toolTip());
    // The symbol (10 points, one more for its box) inset 6.5 and 3 points: never wider.
    EXPECT_EQ(compact.sizeHint(), QSize(24, 17));
    EXPECT_EQ(compact.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    compact.resize(compact.sizeHint());
    compact.show();
    QTest::mouseClick(&compact, Qt::LeftButton, {}, compact.rect().center());
    ASSERT_EQ(opened.size(), 3u);
    // Given no base, the address starts with the default base followed by the English feedback
    // path and the feature type.
    EXPECT_EQ(opened[2].rfind(std::string(VexoFeedbackService::defaultBaseURL) + "/en/feedback?type=feature&", 0), 0u);

    // An override that is no address opens nothing.
    VexoFeedbackButton broken("VexoKesra", version, VexoFeedbackKind::bug, VexoLanguage::en,
                              VexoFeedbackButtonStyle::compactIcon, "///", open);
    broken.resize(broken.sizeHint());
    broken.show();
    QTest::mouseClick(&broken, Qt::LeftButton, {}, broken.rect().center());
    EXPECT_EQ(opened.size(), 3u);
}

TEST(VexoVersionBadgeButton, OpensAFreshPanelEachTimeAndSharesTheApplicationsLogger) {
    EXPECT_EQ(VexoVersionBadgeButton::helpText(version, VexoLanguage::en),
              "Version v1.2.0 (103) — Click to view Release History & Logs");
    EXPECT_EQ(VexoVersionBadgeButton::helpText(version, VexoLanguage::tr),
              "Sürüm v1.2.0 (103) — Sürüm Geçmişi ve Logları görmek için tıklayın");

    QWidget window;
    // Both badges are parented to window, which deletes them. A nullptr logger makes them use the
    // application's shared one. The two booleans are both false for plain and both true for full,
    // and the assertions below show what they switch: plain shows the version alone with no
    // feedback button, and full shows the build number too and adds a compact feedback button.
    auto* plain = new VexoVersionBadgeButton("Badge Test App", version, nullptr, VexoProductPalette::deepViolet,
                                             VexoLanguage::en, false, false, {}, &window);
    auto* full = new VexoVersionBadgeButton("Badge Test App", version, nullptr, VexoProductPalette::deepViolet,
                                            VexoLanguage::en, true, true, {}, &window);
    window.show();
    // Without a logger both use the application's one process-wide logger.
    EXPECT_EQ(plain->logger(), full->logger());
    EXPECT_EQ(plain->logger(), VexoAppLogger::shared("Badge Test App"));

    EXPECT_EQ(plain->badgeButton()->text(), "v1.2.0");
    EXPECT_EQ(plain->badgeButton()->toolTip(), "Version v1.2.0 (103) — Click to view Release History & Logs");
    EXPECT_EQ(plain->feedbackButton(), nullptr);
    EXPECT_EQ(full->badgeButton()->text(), "v1.2.0 (103)");
    ASSERT_NE(full->feedbackButton(), nullptr);
    EXPECT_EQ(full->feedbackButton()->feedbackStyle(), VexoFeedbackButtonStyle::compactIcon);
    // QRect::right() is left() + width() - 1, so one more is subtracted to count only the empty
    // pixels between the two buttons.
    const int gap = full->feedbackButton()->geometry().left() - full->badgeButton()->geometry().right() - 1;
    EXPECT_EQ(gap, VexoVersionBadgeButton::kSpacing);

    EXPECT_FALSE(full->isPresented());
    QTest::mouseClick(full->badgeButton(), Qt::LeftButton, {}, full->badgeButton()->rect().center());
    // The panel is checked only after queued events are handled.
    QCoreApplication::processEvents();
    ASSERT_TRUE(full->isPresented());
    VexoVersionAndLogsView* first = full->presentedPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->logger(), full->logger());
    // The panel's window is at least 720 by 560 points.
    EXPECT_GE(first->window()->minimumSize().width(), 720);
    EXPECT_GE(first->window()->minimumSize().height(), 560);
    // copyLogs sets copiedToast; the next panel is checked below to start without it.
    first->copyLogs();
    EXPECT_TRUE(first->state().copiedToast);

    // The panel's close button ends the sheet; the next press makes a new panel.
    auto* close = first->findChild<QAbstractButton*>("closeButton");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_FALSE(full->isPresented());
    // Runs pending deferred deletions so the closed panel is really destroyed before the next
    // press asks for a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(full->badgeButton(), Qt::LeftButton, {}, full->badgeButton()->rect().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(full->isPresented());
    EXPECT_FALSE(full->presentedPanel()->state().copiedToast);
    // A new panel starts at the debug minimum log level.
    EXPECT_EQ(full->presentedPanel()->state().selectedMinLevel, VexoLogLevel::debug);
    full->dismiss();
    EXPECT_FALSE(full->isPresented());
}

}  // namespace
}  // namespace vexo
