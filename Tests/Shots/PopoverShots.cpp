// The tray popover at its 420 × 590 points over the fixture machines, English and Turkish: as it
// opens, its whole card column, and with the siblings' states (VexoMemra's strip with pools and
// frozen apps, VexoHalt's hung-apps banner); and lower, on a small screen, as it opens and
// scrolled to its end.
#include <unistd.h>

#include <filesystem>

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

// Which siblings' live state a shot publishes before the popover is built: none, VexoMemra's
// status, VexoHalt's alone, or VexoMemra's with an offload under way. Every value but `none` also
// publishes VexoHalt's status, so the memra and offload shots show the hung-apps banner as well.
enum class Siblings { none, memra, halt, offload };

/// The siblings the quick-actions strip finds: bundles in a temporary home, never this machine's.
class QuickActionSiblings {
public:
    // Creates the home's Applications folder and a system folder under the temporary root. With
    // `installed`, it adds empty VexoMemra.app and VexoHalt.app folders to the home's
    // Applications, so a lookup under `home` sees both bundles. Without it, both folders stay
    // empty.
    explicit QuickActionSiblings(bool installed) {
        std::filesystem::create_directories(root_ / "home" / "Applications");
        std::filesystem::create_directories(root_ / "system");
        if (installed) {
            for (const char* name : {"VexoMemra", "VexoHalt"}) {
                std::filesystem::create_directories(root_ / "home" / "Applications" / (std::string(name) + ".app"));
            }
        }
    }
    // Points the lookup at the temporary root instead of this machine's folders and reports no
    // command-line tool for any app. It wires in the harness's workspace and command bus.
    // `execute` drops every command and never calls its completion, so nothing a shot triggers is
    // carried out.
    VexoSuiteSiblings siblings(test::ViewModelHarness& harness) {
        VexoSuiteSiblings siblings;
        siblings.home = root_ / "home";
        siblings.systemApplications = root_ / "system";
        siblings.cliAvailable = [](VexoSuiteApp) { return false; };
        siblings.workspace = &harness.workspace;
        siblings.commandBus = &harness.commandBus;
        siblings.execute = [](VexoSuiteCommandKind, VexoSuiteApp, VexoSuiteApp, VexoSuiteCommandBus::Completion) {};
        return siblings;
    }

private:
    // Owned per instance, so each shot gets its own fake home under its own temporary folder.
    test::TempDir root_;
};

/// A fixed picture per program, so the rows do not depend on this machine's desktop: a rounded
/// tile in one of five colours with the program's initial.
QPixmap fixtureIcon(const TopProcessEntry& process) {
    static const QColor colours[] = {QColor(255, 122, 61), QColor(86, 156, 255), QColor(62, 200, 150),
                                     QColor(150, 120, 240), QColor(240, 170, 60)};
    // The name's hash picks one of the five colours, so one name draws the same tile everywhere in
    // a run.
    const QColor colour = colours[std::hash<std::string>{}(process.name) % 5];
    // 48 pixels at a device ratio of 2 make a 24-point tile. The rounded square is inset by 1
    // point, giving 22 × 22 points with 5-point corners.
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 22, 22), 5, 5);
    painter.setPen(Qt::white);
    painter.setFont(VexoFonts::system(13, QFont::Bold));
    // The letter is the name's first byte, upper-cased; an empty name draws a tile with no letter.
    painter.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QString::fromStdString(process.name.substr(0, 1)).toUpper());
    return pixmap;
}

// Publishes the chosen statuses on the harness's suite bus, then samples again so the view model
// holds them before `makeView` builds the view.
void publishSiblings(ShotStudio& studio, Siblings siblings) {
    auto& harness = studio.harness();
    const auto pid = static_cast<std::int32_t>(::getpid());
    if (siblings == Siblings::memra || siblings == Siblings::offload) {
        VexoMemraLiveStatus memra;
        memra.timestamp = harness.now();
        memra.senderPID = pid;
        // 16 GiB of memory with 10 GiB used. Swap is 4 GiB, and 1'288'490'188 bytes is 30 % of it.
        memra.physicalTotalBytes = 16LL << 30;
        memra.physicalUsedBytes = 10LL << 30;
        memra.swapTotalBytes = 4'294'967'296;
        memra.swapUsedBytes = 1'288'490'188;
        memra.pressureLevel = "normal";
        // One disk pool, one mounted sparse disk and two frozen apps give the strip its pools and
        // frozen apps to show.
        memra.activeDiskPoolCount = 1;
        memra.diskPoolVirtualBytes = 32'000'000'000;
        memra.diskPoolActualDiskBytes = 6'400'000'000;
        memra.diskPoolNames = {"Memra Pool"};
        memra.mountedSparseDiskCount = 1;
        memra.sparseDiskVirtualBytes = 64'000'000'000;
        memra.sparseDiskActualBytes = 9'800'000'000;
        memra.sparseDiskNames = {"VexoMemra Scratch Sparse Volume"};
        memra.frozenAppCount = 2;
        // Only the offload shot adds a running offload: step 2 of 4, 37.5 % done, with 1.5 GB of
        // its 4 GB target allocated. Titles and details are given in English and Turkish.
        if (siblings == Siblings::offload) {
            VexoMemraOffloadLiveProgress progress;
            progress.timestamp = harness.now();
            progress.isRunning = true;
            progress.stepIndex = 2;
            progress.totalSteps = 4;
            progress.fractionCompleted = 0.375;
            progress.phaseTitleEN = "Freezing idle apps";
            progress.phaseTitleTR = "Pasif uygulamalar donduruluyor";
            progress.detailEN = "Safari, Mail and Notes frozen; 1.5 GB of 4 GB pushed toward swap";
            progress.detailTR = "Safari, Mail ve Notes donduruldu; 4 GB'ın 1,5 GB'ı swap'a itildi";
            progress.allocatedBytes = 1'500'000'000;
            progress.targetBytes = 4'000'000'000;
            progress.livePressure = "normal";
            memra.offloadProgress = progress;
        }
        harness.suiteBus.publishMemraStatus(memra, false);
    }
    if (siblings != Siblings::none) {
        VexoHaltLiveStatus halt;
        halt.timestamp = harness.now();
        halt.senderPID = pid;
        halt.problematicCount = 2;
        harness.suiteBus.publishHaltStatus(halt);
    }
    // Resamples at the scene's last tick, so the shown figures stay those of the other shots and
    // only the siblings' state differs.
    studio.sampleAgain();
}

