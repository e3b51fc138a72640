#pragma once

#include <functional>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "VexoKit/UI/VexoWindowDragArea.hpp"

namespace vexo::test {

/// Counts the window moves asked of the window manager for one test, instead of asking it; each
/// counts as started.
class ScopedSystemMove {
public:
    ScopedSystemMove() : saved_(VexoWindowDragArea::systemMove()) {
        VexoWindowDragArea::systemMove() = [this](QWindow&) {
            ++moves;
            return true;
        };
    }
    ~ScopedSystemMove() { VexoWindowDragArea::systemMove() = saved_; }
    ScopedSystemMove(const ScopedSystemMove&) = delete;
    ScopedSystemMove& operator=(const ScopedSystemMove&) = delete;

    int moves = 0;

private:
    std::function<bool(QWindow&)> saved_;
};

/// Sends `widget` one left-button event at `local`, as the window delivers it.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, {});
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace vexo::test
