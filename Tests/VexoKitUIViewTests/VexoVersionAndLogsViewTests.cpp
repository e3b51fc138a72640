/*
 * Tests the version and logs panel and the presenter behind it. The presenter tests call pure
 * static text and colour rules; the widget tests build a real logger with a stepping clock, write
 * entries, open the panel through the fixture and then find widgets by object name to read what is
 * shown. Clicks go through QTest, and the fake clipboard, fake workspace and recorded URL list
 * capture what leaves the panel. Each check first flushes posted events and deferred deletes, so
 * rows replaced by a refresh or a filter change are not counted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "Platform/Workspace/FakeWorkspace.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoFakeClipboard.hpp"
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoSegmentedPicker.hpp"
#include "VexoKit/UI/Panels/VexoVersionAndLogsView.hpp"
#include "VexoKit/UI/Panels/VexoVersionLogsPresenter.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

TEST(VexoVersionLogsPresenter, TimeRuleTextsAndColours) {
    // Each pair is an input timestamp and the expected time column text: up to eight characters
    // after the first 'T', or the first eight characters when there is no 'T', with shorter input
    // kept whole.
    for (const auto& [timestamp, time] : std::vector<std::pair<std::string, std::string>>{
             {"2025-03-01T09:15:30.123Z", "09:15:30"},
             {"2025-03-01T09:15Z", "09:15Z"},
             {"T1", "1"},
             {"2025-03-01 09:15:30", "2025-03-"},
             {"short", "short"},
             {"", ""},
             {"xTçççççççççç", "çççççççç"}}) {
        // The last case expects eight accented characters out of ten, so the cut is counted in
        // characters rather than UTF-8 bytes; streaming the timestamp names the failing case.
        EXPECT_EQ(VexoVersionLogsPresenter::timeText(timestamp), time) << timestamp;
    }
    // The options run from the lowest minimum level to the highest, so index 0 (debug) means no
    // filtering and its title is the localized "All".
    const auto options = VexoVersionLogsPresenter::filterOptions(VexoLanguage::tr);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0], std::make_pair(VexoLogLevel::debug, std::string("Tümü")));
    EXPECT_EQ(options[1], std::make_pair(VexoLogLevel::info, std::string("INFO+")));
    EXPECT_EQ(options[2], std::make_pair(VexoLogLevel::warn, std::string("WARN+")));
    EXPECT_EQ(options[3], std::make_pair(VexoLogLevel::error, std::string("ERROR")));
    EXPECT_EQ(VexoVersionLogsPresenter::filterOptions(VexoLanguage::en)[0].second, "All");

    VexoReleaseLogRecord record;
    record.toBuild = 1234;
    record.bumpKind = "minor";
    record.section = "Added";
    // The build text joins the target build with bumpKind and section; the release test below
    // shows "patch" and "Changed" appear when those fields are left unset.
    EXPECT_EQ(VexoVersionLogsPresenter::releaseBuildText(record), "Build 1234 · minor/Added");
    EXPECT_EQ(VexoVersionLogsPresenter::headerTitle("VexoKesra", VexoLanguage::tr), "VexoKesra · Sürüm & Loglar");
    EXPECT_EQ(VexoVersionLogsPresenter::copyTitle(false, VexoLanguage::en), "Copy");
    EXPECT_EQ(VexoVersionLogsPresenter::copyTitle(true, VexoLanguage::tr), "Kopyalandı");
    // Each level maps to its own design token: muted for debug, success for info, warning for warn
    // and danger for error.
    EXPECT_EQ(VexoVersionLogsPresenter::levelColor(VexoLogLevel::debug), VexoGlassTokens::textMuted());
    EXPECT_EQ(VexoVersionLogsPresenter::levelColor(VexoLogLevel::info), VexoGlassTokens::success());
    EXPECT_EQ(VexoVersionLogsPresenter::levelColor(VexoLogLevel::warn), VexoGlassTokens::warning());
    EXPECT_EQ(VexoVersionLogsPresenter::levelColor(VexoLogLevel::error), VexoGlassTokens::danger());
}

/// A logger in a temporary folder whose clock starts at 2025-03-01 09:00:00 UTC and moves one
/// second per entry, a scripted clipboard and file manager, and the panel over them.
class LogsViewTest : public ::testing::Test {
protected:
    // The clock lambda can use start_ and tick_ because default member initializers run before
    // this body, and the post-increment makes the first reading equal start_ itself.
    LogsViewTest() {
        VexoAppLogger::Environment environment;
        // Each call advances tick_ by one, so entry i written by writeEntries is stamped i seconds
        // after start_, which is what the expected times in the tests below rely on.
        environment.now = [this] { return start_ + std::chrono::seconds(tick_++); };
        // The logger keeps a pointer to workspace_; because workspace_ is declared before logger_,
        // it is destroyed after the logger.
        environment.workspace = &workspace_;
        logger_ = std::make_shared<VexoAppLogger>("Logs Test", folder_ / "logs", 1 << 22, 2,
                                                  [] { return VexoAppVersion{"1.2.0", "103"}; }, environment);
        bundle_ = std::make_shared<VexoBundle>();
        bundle_->resourceDirectory = folder_ / "resources";
    }

    // An empty onClose builds the embedded panel without a close button or header, and a non-empty
    // one builds the sheet form; fallback holds the release records used when the bundle has no
    // release file.
    std::unique_ptr<VexoVersionAndLogsView> makeView(std::function<void()> onClose = {},
                                                     std::vector<VexoReleaseLogRecord> fallback = {},
                                                     VexoLanguage language = VexoLanguage::en) {
        VexoVersionAndLogsView::Environment environment;
        environment.clipboard = clipboard_;
        environment.bundle = bundle_;
        environment.openURL = [this](const std::string& url) { opened_.push_back(url); };
        auto view = std::make_unique<VexoVersionAndLogsView>("Logs Test", VexoAppVersion{"1.2.0", "103"}, logger_,
                                                             VexoProductPalette::deepEmerald, language,
                                                             std::move(fallback), std::move(onClose), environment);
        // The size is set and events are processed before returning, so the panel has read the log
        // and built its rows by the time a test inspects it.
        view->resize(1000, 700);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    /// The shown widgets of a name (rows removed by a refresh are gone once events ran).
    template <class W = QWidget>
    static std::vector<W*> shown(QWidget& root, const char* name) {
        // Running posted events and then deferred deletes removes rows that a refresh scheduled
        // with deleteLater, which would otherwise still turn up in findChildren.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<W*> out;
        // findChildren searches the whole subtree by object name, and isHidden only excludes
        // widgets hidden explicitly.
        for (W* widget : root.findChildren<W*>(name)) {
            if (!widget->isHidden()) out.push_back(widget);
        }
        return out;
    }
    static QStringList texts(QWidget& root, const char* name) {
        QStringList out;
        for (QLabel* label : shown<QLabel>(root, name)) out << label->text();
        return out;
    }
    template <class W>
    static W& only(QWidget& root, const char* name) {
        // EXPECT rather than ASSERT keeps a template that returns a reference legal; when nothing
        // matches, at(0) throws std::out_of_range, so the test fails instead of dereferencing
        // nothing.
        const auto all = shown<W>(root, name);
        EXPECT_EQ(all.size(), 1u) << name;
        return *all.at(0);
    }

    // Entry i gets level i % 4, category "cat" + i % 3 and message "message i", so any entry's
    // fields can be worked out from its index.
    void writeEntries(int count) {
        static constexpr std::array levels{VexoLogLevel::debug, VexoLogLevel::info, VexoLogLevel::warn, VexoLogLevel::error};
        for (int i = 0; i < count; ++i) {
            logger_->log(levels[static_cast<std::size_t>(i) % 4], "cat" + std::to_string(i % 3), "message " + std::to_string(i));
        }
    }

    test::TempDir folder_;
    Date start_ = std::chrono::sys_days{std::chrono::year{2025} / 3 / 1} + 9h;
    int tick_ = 0;
    platform::FakeWorkspace workspace_;
    std::shared_ptr<VexoAppLogger> logger_;
    std::shared_ptr<VexoBundle> bundle_;
    std::shared_ptr<VexoFakeClipboard> clipboard_ = std::make_shared<VexoFakeClipboard>();
    std::vector<std::string> opened_;
};

TEST_F(LogsViewTest, ShowsTheNewest120RowsWithTheTimeRuleAndFiltersByLevel) {
    writeEntries(300);
    auto view = makeView();
    // Of 300 entries only the newest 120 (entries 180 to 299) are kept in state.
    EXPECT_EQ(view->state().entries.size(), 120u);
    const auto times = texts(*view, "logTime");
    ASSERT_EQ(times.size(), 120);
    // Entry 299 is stamped 299 seconds after the start, which is 4 minutes 59 seconds past nine;
    // 299 % 4 = 3 gives ERROR and 299 % 3 = 2 gives cat2.
    EXPECT_EQ(times.front(), "09:04:59");  // entry 299, newest at the top
    EXPECT_EQ(times.back(), "09:03:00");   // entry 180
    EXPECT_EQ(texts(*view, "logMessage").front(), "message 299");
    EXPECT_EQ(texts(*view, "logLevel").front(), "ERROR");
    EXPECT_EQ(texts(*view, "logCategory").front(), "[cat2]");

    // "WARN+" by a click on its segment: only warn and error, read at once without Refresh.
    auto& filter = only<VexoSegmentedPicker>(*view, "levelFilter");
    EXPECT_EQ(filter.width(), VexoVersionAndLogsView::kFilterWidth);
    EXPECT_EQ(filter.titles(), (QStringList{"All", "INFO+", "WARN+", "ERROR"}));
    // Segment 2 is WARN+; its rectangle centre is the click point, so the picker's own hit-testing
    // is exercised.
    QTest::mouseClick(&filter, Qt::LeftButton, {}, filter.segmentRect(2).center().toPoint());
    EXPECT_EQ(view->state().selectedMinLevel, VexoLogLevel::warn);
    const auto levels = texts(*view, "logLevel");
    // Warn and error make up 150 of the 300 entries, so the newest 120 of them still fill the full
    // row count.
    EXPECT_EQ(levels.size(), 120);
    EXPECT_FALSE(levels.contains("DEBUG"));
    EXPECT_FALSE(levels.contains("INFO"));
    EXPECT_TRUE(levels.contains("WARN"));
    QTest::mouseClick(&filter, Qt::LeftButton, {}, filter.segmentRect(0).center().toPoint());
    EXPECT_TRUE(texts(*view, "logLevel").contains("DEBUG"));

    // Lines written while the panel is open show only after Refresh.
    logger_->error("late line", "lifecycle");
    // The panel keeps what it read when it opened, so a line logged afterwards is not yet at the
    // top.
    EXPECT_NE(texts(*view, "logMessage").front(), "late line");
    QTest::mouseClick(&only<VexoGlassSymbolButton>(*view, "refreshButton"), Qt::LeftButton);
    EXPECT_EQ(texts(*view, "logMessage").front(), "late line");
    EXPECT_EQ(only<VexoGlassSymbolButton>(*view, "refreshButton").toolTip(), "Refresh logs");
}

// Copy reads its own 250 newest entries, more than the 120 rows on screen, and writes them oldest
// first, one per line, with no trailing newline.
TEST_F(LogsViewTest, CopyTakesTheNewest250OldestFirstAndLatchesCopied) {
    writeEntries(300);
    auto view = makeView();
    auto& copy = only<VexoGlassSymbolButton>(*view, "copyButton");
    EXPECT_EQ(copy.text(), "Copy");
    QTest::mouseClick(&copy, Qt::LeftButton);
    const QStringList lines = clipboard_->text.split('\n');
    ASSERT_EQ(lines.size(), 250);
    EXPECT_FALSE(clipboard_->text.endsWith('\n'));
    // 250 newest of 300 start at entry 50: 50 % 4 = 2 gives WARN and 50 % 3 = 2 gives cat2, with
    // the fixed app version and build in each line.
    EXPECT_EQ(lines.front(), "[2025-03-01T09:00:50.000Z] [WARN] [v1.2.0#103] [cat2] message 50");
    EXPECT_EQ(lines.back(), "[2025-03-01T09:04:59.000Z] [ERROR] [v1.2.0#103] [cat2] message 299");
    EXPECT_EQ(copy.text(), "Copied");
    EXPECT_TRUE(view->state().copiedToast);

    // Filtered, and the latch stays whatever is copied next.
    view->selectMinimumLevel(VexoLogLevel::error);
    QTest::mouseClick(&copy, Qt::LeftButton);
    EXPECT_EQ(clipboard_->writes, 2);
    EXPECT_EQ(clipboard_->text.split('\n').size(), 75);
    EXPECT_FALSE(clipboard_->text.contains("[INFO]"));
    view->selectMinimumLevel(VexoLogLevel::debug);
    // The button still says "Copied" after the filter changes back, so the flag is not reset by
    // later actions on the same panel.
    EXPECT_EQ(only<VexoGlassSymbolButton>(*view, "copyButton").text(), "Copied");
    // A new panel starts over.
    auto fresh = makeView();
    EXPECT_EQ(only<VexoGlassSymbolButton>(*fresh, "copyButton").text(), "Copy");
    EXPECT_EQ(fresh->state().selectedMinLevel, VexoLogLevel::debug);
}

TEST_F(LogsViewTest, ClearRevealAndTheEmptyTexts) {
    writeEntries(3);
    auto view = makeView();
    EXPECT_EQ(texts(*view, "logTime").size(), 3);
    // While the log file exists, the folder button selects that file in the file manager rather
    // than opening the folder.
    QTest::mouseClick(&only<VexoGlassSymbolButton>(*view, "folderButton"), Qt::LeftButton);
    ASSERT_EQ(workspace_.selected.size(), 1u);
    EXPECT_EQ(workspace_.selected[0], std::vector<std::filesystem::path>{logger_->currentLogFileURL()});

    QTest::mouseClick(&only<VexoGlassSymbolButton>(*view, "clearButton"), Qt::LeftButton);
    // Clear deletes the current log file and empties the entries held in state, which switches the
    // list to its empty text.
    EXPECT_FALSE(std::filesystem::exists(logger_->currentLogFileURL()));
    EXPECT_TRUE(view->state().entries.empty());
    EXPECT_EQ(texts(*view, "noEntries"), QStringList{"No runtime log entries match the filter yet."});
    EXPECT_TRUE(texts(*view, "logTime").isEmpty());
    // With the file gone, the same button opens the log directory instead.
    QTest::mouseClick(&only<VexoGlassSymbolButton>(*view, "folderButton"), Qt::LeftButton);
    EXPECT_EQ(workspace_.openedFolders, std::vector<std::filesystem::path>{logger_->logDirectoryURL()});
    // The file name row shows the name derived from the app name "Logs Test" even after the file
    // is deleted.
    EXPECT_EQ(texts(*view, "logFileName"), QStringList{"logs-test.log"});
}

TEST_F(LogsViewTest, ReleasesFromTheProgramElseTheFallbackElseTheEmptyText) {
    auto empty = makeView();
    // With no bundle release file and no fallback, the release section shows only its empty text.
    EXPECT_EQ(texts(*empty, "noReleases"), QStringList{"No release log records found for this build."});

    VexoReleaseLogRecord fallback;
    fallback.app = "Logs Test";
    fallback.timestamp = "2025-02-01T10:00:00Z";
    fallback.toVersion = "1.1.0";
    fallback.toBuild = 1234;
    fallback.summaryI18n = {{"tr", "Türkçe özet"}};
    fallback.summary = "English summary";
    fallback.details = {"one", "two"};
    // Turkish is passed so that the "tr" entry in summaryI18n is chosen over the plain English
    // summary.
    auto withFallback = makeView({}, {fallback}, VexoLanguage::tr);
    // The fallback record sets neither bumpKind nor section, so the build text falls back to
    // "patch/Changed".
    EXPECT_EQ(texts(*withFallback, "releaseBuild"), QStringList{"Build 1234 · patch/Changed"});
    EXPECT_EQ(texts(*withFallback, "releaseSummary"), QStringList{"Türkçe özet"});
    EXPECT_EQ(texts(*withFallback, "releaseDetail"), (QStringList{"• one", "• two"}));

    // Two JSON lines: one for this app whose name differs only in letter case, and one for another
    // app that must be skipped.
    test::writeFile(bundle_->resourceDirectory / "release-log.jsonl",
                    R"({"app":"logs test","toVersion":"2.0.0","toBuild":7,"timestamp":"2025-03-01T09:15:30.123Z"})" "\n"
                    R"({"app":"Other","toVersion":"9.0.0"})" "\n");
    // The fallback is passed again to show that the bundle file wins once it has a matching
    // record.
    auto fromProgram = makeView({}, {fallback});
    EXPECT_EQ(fromProgram->state().releases.size(), 1u);  // the program's own, letter case ignored; never merged
    EXPECT_EQ(texts(*fromProgram, "releaseBuild"), QStringList{"Build 7 · patch/Changed"});
    // The file record has no summary or details, so no summary or detail labels are built.
    EXPECT_TRUE(texts(*fromProgram, "releaseSummary").isEmpty());
    EXPECT_TRUE(texts(*fromProgram, "releaseDetail").isEmpty());
}

TEST_F(LogsViewTest, SheetModeHeaderEscapeAndLanguageWithoutRereading) {
    auto embedded = makeView();
    // Without onClose the panel is embedded: neither the close button nor the header title exists
    // or is shown.
    EXPECT_TRUE(shown(*embedded, "closeButton").empty());
    EXPECT_TRUE(shown(*embedded, "headerTitle").empty());

    int closed = 0;
    writeEntries(2);
    auto sheet = makeView([&] { ++closed; });
    EXPECT_EQ(texts(*sheet, "headerTitle"), QStringList{"Logs Test · Version & Logs"});
    sheet->activateWindow();
    // Escape calls the same onClose as the close button; activateWindow is needed because key
    // events go to the focused window.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    QTest::mouseClick(&only<QAbstractButton>(*sheet, "closeButton"), Qt::LeftButton);
    EXPECT_EQ(closed, 2);

    // A language change redraws the texts from what was read; the log is not read again.
    std::filesystem::remove(logger_->currentLogFileURL());
    sheet->setLanguage(VexoLanguage::tr);
    EXPECT_EQ(texts(*sheet, "headerTitle"), QStringList{"Logs Test · Sürüm & Loglar"});
    EXPECT_EQ(texts(*sheet, "logMessage").size(), 2);
    EXPECT_EQ(only<VexoSegmentedPicker>(*sheet, "levelFilter").titles().front(), "Tümü");
    EXPECT_EQ(sheet->layoutDirection(), Qt::LeftToRight);
    // Hebrew switches the whole panel to right-to-left, while Turkish keeps left-to-right.
    sheet->setLanguage(VexoLanguage::he);
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);

    // The version card's feedback button opens the web form for a feature idea.
    QTest::mouseClick(&only<QAbstractButton>(*sheet, "feedbackButton"), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    // The feedback URL carries the current language as a path segment and asks for the feature
    // type.
    EXPECT_NE(opened_[0].find("/he/feedback?type=feature&"), std::string::npos) << opened_[0];
}

}  // namespace
}  // namespace vexo
