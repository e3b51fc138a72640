#pragma once

// The one Qt application object of the benchmark program, shared by every benchmark that draws
// widgets (a second object in one process is an error in Qt).

#include <memory>

#include <QApplication>

namespace vexo::bench {

/// Makes the application object on first use, offscreen unless the caller chose a platform.
inline void ensureApplication() {
    static std::unique_ptr<QApplication> application;
    if (application) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vexo-benchmarks";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QApplication>(argc, argv);
}

}  // namespace vexo::bench
