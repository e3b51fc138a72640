#pragma once

#include <QCoreApplication>

namespace vexo::test {

/// Lets queued calls and posted events run: a few rounds, as one round's events can post more.
inline void drainEvents() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace vexo::test
