#pragma once

// The one Qt application object of the benchmark program, shared by every benchmark that draws
// widgets (a second object in one process is an error in Qt). The program's main destroys it after
// the benchmarks, before static destruction takes Qt's own globals away.

#include <utility>

#include <QApplication>

#include "ProgramEnd.hpp"

namespace vexo::bench {

/// Makes the application object on first use, offscreen unless the caller chose a platform.
inline void ensureApplication() {
    static QApplication* application = nullptr;
    if (application != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A window's update is delivered at the next turn of the event loop rather than 5 ms later, so
    // a benchmark paints by processing events.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    static int argc = 1;
    static char name[] = "vexo-benchmarks";
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    atProgramEnd([] { delete std::exchange(application, nullptr); });
}

}  // namespace vexo::bench
