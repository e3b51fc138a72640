/*
 * Tests for the process context menu in two layers: the pure presenter that turns an Input into
 * rows and toasts, and the Qt menu that puts those rows into a QMenu and sends triggered items to
 * the view model or the suite command bus. Presenter rows are optionals, and an empty row stands
 * for a separator. The menu tests share a fixture whose harness supplies the clipboard, the
 * workspace and the command bus. Its process entry names a process that does not run, so
 * signalling actions take their "has ended" path and no real process is touched.
 */
#include <unistd.h>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "VexoKesraApp/Processes/ProcessActionContextMenu.hpp"
#include "VexoKesraApp/Processes/ProcessActionMenuPresenter.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Input = ProcessActionMenuPresenter::Input;

/// "title" for an enabled item, "(title)" for a disabled one, "--" for a separator.
std::vector<std::string> describe(const std::vector<ProcessActionMenuPresenter::Row>& rows) {
    // Rows are mapped one to one, so the result has the presenter's row count with separators kept
    // in place, and the expected vectors can compare position as well as title.
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        if (!row) lines.emplace_back("--");
        else lines.push_back(row->isEnabled ? row->title : "(" + row->title + ")");
    }
    return lines;
}

// A non-protected, running, English input, so only the two sibling flags change which rows appear.
Input input(bool halt, bool memra) {
    Input in;
    in.name = "Safari";
    in.executablePath = "/usr/bin/safari";
    in.isVexoHaltInstalled = halt;
    in.isVexoMemraInstalled = memra;
    return in;
}

// The three signal rows and the trailing Reveal and Copy rows are always present. The VexoMemra
// row, and the two VexoHalt rows before it, come with their own separator only when that sibling
// is installed.
TEST(ProcessActionMenuPresenter, ItemsFollowTheInstalledSiblings) {
    EXPECT_EQ(describe(ProcessActionMenuPresenter::rows(input(false, false))),
              (std::vector<std::string>{"Pause / Freeze Process (SIGSTOP)", "Quit Process (SIGTERM)",
                                        "Force Kill (SIGKILL)", "--", "Reveal Binary in Finder", "Copy PID & Path"}));
    EXPECT_EQ(describe(ProcessActionMenuPresenter::rows(input(false, true))),
              (std::vector<std::string>{"Pause / Freeze Process (SIGSTOP)", "Quit Process (SIGTERM)",
                                        "Force Kill (SIGKILL)", "--", "VexoMemra: Freeze & Offload to Swap", "--",
                                        "Reveal Binary in Finder", "Copy PID & Path"}));
    EXPECT_EQ(describe(ProcessActionMenuPresenter::rows(input(true, true))),
              (std::vector<std::string>{"Pause / Freeze Process (SIGSTOP)", "Quit Process (SIGTERM)",
                                        "Force Kill (SIGKILL)", "--", "VexoHalt: Kill Process Tree",
                                        "Inspect in VexoHalt (Ports / File Path)", "VexoMemra: Freeze & Offload to Swap",
                                        "--", "Reveal Binary in Finder", "Copy PID & Path"}));
    // With both siblings installed there are ten rows, and the two separators are the only empty
    // optionals, which leaves eight items.
    const auto both = ProcessActionMenuPresenter::rows(input(true, true));
    EXPECT_EQ(std::count_if(both.begin(), both.end(),
                            [](const ProcessActionMenuPresenter::Row& row) { return row.has_value(); }),
              8);
}

// Protection greys out every row that acts on the process but keeps Inspect, Reveal and Copy,
// which only read it. The row count and the separators are unchanged.
TEST(ProcessActionMenuPresenter, ProtectedProcessesKeepOnlyInspectRevealAndCopy) {
    Input in = input(true, true);
    in.isProtected = true;
    EXPECT_EQ(describe(ProcessActionMenuPresenter::rows(in)),
              (std::vector<std::string>{"(Pause / Freeze Process (SIGSTOP))", "(Quit Process (SIGTERM))",
                                        "(Force Kill (SIGKILL))", "--", "(VexoHalt: Kill Process Tree)",
                                        "Inspect in VexoHalt (Ports / File Path)",
                                        "(VexoMemra: Freeze & Offload to Swap)", "--", "Reveal Binary in Finder",
                                        "Copy PID & Path"}));
    // Index 8 is Reveal in the ten-row layout. It also depends on a program path, so clearing the
    // path disables it even though protection alone left it enabled.
    in.executablePath.clear();
    EXPECT_FALSE(ProcessActionMenuPresenter::rows(in).at(8)->isEnabled);
}

