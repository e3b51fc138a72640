#include "VexoKesraApp/Shell/VexoKesraApp.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>

#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"
#include "VexoKesraApp/Shell/KesraStudioScene.hpp"
#include "VexoKesraApp/Shell/VexoKesraAppDelegate.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/ViewModels/QtMainQueue.hpp"
#include "Platform/ProcessTable/DescriptorLimit.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/UI/QtApplicationWindows.hpp"
#include "VexoKit/UI/VexoAppearance.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

namespace {

int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
    const char byte = 1;
    // Nothing else is safe in a handler; the event loop reads the byte.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void installQuitSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int VexoKesraApp::run(int argc, char** argv) {
    // A second start only hands its reopen request over; it needs no display for that.
    KesraSingleInstance instance;
    if (instance.acquire() == KesraSingleInstance::Role::secondary) {
        if (instance.requestReopen(std::chrono::seconds(10))) return 0;
        std::fputs("vexokesra: another instance runs but did not answer\n", stderr);
        return 1;
    }
    if (instance.role() == KesraSingleInstance::Role::unavailable) {
        std::fprintf(stderr, "vexokesra: %s is not a private folder; running without single-instance hand-over\n",
                     instance.folder().c_str());
    }
    installQuitSignals();
    platform::DescriptorLimit::raiseSoftLimitToHard();

    QApplication::setApplicationName(QStringLiteral("VexoKesra"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setDesktopFileName(QStringLiteral("vexokesra"));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(VexoKesraAppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    VexoAppearance::apply(application);
    UserDefaults::setStandard(std::make_shared<UserDefaults>("com.morvane.vexokesra"));

    auto mainQueue = std::make_shared<QtMainQueue>();
    // Suite command results, received commands and data-changed handlers reach the main thread.
    VexoSuiteCommandBus::shared().setMainQueue(mainQueue);
    QtApplicationWindows windows;
    VexoKesraAppDelegate delegate({.mainQueue = mainQueue, .windows = &windows});
    KesraStudioScene scene(delegate.viewModel(), windows);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(VexoEmblemRenderer::bitmap(VexoAppIdentity::vexoKesra, 256))));

    std::unique_ptr<QSocketNotifier> reopenRequests;
    if (instance.role() == KesraSingleInstance::Role::primary) {
        reopenRequests = std::make_unique<QSocketNotifier>(instance.listeningDescriptor(), QSocketNotifier::Read);
        QObject::connect(reopenRequests.get(), &QSocketNotifier::activated, &application, [&] {
            instance.acceptPending([&] {
                bool visible = false;
                for (const auto& window : windows.windows()) visible = visible || window->isVisible();
                delegate.applicationShouldHandleReopen(visible);
            });
        });
    }
    std::unique_ptr<QSocketNotifier> quitSignals;
    if (signalPipe[0] >= 0) {
        quitSignals = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(quitSignals.get(), &QSocketNotifier::activated, &application, [] {
            char byte = 0;
            while (::read(signalPipe[0], &byte, 1) > 0) {
            }
            QApplication::quit();
        });
    }
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });

    delegate.applicationDidFinishLaunching();
    QApplication::exec();
    delegate.applicationWillTerminate();
    return 0;
}

}  // namespace vexo