// Environment for the view: the sibling lookup from the fake home, and suite access whose two
// queries answer false for every app. Program icons come from `fixtureIcon` instead of the
// desktop's.
std::unique_ptr<MenuBarKesraPopoverView> makeView(ShotStudio& studio, QuickActionSiblings& siblings) {
    MenuBarKesraPopoverView::Environment environment;
    test::ViewModelHarness& harness = studio.harness();
    environment.siblings = siblings.siblings(harness);
    environment.suite = KesraSuiteAccess{[](VexoSuiteApp) { return false; }, [](VexoSuiteApp) { return false; },
                                         &harness.commandBus};
    environment.processIcon = fixtureIcon;
    return std::make_unique<MenuBarKesraPopoverView>(studio.viewModel(), std::move(environment));
}

QImage drawPopover(ShotMachine machine, VexoLanguage language, Siblings siblings, bool wholeColumn) {
    // Bundles are installed only for the memra and offload shots. The halt shot publishes
    // VexoHalt's status with no bundle present.
    const bool memra = siblings == Siblings::memra || siblings == Siblings::offload;
    QuickActionSiblings installed(memra);
    ShotStudio studio({.machine = machine, .language = language, .memraInstalled = memra,
                       .usesSceneProfile = true});
    // Statuses go out before the view exists, so the view's first layout already includes them.
    if (siblings != Siblings::none) publishSiblings(studio, siblings);
    auto view = makeView(studio, installed);
    // The popover as it opens: the whole view at its fixed size, with only what fits above its
    // scroll area's fold.
    if (!wholeColumn) return grabWidget(*view, QSize(MenuBarKesraPopoverView::width, MenuBarKesraPopoverView::height));
    // The column as it scrolls, whole: the view's width, the column's own height.
    QWidget* column = view->scrollArea().takeWidget();
    const int height = column->sizeHint().height();
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    QPalette palette = backdrop.palette();
    // A dark ground behind the column, since the column alone leaves its gaps unpainted.
    palette.setColor(QPalette::Window, QColor(16, 40, 36));
    backdrop.setPalette(palette);
    column->setParent(&backdrop);
    column->setGeometry(0, 0, MenuBarKesraPopoverView::width, height);
    return grabWidget(backdrop, QSize(MenuBarKesraPopoverView::width, height));
}

/// The popover on a screen lower than it (960 × 540 points, clicked 15 points down a top bar): 521
/// points high, as it opens and scrolled to the column's end.
QImage drawShortPopover(VexoLanguage language, bool scrolled) {
    // No siblings are installed and none are published; only the screen height differs from the
    // plain popover shot.
    QuickActionSiblings installed(false);
    ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .usesSceneProfile = true});
    auto view = makeView(studio, installed);
    const QSize size(MenuBarKesraPopoverView::width, 521);
    if (!scrolled) return grabWidget(*view, size);
    // The first grab lays the view out at 521 points, giving the scroll bar its range. Without it,
    // `maximum()` would not yet reflect that height.
    grabWidget(*view, size);  // laid out at that height
    QScrollBar& bar = *view->scrollArea().verticalScrollBar();
    // Moves to the column's end, then grabs again at the same size.
    bar.setValue(bar.maximum());
    return grabWidget(*view, size);
}

// Runs at start-up through `ShotGroup`. For each language it adds the two short laptop shots, then
// the popover, column, memra, halt and offload shots for each of the two machines. That makes
// twelve names per language, such as "popover/column-desktop-" followed by the language's suffix.
const ShotGroup popoverShots([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        const std::string suffix = "-laptop-" + std::string(languageSuffix(language));
        shots.add("popover/short" + suffix, [language] { return drawShortPopover(language, false); });
        shots.add("popover/short-scrolled" + suffix, [language] { return drawShortPopover(language, true); });
    }
    for (const ShotMachine machine : {ShotMachine::laptop, ShotMachine::desktop}) {
        for (const VexoLanguage language : shotLanguages) {
            const std::string suffix = "-" + std::string(machineName(machine)) + "-" + languageSuffix(language);
            shots.add("popover/popover" + suffix,
                      [machine, language] { return drawPopover(machine, language, Siblings::none, false); });
            shots.add("popover/column" + suffix,
                      [machine, language] { return drawPopover(machine, language, Siblings::none, true); });
            shots.add("popover/memra" + suffix,
                      [machine, language] { return drawPopover(machine, language, Siblings::memra, false); });
            shots.add("popover/halt" + suffix,
                      [machine, language] { return drawPopover(machine, language, Siblings::halt, false); });
            shots.add("popover/offload" + suffix,
                      [machine, language] { return drawPopover(machine, language, Siblings::offload, false); });
        }
    }
});

}  // namespace