// A suspended process swaps the first row to resume (SIGCONT) with a play symbol. The language
// setting changes every title, including the sibling rows.
TEST(ProcessActionMenuPresenter, FrozenProcessesOfferResumeAndEveryTitleIsTurkishInTurkish) {
    Input in = input(true, true);
    in.isSuspended = true;
    in.language = VexoLanguage::tr;
    const auto rows = ProcessActionMenuPresenter::rows(in);
    EXPECT_EQ(rows.front()->symbolName, "play.circle.fill");
    EXPECT_EQ(describe(rows),
              (std::vector<std::string>{"Süreci Devam Ettir (SIGCONT)", "Süreci Kapat (SIGTERM)",
                                        "Zorla Sonlandır (SIGKILL)", "--", "VexoHalt: Tüm Alt Süreçlerle Öldür",
                                        "VexoHalt'de İncele (Port / Dosya Yolu)", "VexoMemra ile Dondur (Swap'a Aktar)",
                                        "--", "Finder'da Göster", "PID & Yolu Kopyala"}));
    // The pause symbol belongs to a running process; compare it with the play symbol asserted
    // above.
    EXPECT_EQ(ProcessActionMenuPresenter::rows(input(false, false)).front()->symbolName, "pause.circle.fill");
    // Roles: force kill and the tree kill are destructive.
    std::vector<ProcessActionMenuPresenter::Action> destructive;
    // Only two actions carry the destructive role, in row order: force kill and the VexoHalt tree
    // kill. A plain SIGTERM quit is not destructive.
    for (const auto& row : rows) {
        if (row && row->isDestructive) destructive.push_back(row->action);
    }
    EXPECT_EQ(destructive,
              (std::vector<ProcessActionMenuPresenter::Action>{ProcessActionMenuPresenter::Action::forceKill,
                                                               ProcessActionMenuPresenter::Action::haltTreeKill}));
}

// For both hand-over toasts, a non-empty summary is shown as it stands. An empty summary gets a
// localized default naming the process, and that default reads as success or failure to match
// succeeded. The error flag follows succeeded and never the summary text.
TEST(ProcessActionMenuPresenter, HandOverToastsReportFailuresAsFailures) {
    struct Case {
        bool succeeded;
        std::string summary;
        VexoLanguage language;
        std::string treeKill;
        std::string freeze;
        bool isError;
    };
    // Each case gives one command result and the expected toast for both the tree kill and the
    // freeze. The last field is the error flag both toasts must carry.
    const std::vector<Case> cases{
        {true, "", VexoLanguage::en, "Executed VexoHalt tree kill for Safari", "Frozen Safari via VexoMemra CLI", false},
        {true, "", VexoLanguage::tr, "Safari için VexoHalt ağaç öldürme çalıştırıldı",
         "Safari VexoMemra CLI ile donduruldu", false},
        {true, "Killed 3 processes", VexoLanguage::en, "Killed 3 processes", "Killed 3 processes", false},
        // A failed run with nothing to say is not turned into a success.
        {false, "", VexoLanguage::en, "VexoHalt tree kill failed for Safari", "VexoMemra could not freeze Safari", true},
        {false, "", VexoLanguage::tr, "Safari için VexoHalt ağaç öldürme başarısız oldu",
         "Safari VexoMemra ile dondurulamadı", true},
        {false, "VexoHalt is not installed", VexoLanguage::en, "VexoHalt is not installed", "VexoHalt is not installed",
         true},
    };
    // The summary is streamed into the failure message so that a broken case can be told apart
    // from the others.
    for (const auto& c : cases) {
        VexoSuiteCommandResult result;
        result.succeeded = c.succeeded;
        result.summary = c.summary;
        EXPECT_EQ(ProcessActionMenuPresenter::treeKillToast(result, "Safari", c.language),
                  (ProcessActionMenuPresenter::Toast{c.treeKill, c.isError}))
            << c.summary;
        EXPECT_EQ(ProcessActionMenuPresenter::memraFreezeToast(result, "Safari", c.language),
                  (ProcessActionMenuPresenter::Toast{c.freeze, c.isError}))
            << c.summary;
    }
}

