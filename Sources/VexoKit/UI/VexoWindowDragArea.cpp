#include "VexoKit/UI/VexoWindowDragArea.hpp"

#include <QMouseEvent>
#include <QWindow>

#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

std::function<std::optional<std::string>()>& VexoWindowDragArea::doubleClickSetting() {
    static std::function<std::optional<std::string>()> setting = []() -> std::optional<std::string> {
        return UserDefaults::standard()->string("AppleActionOnDoubleClick");
    };
    return setting;
}

VexoTitlebarDoubleClickAction VexoWindowDragArea::actionFor(const std::optional<std::string>& setting) {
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

bool VexoWindowDragArea::handleMouseEvent(QWidget& widget, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return false;
    QWidget* window = widget.window();
    if (!window) return false;
    if (event.type() == QEvent::MouseButtonDblClick) {
        const auto& setting = doubleClickSetting();
        perform(actionFor(setting ? setting() : std::nullopt), *window);
        event.accept();
        return true;
    }
    if (event.type() == QEvent::MouseButtonPress) {
        // The window manager moves the window until the button is released.
        if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
        event.accept();
        return true;
    }
    return false;
}

VexoWindowDragArea::VexoWindowDragArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void VexoWindowDragArea::mousePressEvent(QMouseEvent* event) {
    if (!handleMouseEvent(*this, *event)) QWidget::mousePressEvent(event);
}

void VexoWindowDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!handleMouseEvent(*this, *event)) QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vexo
