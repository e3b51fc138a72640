// vexokesra-headless [--studio-visible]
//
// Runs the application's view model without a window on this machine: the real sampling engine,
// its polling loop on the Qt main queue, the history, blackbox, flight recorder, suite status and
// (when configured) the LAN portal, with the settings and files of the usual folders (point
// XDG_DATA_HOME and XDG_CONFIG_HOME elsewhere to keep them apart). The Studio counts as hidden
// unless --studio-visible is given, so the loop samples what the menu bar and the HUD show.
// SIGTERM or SIGINT runs the quit sequence and exits with 0. Like the application it writes those
// files only while it holds the writer lock of their folder: beside an application (or another
// run) that holds it, it says so and exits with 1 without touching them. Built with the tests; not
// installed.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/ViewModels/QtMainQueue.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/ExclusiveFileLock.hpp"

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Nothing else is safe here; the event loop reads the byte.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    bool studioVisible = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--studio-visible") {
            studioVisible = true;
        } else {
            std::cerr << "usage: vexokesra-headless [--studio-visible]\n";
            return 2;
        }
    }
    // One writer of the files at a time, as the application has it.
    const vexo::ExclusiveFileLock writerLock(vexo::AppDirectories::productWriterLock());
    if (writerLock.state() == vexo::ExclusiveFileLock::State::busy) {
        std::cerr << "vexokesra-headless: another instance writes the files in "
                  << writerLock.file().parent_path().string() << "\n";
        return 1;
    }
    QCoreApplication app(argc, argv);

    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = onSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    vexo::KesraStudioViewModel::Environment environment;
    environment.mainQueue = std::make_shared<vexo::QtMainQueue>();
    vexo::KesraStudioViewModel model(std::move(environment));
    // No window here: report it as the shell reports a hidden one.
    model.setStudioWindowVisible(studioVisible);

    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        model.handleApplicationWillTerminate();
        app.quit();
    });
    return app.exec();
}