/// A process that does not exist on this machine (identifiers stay below 2^22).
TopProcessEntry vanishedProcess() {
    // The fixed start time appears to let the view model tell that the sampled entry no longer
    // matches a live process with this pid, which leads to the "has ended" toast below.
    auto entry = TopProcessEntry::make(4'190'001, "Safari", "/usr/lib/safari/safari", 12, 1 << 20, 4, 0, 0, 1);
    entry.startTime = 4242;
    return entry;
}

// Returns the first action whose text matches exactly, or nullptr. A renamed title therefore
// crashes the dereferencing callers rather than failing an expectation quietly.
QAction* actionTitled(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

class ProcessActionContextMenuTest : public ::testing::Test {
protected:
    // The harness owns the view model, so the raw pointer stays valid for as long as the fixture
    // lives.
    void SetUp() override { viewModel = &harness.make(); }

    test::ViewModelHarness harness;
    KesraStudioViewModel* viewModel = nullptr;
    test::FakeSuiteAccess suite;
};

// Only VexoMemra is installed here, so the Qt menu must mirror the presenter's eight-row layout
// for that case, including both separators.
TEST_F(ProcessActionContextMenuTest, BuildsTheMenuFromTheViewModelAndTheCatalogue) {
    suite.installed = {VexoSuiteApp::vexoMemra};
    QMenu menu;
    ProcessActionContextMenu::populate(menu, vanishedProcess(), *viewModel, suite.access(harness.commandBus));
    QStringList titles;
    // QAction separators have no text, so they are written as "--" to match the presenter's
    // separator notation.
    for (QAction* action : menu.actions()) titles << (action->isSeparator() ? "--" : action->text());
    EXPECT_EQ(titles, (QStringList{"Pause / Freeze Process (SIGSTOP)", "Quit Process (SIGTERM)", "Force Kill (SIGKILL)",
                                   "--", "VexoMemra: Freeze & Offload to Swap", "--", "Reveal Binary in Finder",
                                   "Copy PID & Path"}));
    // Every item action must carry an icon, so each presenter symbol has to resolve to a non-null
    // QIcon.
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
    // This program and pid 1 are protected.
    QMenu own;
    // Using this test process's own pid makes the entry protected. Quit is then disabled while
    // Copy, which only reads the entry, stays enabled.
    auto self = vanishedProcess();
    self.pid = self.id = static_cast<std::int32_t>(::getpid());
    ProcessActionContextMenu::populate(own, self, *viewModel, suite.access(harness.commandBus));
    EXPECT_FALSE(actionTitled(own, "Quit Process (SIGTERM)")->isEnabled());
    EXPECT_TRUE(actionTitled(own, "Copy PID & Path")->isEnabled());
}

// No sibling is installed and the entry's process has ended, so each item can be checked through
// its effect on the harness or the view model.
TEST_F(ProcessActionContextMenuTest, ItemsGoThroughTheViewModelsCommands) {
    const auto process = vanishedProcess();
    QMenu menu;
    ProcessActionContextMenu::populate(menu, process, *viewModel, suite.access(harness.commandBus));

    // The clipboard text is the name, the pid in parentheses, an em dash, then the program path.
    actionTitled(menu, "Copy PID & Path")->trigger();
    EXPECT_EQ(harness.clipboard->texts, (std::vector<std::string>{"Safari (PID 4190001) — /usr/lib/safari/safari"}));

    // Quit checks the sampled process first: it has ended, so nothing is signalled.
    actionTitled(menu, "Quit Process (SIGTERM)")->trigger();
    ASSERT_TRUE(viewModel->toastMessage());
    EXPECT_EQ(*viewModel->toastMessage(), "Safari (PID 4190001) has ended; its PID may now belong to another process");
    EXPECT_TRUE(viewModel->toastIsError());

    // Force kill only asks for the confirmation.
    actionTitled(menu, "Force Kill (SIGKILL)")->trigger();
    ASSERT_TRUE(viewModel->pendingForceKillProcess());
    EXPECT_EQ(viewModel->pendingForceKillProcess()->pid, process.pid);

    // Reveal hands the harness one call, and that call holds a list with just the binary's path.
    actionTitled(menu, "Reveal Binary in Finder")->trigger();
    ASSERT_EQ(harness.revealed.size(), 1u);
    EXPECT_EQ(harness.revealed[0], (std::vector<std::filesystem::path>{"/usr/lib/safari/safari"}));
}

// With VexoHalt installed and listed as running, the tree kill goes onto the bus as a pending
// command. Its answer arrives later, so the test pumps events until a toast appears.
TEST_F(ProcessActionContextMenuTest, TreeKillHandsTheProcessToVexoHaltAndToastsItsAnswer) {
    suite.installed = {VexoSuiteApp::vexoHalt};
    // The workspace entry is made of a pid, a bundle identifier and a name. It is what makes
    // VexoHalt count as running.
    harness.workspace.running.push_back({4321, std::string("com.morvane.vexohalt"), std::string("VexoHalt")});
    ProcessActionContextMenu::perform(ProcessActionMenuPresenter::Action::haltTreeKill, vanishedProcess(), *viewModel,
                                      suite.access(harness.commandBus));
    // The running sibling gets the command as its pending file; the answer becomes the toast.
    ASSERT_TRUE(test::processEventsUntil([&] { return viewModel->toastMessage().has_value(); }));
    EXPECT_FALSE(viewModel->toastIsError());
    // Peeking leaves the pending command on the bus, so the envelope's kind, source and target can
    // be checked after the toast has already been shown.
    const auto envelope = harness.commandBus.peekPendingCommand(VexoSuiteApp::vexoHalt, std::chrono::system_clock::now(), 600);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->kind, VexoSuiteCommandKind::haltProcessTree);
    EXPECT_EQ(envelope->sourceApp, VexoSuiteApp::vexoKesra);
    EXPECT_EQ(envelope->targetPID, 4'190'001);
    EXPECT_EQ(envelope->targetName, "Safari");
}

