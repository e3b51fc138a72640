/*
 * Implements title-bar behaviour for any widget. handleMouseEvent acts on left double clicks
 * through the replaceable setting hook and passes every other event to a MoveGesture. The gesture
 * holds the press origin until the pointer travels the drag distance, then hands the move to the
 * replaceable systemMove hook. VexoWindowDragArea itself is an empty widget that runs these rules
 * on all its events.
 */
#include "VexoKit/UI/VexoWindowDragArea.hpp"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

bool VexoWindowDragArea::MoveGesture::handle(QWidget& widget, QEvent& anyEvent) {
    const QEvent::Type type = anyEvent.type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto& event = static_cast<QMouseEvent&>(anyEvent);
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Other buttons are not taken, so they reach the widget's normal handling.
            if (event.button() != Qt::LeftButton) return false;
            origin_ = event.globalPosition();
            event.accept();
            return true;
        case QEvent::MouseMove: {
            if (!origin_ || !(event.buttons() & Qt::LeftButton)) return false;
            event.accept();
            const QPointF travelled = event.globalPosition() - *origin_;
            // With an origin of (200, 50) and the pointer at (204, 53), the Manhattan distance is
            // 7. Under a drag distance of 10, the move is taken and nothing starts.
            if (travelled.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return true;
            // The button is down now, so the window manager follows the pointer until the release.
            origin_.reset();
            QWidget* window = widget.window();
            QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
            const auto& move = systemMove();
            const bool started = handle != nullptr && move && move(*handle);
            // Told false when the window has no native handle, the hook is empty or the platform
            // refuses the move.
            if (onMoveStarted) onMoveStarted(started);
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Only a press that never became a move is taken here. Once the move was handed off,
            // the origin is gone and the release passes on.
            if (event.button() != Qt::LeftButton || !origin_) return false;
            origin_.reset();
            event.accept();
            return true;
        default:
            return false;
    }
}

std::function<std::optional<std::string>()>& VexoWindowDragArea::doubleClickSetting() {
    // A function-local static, read afresh on each double click, so a replaced hook applies to the
    // next one.
    static std::function<std::optional<std::string>()> setting = []() -> std::optional<std::string> {
        return UserDefaults::standard()->string("AppleActionOnDoubleClick");
    };
    return setting;
}

std::function<bool(QWindow&)>& VexoWindowDragArea::systemMove() {
    static std::function<bool(QWindow&)> move = [](QWindow& window) { return window.startSystemMove(); };
    return move;
}

VexoTitlebarDoubleClickAction VexoWindowDragArea::actionFor(const std::optional<std::string>& setting) {
    // A missing setting counts as "Maximize", which falls through to the zoom case.
    const std::string value = setting.value_or("Maximize");
    if (value == "Minimize") return VexoTitlebarDoubleClickAction::minimize;
    if (value == "None") return VexoTitlebarDoubleClickAction::none;
    return VexoTitlebarDoubleClickAction::zoom;
}

void VexoWindowDragArea::perform(VexoTitlebarDoubleClickAction action, QWidget& window) {
    switch (action) {
        case VexoTitlebarDoubleClickAction::minimize:
            window.showMinimized();
            break;
        case VexoTitlebarDoubleClickAction::none:
            break;
        case VexoTitlebarDoubleClickAction::zoom:
            if (window.isMaximized()) {
                window.showNormal();
            } else {
                window.showMaximized();
            }
            break;
    }
}

bool VexoWindowDragArea::handleMouseEvent(QWidget& widget, QEvent& event, MoveGesture& gesture) {
    // Handled before the gesture, so a double click records no origin and cannot start a move
    // through this path.
    if (event.type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton) {
        QWidget* window = widget.window();
        if (window == nullptr) return false;
        const auto& setting = doubleClickSetting();
        perform(actionFor(setting ? setting() : std::nullopt), *window);
        event.accept();
        return true;
    }
    return gesture.handle(widget, event);
}

VexoWindowDragArea::VexoWindowDragArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

bool VexoWindowDragArea::event(QEvent* event) {
    return handleMouseEvent(*this, *event, gesture_) || QWidget::event(event);
}

}  // namespace vexo
