/*
 * Presents the application's top-level Qt widgets through the VexoApplicationWindows interface and
 * tells observers when any of them changes. Each call to windows() wraps the current widgets
 * afresh in QtApplicationWindow objects that hold them through a QPointer, so a wrapper whose
 * widget has been destroyed answers false and ignores commands. An event filter on the application
 * object watches showing, hiding, activation, closing, state changes and exposure. It reapplies
 * the task-bar policy to main windows being shown and posts at most one pending notification,
 * which later runs every registered handler. The handlers and the posted flag live in a shared
 * block that the posted callback and the observation tokens reach only weakly.
 */
#include "VexoKit/UI/QtApplicationWindows.hpp"

#include <algorithm>
#include <climits>
#include <map>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "VexoKit/UI/VexoX11WindowState.hpp"

namespace vexo {

namespace {

bool isMainKind(const QWidget* widget) {
    // A window the window manager never manages (a system-tray icon's window) is no main window.
    return widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Window &&
           !widget->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}
// Only Qt::Tool windows count as panels; dialogs, popups and tool tips carry other window types
// and are neither panels nor main windows.
bool isPanelKind(const QWidget* widget) {
    return widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Tool;
}

class QtApplicationWindow final : public VexoApplicationWindow {
public:
    // The QPointer turns null once the widget is destroyed, which is why every member below checks
    // it before use.
    explicit QtApplicationWindow(QWidget* widget) : widget_(widget) {}

    bool canBecomeMain() const override { return isMainKind(widget_.data()); }
    bool isPanel() const override { return isPanelKind(widget_.data()); }
    bool isVisible() const override {
        const QWidget* widget = widget_.data();
        return widget != nullptr && widget->isVisible();
    }
    bool isMiniaturized() const override {
        const QWidget* widget = widget_.data();
        return widget != nullptr && widget->isMinimized();
    }
    // Exposed means some part of the native window is on screen; before the widget has a native
    // window this is false.
    bool isOccludedVisible() const override {
        const QWidget* widget = widget_.data();
        const QWindow* handle = widget != nullptr ? widget->windowHandle() : nullptr;
        return handle != nullptr && handle->isExposed();
    }
    void deminiaturize() override {
        // Clears only the minimized bit, so a window minimized from a maximized or full-screen
        // state returns to that state.
        if (QWidget* widget = widget_.data()) widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    }
    void makeKeyAndOrderFront() override {
        QWidget* widget = widget_.data();
        if (widget == nullptr) return;
        widget->show();
        widget->raise();
        widget->activateWindow();
    }
    void orderOut() override {
        if (QWidget* widget = widget_.data()) widget->hide();
    }

private:
    QPointer<QWidget> widget_;
};

}  // namespace

struct QtApplicationWindows::Observers {
    int next = 0;
    std::map<int, std::function<void()>> handlers;
    bool posted = false;
};

// Without an application object at construction no filter is installed, and no change is ever
// reported to observers.
QtApplicationWindows::QtApplicationWindows() : observers_(std::make_shared<Observers>()) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

QtApplicationWindows::~QtApplicationWindows() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

std::vector<std::shared_ptr<VexoApplicationWindow>> QtApplicationWindows::windows() {
    QWidgetList widgets = QApplication::topLevelWidgets();
    // The window list's order: the order in which the native windows were made (Qt keeps its
    // windows newest first); widgets without one yet come last.
    const QWindowList newestFirst = QGuiApplication::allWindows();
    // Example: with allWindows() giving [C, B, A], A at index 2 ranks 3 - 2 = 1, B ranks 2 and C
    // ranks 3, so the sort yields A, B, C, oldest first.
    auto rank = [&newestFirst](const QWidget* widget) {
        const qsizetype index = widget->windowHandle() ? newestFirst.indexOf(widget->windowHandle()) : -1;
        return index < 0 ? LLONG_MAX : static_cast<long long>(newestFirst.size() - index);
    };
    // The stable sort keeps widgets of equal rank, such as all those without a native window, in
    // the order topLevelWidgets() gave them.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&rank](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    std::vector<std::shared_ptr<VexoApplicationWindow>> result;
    for (QWidget* widget : widgets) {
        // The desktop widget is a top-level widget but no window of the application.
        if (widget == nullptr || widget->windowType() == Qt::Desktop) continue;
        result.push_back(std::make_shared<QtApplicationWindow>(widget));
    }
    return result;
}

void QtApplicationWindows::activateIgnoringOtherApps() {
    // X11 has no application-wide activation: the window brought to the front asks for the focus.
}

void QtApplicationWindows::setActivationPolicy(VexoActivationPolicy policy) {
    policy_ = policy;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Widgets without a native window yet are left to eventFilter, which applies the hint when
        // they are shown under the accessory policy.
        if (isMainKind(widget) && widget->windowHandle() != nullptr) applyPolicy(*widget);
    }
}

void QtApplicationWindows::applyPolicy(QWidget& window) const {
    // Writes true for accessory and false otherwise, so the same call both sets and clears the
    // task-bar hint.
    VexoX11WindowState::set(window, "SKIP_TASKBAR", policy_ == VexoActivationPolicy::accessory);
}

VexoApplicationWindows::Observation QtApplicationWindows::observeWindowChanges(std::function<void()> changed) {
    // Ids only grow, so releasing an old token can never erase a handler registered later.
    const int id = observers_->next++;
    observers_->handlers.emplace(id, std::move(changed));
    std::weak_ptr<Observers> weak = observers_;
    // The token owns no object: its deleter runs when the last copy is released and removes the
    // handler, and the weak pointer turns that into nothing once the shared block is gone.
    return std::shared_ptr<void>(nullptr, [weak, id](void*) {
        if (auto observers = weak.lock()) observers->handlers.erase(id);
    });
}

bool QtApplicationWindows::eventFilter(QObject* watched, QEvent* event) {
    bool windowChange = false;
    QWidget* widget = qobject_cast<QWidget*>(watched);
    const bool isTopLevel = widget != nullptr && widget->isWindow();
    switch (event->type()) {
        case QEvent::Show:
            // Before the window is mapped: the hint travels in its property.
            if (isMainKind(widget) && policy_ == VexoActivationPolicy::accessory) applyPolicy(*widget);
            windowChange = isTopLevel;
            break;
        case QEvent::WindowActivate:
        case QEvent::Close:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            windowChange = isTopLevel;
            break;
        case QEvent::Expose:
            // Expose is delivered to the QWindow rather than to its widget, so here the watched
            // object itself must be a window.
            windowChange = watched != nullptr && watched->isWindowType();
            break;
        default:
            break;
    }
    // A burst of events in one pass, such as a show followed by activation and exposure, yields a
    // single posted call; nothing is posted while no handler is registered.
    if (windowChange && !observers_->handlers.empty() && !observers_->posted) {
        observers_->posted = true;
        std::weak_ptr<Observers> weak = observers_;
        // Runs on a later turn of the event loop; the timer's context object drops the call if
        // this object is destroyed first.
        QTimer::singleShot(0, this, [weak] {
            auto observers = weak.lock();
            if (!observers) return;
            // Cleared before the handlers run, so a change they cause themselves posts a fresh
            // call.
            observers->posted = false;
            // Iterating a copy lets a handler release its own or another token during the loop;
            // handlers run in id order, and one removed mid-loop still runs this time.
            auto handlers = observers->handlers;
            for (auto& [id, handler] : handlers) {
                if (handler) handler();
            }
        });
    }
    // The filter never consumes an event; it only observes.
    return QObject::eventFilter(watched, event);
}

}  // namespace vexo