// Installed but neither running nor reachable, VexoMemra yields a failed result. The toast must be
// an error and must not be the success default.
TEST_F(ProcessActionContextMenuTest, AFailedHandOverIsAnErrorToast) {
    // VexoMemra neither runs nor has its tool here: the bus reports the failure.
    suite.installed = {VexoSuiteApp::vexoMemra};
    ProcessActionContextMenu::perform(ProcessActionMenuPresenter::Action::memraFreeze, vanishedProcess(), *viewModel,
                                      suite.access(harness.commandBus));
    ASSERT_TRUE(test::processEventsUntil([&] { return viewModel->toastMessage().has_value(); }));
    EXPECT_TRUE(viewModel->toastIsError());
    EXPECT_NE(*viewModel->toastMessage(), "Frozen Safari via VexoMemra CLI");
}

// Inspect writes a pending command and brings VexoHalt forward, but unlike the tree kill it waits
// for no answer and shows no toast.
TEST_F(ProcessActionContextMenuTest, InspectOpensVexoHaltOnTheProcess) {
    suite.installed = {VexoSuiteApp::vexoHalt};
    harness.workspace.running.push_back({4321, std::string("com.morvane.vexohalt"), std::string("VexoHalt")});
    ProcessActionContextMenu::perform(ProcessActionMenuPresenter::Action::haltInspect, vanishedProcess(), *viewModel,
                                      suite.access(harness.commandBus));
    const auto envelope = harness.commandBus.peekPendingCommand(VexoSuiteApp::vexoHalt, std::chrono::system_clock::now(), 600);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->kind, VexoSuiteCommandKind::haltInspectPID);
    EXPECT_EQ(envelope->targetPID, 4'190'001);
    // Exactly one activation shows that the running VexoHalt was brought forward once.
    EXPECT_EQ(harness.workspace.activated.size(), 1u);
    EXPECT_FALSE(viewModel->toastMessage());
}

}  // namespace
}  // namespace vexo
