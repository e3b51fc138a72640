/*
 * Builds the context menu of a process row from the presenter's rows and routes each chosen item
 * either to a view-model command or to the suite bus. `input` takes a snapshot of the view model
 * and the suite, and `populate` turns each presenter row into a QAction or a separator. Each
 * action's handler calls `perform` only while the view model still exists. The tree kill and the
 * freeze expect an answer from the bus, so their toast is posted back through `toastOnMainThread`.
 */
#include "VexoKesraApp/Processes/ProcessActionContextMenu.hpp"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

using ProcessAction = ProcessActionMenuPresenter::Action;

// Adds a 16-pixel and a 32-pixel rendering of the same symbol and tint, so the menu has a picture
// near either size it may draw.
QIcon symbolIcon(const std::string& name, const QColor& color) {
    QIcon icon;
    for (const int size : {16, 32}) {
        icon.addPixmap(VexoSymbolIcons::pixmap(QString::fromStdString(name), size, color));
    }
    return icon;
}

/// Shows the toast of a finished hand-over on the main thread, if the view model is still there.
/// The bus may answer on a thread of its own.
void toastOnMainThread(QPointer<KesraStudioViewModel> viewModel,
                       std::function<ProcessActionMenuPresenter::Toast(VexoLanguage)> makeToast) {
    // Queued on the application object, so the lambda runs on that object's thread on a later
    // event-loop pass instead of on the bus's thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [viewModel, makeToast = std::move(makeToast)] {
            KesraStudioViewModel* target = viewModel.data();
            // The QPointer turns null once the view model is deleted, and the answer is then
            // dropped without a toast.
            if (target == nullptr) return;
            // The text is made only now, in the language current when the answer arrives rather
            // than when the item was chosen.
            const auto toast = makeToast(target->language());
            target->showToast(toast.text, toast.isError);
        },
        Qt::QueuedConnection);
}

}  // namespace

ProcessActionMenuPresenter::Input ProcessActionContextMenu::input(const TopProcessEntry& process,
                                                                  KesraStudioViewModel& viewModel,
                                                                  const KesraSuiteAccess& suite) {
    ProcessActionMenuPresenter::Input input;
    input.name = process.name;
    input.executablePath = process.executablePath;
    input.isSuspended = viewModel.suspendedPIDs().contains(process.pid);
    input.isProtected = viewModel.isProtectedProcess(process.pid, process.name);
    // A suite without an `isInstalled` function counts as having neither sibling, which leaves out
    // the whole hand-over group.
    input.isVexoHaltInstalled = suite.isInstalled && suite.isInstalled(VexoSuiteApp::vexoHalt);
    input.isVexoMemraInstalled = suite.isInstalled && suite.isInstalled(VexoSuiteApp::vexoMemra);
    input.language = viewModel.language();
    return input;
}

QMenu* ProcessActionContextMenu::make(const TopProcessEntry& process, KesraStudioViewModel& viewModel,
                                      const KesraSuiteAccess& suite, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The menu frees itself when closed, so the caller neither keeps nor deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    populate(*menu, process, viewModel, suite);
    return menu;
}

void ProcessActionContextMenu::populate(QMenu& menu, const TopProcessEntry& process, KesraStudioViewModel& viewModel,
                                        const KesraSuiteAccess& suite) {
    // Clearing first lets an open menu be repopulated without its old items staying in front of
    // the new ones.
    menu.clear();
    // One guard is copied into every handler, so an item triggered after the view model is gone
    // does nothing.
    const QPointer<KesraStudioViewModel> guardedViewModel(&viewModel);
    for (const auto& row : ProcessActionMenuPresenter::rows(input(process, viewModel, suite))) {
        if (!row) {
            menu.addSeparator();
            continue;
        }
        // Destructive rows get the danger tint, and all other rows get the primary text colour.
        const QColor tint = row->isDestructive ? VexoGlassTokens::danger() : VexoGlassTokens::textPrimary();
        QAction* action = menu.addAction(symbolIcon(row->symbolName, tint), QString::fromStdString(row->title));
        action->setEnabled(row->isEnabled);
        action->setIconVisibleInMenu(true);
        // Keeps the action's enum value on the QAction so it can be read back from the action
        // itself.
        action->setData(static_cast<int>(row->action));
        // The handler copies the process and the suite by value, so they stay valid after this
        // call returns; the menu is the context object, so the connection ends with the menu.
        QObject::connect(action, &QAction::triggered, &menu,
                         [guardedViewModel, suite, process, kind = row->action] {
                             if (KesraStudioViewModel* target = guardedViewModel.data()) {
                                 perform(kind, process, *target, suite);
                             }
                         });
    }
}

void ProcessActionContextMenu::perform(ProcessAction action, const TopProcessEntry& process,
                                       KesraStudioViewModel& viewModel, const KesraSuiteAccess& suite) {
    switch (action) {
        case ProcessAction::toggleSuspend:
            viewModel.toggleSuspendProcess(process);
            return;
        case ProcessAction::quit:
            viewModel.quitProcess(process);
            return;
        case ProcessAction::forceKill:
            viewModel.requestForceKill(process);
            return;
        case ProcessAction::reveal:
            viewModel.revealProcessInFinder(process);
            return;
        case ProcessAction::copyInfo:
            viewModel.copyProcessInfo(process);
            return;
        case ProcessAction::haltInspect:
            // Sent without a result callback, so no toast follows an inspect; without a bus the
            // item does nothing.
            if (suite.bus) {
                suite.bus->send(VexoSuiteCommandKind::haltInspectPID, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoHalt,
                                process.pid, process.name, std::nullopt, true, true);
            }
            return;
        case ProcessAction::haltTreeKill:
        case ProcessAction::memraFreeze: {
            if (!suite.bus) return;
            const bool isTreeKill = action == ProcessAction::haltTreeKill;
            // The answer may come after the menu and its process reference are gone, so the
            // callback holds only a guard, a copy of the name and the kind of hand-over.
            const QPointer<KesraStudioViewModel> guarded(&viewModel);
            const std::string name = process.name;
            // The same call serves both hand-overs; only the command kind, the target sibling and
            // the toast text differ, and the bus is given `handOverTimeoutSeconds` (45).
            suite.bus->execute(
                isTreeKill ? VexoSuiteCommandKind::haltProcessTree : VexoSuiteCommandKind::memraFreezePID,
                VexoSuiteApp::vexoKesra, isTreeKill ? VexoSuiteApp::vexoHalt : VexoSuiteApp::vexoMemra, process.pid,
                process.name, std::nullopt, true, false, {}, handOverTimeoutSeconds,
                [guarded, name, isTreeKill](const VexoSuiteCommandResult& result) {
                    toastOnMainThread(guarded, [result, name, isTreeKill](VexoLanguage language) {
                        return isTreeKill ? ProcessActionMenuPresenter::treeKillToast(result, name, language)
                                          : ProcessActionMenuPresenter::memraFreezeToast(result, name, language);
                    });
                });
            return;
        }
    }
}

}  // namespace vexo
