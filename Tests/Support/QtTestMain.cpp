// Runs every registered Qt Test class of the program offscreen; exits non-zero when any fails.
#include <QApplication>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int failures = 0;
    for (const auto& make : vexo::test::qtTestRegistry()) {
        auto test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
