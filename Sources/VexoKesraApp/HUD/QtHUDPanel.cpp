#include "VexoKesraApp/HUD/QtHUDPanel.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "VexoKesraApp/HUD/DesktopHUDView.hpp"
#include "VexoKesraApp/HUD/HUDCompositorPlacement.hpp"
#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKesraApp/Desktop/CompositorRules.hpp"
#include "VexoKesraApp/Desktop/ScreenPixels.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/UI/VexoPanelWindowHints.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"
#include "VexoKit/UI/VexoWindowShape.hpp"

namespace vexo {

QtHUDPanel::QtHUDPanel(KesraStudioViewModel& viewModel, std::shared_ptr<HUDCompositorPlacement> placement)
    : QWidget(nullptr, windowFlags(Layer::floating, false)),
      view_(new DesktopHUDView(viewModel, this)),
      x11_(X11Connection::borrowQt()),
      fade_(new QPropertyAnimation(this, "windowOpacity", this)),
      setsOpacity_(setsWindowOpacity(QGuiApplication::platformName())),
      placement_(std::move(placement)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setWindowTitle(QStringLiteral("VexoKesra HUD"));
    view_->onMoveStarted = [this](bool started) { userMoveArmed_ = started; };
    resize(266, 220);
    view_->setGeometry(rect());
    if (placement_) {
        placementRetry_ = new QTimer(this);
        placementRetry_->setSingleShot(true);
        placementRetry_->setInterval(placementRetryInterval);
        connect(placementRetry_, &QTimer::timeout, this, [this] { attemptCompositorPlacement(); });
    }
}

QtHUDPanel::~QtHUDPanel() = default;

Qt::WindowFlags QtHUDPanel::windowFlags(Layer layer, bool clickThrough) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    flags |= layer == Layer::desktopWidget ? Qt::WindowStaysOnBottomHint : Qt::WindowStaysOnTopHint;
    if (clickThrough) flags |= Qt::WindowTransparentForInput;
    return flags;
}

void QtHUDPanel::applyWindowFlags() {
    const Qt::WindowFlags wanted = windowFlags(layer_, clickThrough_);
    if (QWidget::windowFlags() == wanted) return;
    const bool wasVisible = QWidget::isVisible();
    setWindowFlags(wanted);  // hides the window, and may re-create it
    applyWindowKind();       // Qt has written the window's kind anew
    applyWindowGroup();
    if (wasVisible) orderFront();
}

void QtHUDPanel::setLayer(Layer layer, bool) {
    layer_ = layer;
    applyWindowFlags();
}

void QtHUDPanel::setClickThrough(bool clickThrough) {
    clickThrough_ = clickThrough;
    applyWindowFlags();
}

void QtHUDPanel::setMovableByBackground(bool movable) { view_->setMovableByBackground(movable); }

double QtHUDPanel::alpha() const { return windowOpacity(); }

bool QtHUDPanel::setsWindowOpacity(QStringView platformName) { return platformName == u"xcb"; }

void QtHUDPanel::setAlpha(double alpha) {
    fade_->stop();
    if (setsOpacity_) setWindowOpacity(alpha);
}

void QtHUDPanel::animateAlpha(double alpha, std::chrono::milliseconds duration) {
    fade_->stop();
    if (!setsOpacity_) return;
    fade_->setDuration(static_cast<int>(duration.count()));
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(alpha);
    fade_->start();
}

HUDGeometryCalculator::Size QtHUDPanel::fittingSize() {
    const QSizeF size = view_->fittingSize();
    return {size.width(), size.height()};
}

HUDGeometryCalculator::Rect QtHUDPanel::frame() const {
    const VexoScreenRect yUp =
        VexoScreenCoordinates::fromQt(QRectF(view_->geometry().translated(geometry().topLeft())));
    return {yUp.x, yUp.y, yUp.width, yUp.height};
}

void QtHUDPanel::setFrame(const HUDGeometryCalculator::Rect& frame) {
    const QRectF target = VexoScreenCoordinates::toQt(VexoScreenRect{frame.x, frame.y, frame.width, frame.height});
    const QRect pixels(QPoint(KesraRounding::roundedInt(target.x(), x()), KesraRounding::roundedInt(target.y(), y())),
                       QSize(std::max(1, KesraRounding::roundedInt(target.width(), width())),
                             std::max(1, KesraRounding::roundedInt(target.height(), height()))));
    userMoveArmed_ = false;
    frame_ = pixels;
    placed_ = pixels;
    if (placement_) {
        const QScreen* home = QGuiApplication::screenAt(pixels.center());
        if (home == nullptr) home = screen();
        if (home != nullptr) {
            const QRect area = home->geometry();
            fromBottom_ = 2 * pixels.center().y() > area.top() + area.bottom();
            // The compositor's pixels in Qt's, rounded up.
            const double ratio = home->devicePixelRatio();
            const QSize least = placement_->minimumWindowSize();
            const QSize minimum(KesraRounding::ceilingInt(least.width() / ratio, least.width()),
                                KesraRounding::ceilingInt(least.height() / ratio, least.height()));
            placed_ = HUDCompositorPlacement::windowRect(pixels, minimum, fromBottom_);
        }
    }
    placementCorrectionsMade_ = 0;
    // Once the compositor has placed the window, a geometry Qt asked for would only make it
    // place the window anew (sway centres it); it moves and sizes the window, and Qt follows.
    if (compositorPlaced_ && QWidget::isVisible()) {
        placementAttemptsMade_ = 0;
        attemptCompositorPlacement();
        if (compositorPlaced_) {
            if (layoutView()) updateShape();
            return;
        }
    }
    setGeometry(placed_);
    if (layoutView()) updateShape();
}

bool QtHUDPanel::isVisible() const { return QWidget::isVisible(); }

void QtHUDPanel::orderFront() {
    if (!QWidget::isVisible()) {
        // No drag outlasts a hide; the compositor places a window afresh each time it maps it.
        userMoveArmed_ = false;
        compositorPlaced_ = false;
        placementCorrectionsMade_ = 0;
        if (placement_) placement_->keepUnfocused(windowTitle().toStdString());
        show();
        requestCompositorPlacement();
    }
    applyDesktopHints(true);
    if (layer_ != Layer::desktopWidget) raise();
}

void QtHUDPanel::orderOut() {
    fade_->stop();
    if (placementRetry_) placementRetry_->stop();
    hide();
}

std::optional<std::string> QtHUDPanel::screenName() const {
    const QScreen* current = screen();
    if (current == nullptr) return std::nullopt;
    return current->name().toStdString();
}

bool QtHUDPanel::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange) applyDesktopHints(false);
    return QWidget::event(event);
}

void QtHUDPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (event->pos() == placed_.topLeft()) return;
    // The controller's own placements never count; a move the window manager runs for the user
    // does.
    if (userMoveArmed_) {
        if (onMoved) onMoved();
        return;
    }
    // Moved elsewhere by a compositor that places windows itself: put back where it was put.
    if (placement_ && QWidget::isVisible() && placementCorrectionsMade_ < placementCorrections) {
        ++placementCorrectionsMade_;
        requestCompositorPlacement();
    }
}

void QtHUDPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutView();
    updateShape();
}

bool QtHUDPanel::layoutView() {
    QRect area = rect();
    if (!frame_.isEmpty() && height() > frame_.height()) {
        area = QRect(0, fromBottom_ ? height() - frame_.height() : 0, width(), frame_.height());
    }
    if (view_->geometry() == area) return false;
    view_->setGeometry(area);
    return true;
}

void QtHUDPanel::applyDesktopHints(bool mapped) {
    if (!x11_ || !testAttribute(Qt::WA_WState_Created)) return;
    const auto window = static_cast<xcb_window_t>(winId());
    const xcb_atom_t sticky = x11_->atom("_NET_WM_STATE_STICKY");
    const xcb_atom_t skipTaskbar = x11_->atom("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = x11_->atom("_NET_WM_STATE_SKIP_PAGER");
    const xcb_atom_t above = x11_->atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t below = x11_->atom("_NET_WM_STATE_BELOW");
    const bool onBottom = layer_ == Layer::desktopWidget;
    if (!mapped) {
        // The HUD never takes the focus, and is never offered it: a window manager that offers
        // the focus to a window that ignores the offer keeps it where it was, on a window just
        // minimised, or on one that goes.
        x11_->withdrawTakeFocus(window);
        // Read by the window manager when it maps the window; Qt adds above or below itself.
        VexoPanelWindowHints::applyBeforeFirstShow(*this);
        applyWindowKind();
        applyWindowGroup();
        return;
    }
    x11_->requestState(window, true, sticky, skipTaskbar);
    x11_->requestState(window, true, skipPager);
    x11_->requestState(window, false, onBottom ? above : below);
    x11_->requestState(window, true, onBottom ? below : above);
    x11_->requestDesktop(window, 0xFFFFFFFF);
    x11_->flush();
}

void QtHUDPanel::applyWindowKind() {
    if (!x11_ || !testAttribute(Qt::WA_WState_Created) || !CompositorRules::hudIsToolbar(CompositorRules::current())) {
        return;
    }
    // A toolbar, which KWin does not mark as asking for attention as it maps without the focus
    // (see CompositorRules::hudIsToolbar); the frameless kind after it, as Qt gives it.
    const std::array<xcb_atom_t, 2> kinds{x11_->atom("_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                          x11_->atom("_KDE_NET_WM_WINDOW_TYPE_OVERRIDE")};
    xcb_change_property(x11_->raw(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(winId()),
                        x11_->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(kinds.size()),
                        kinds.data());
    x11_->flush();
}

void QtHUDPanel::applyWindowGroup() {
    if (!x11_ || !testAttribute(Qt::WA_WState_Created) ||
        !CompositorRules::hudLeadsItsOwnGroup(CompositorRules::current())) {
        return;
    }
    // Its own group's leader, so that no window of the application is its main window (see
    // CompositorRules::hudLeadsItsOwnGroup): Qt put it in the application's.
    const auto window = static_cast<xcb_window_t>(winId());
    x11_->setGroupLeader(window, window);
    x11_->flush();
}

void QtHUDPanel::requestCompositorPlacement() {
    if (!placement_ || !QWidget::isVisible()) return;
    placementRetry_->stop();
    placementAttemptsMade_ = 0;
    attemptCompositorPlacement();
}

void QtHUDPanel::attemptCompositorPlacement() {
    if (!placement_ || !QWidget::isVisible() || placed_.isEmpty()) return;
    const QScreen* target = QGuiApplication::screenAt(placed_.center());
    if (target == nullptr) target = screen();
    const QRect rect = target != nullptr ? ScreenPixels::windowSystemRect(placed_, target->geometry(), target->devicePixelRatio())
                                         : placed_;
    const auto window = static_cast<std::uint32_t>(winId());
    ++placementAttemptsMade_;
    const HUDCompositorPlacement::Result result = placement_->place(window, rect);
    compositorPlaced_ = result == HUDCompositorPlacement::Result::placed;
    if (result != HUDCompositorPlacement::Result::notShown) return;
    if (placementAttemptsMade_ < placementAttempts) {
        placementRetry_->start();
    } else {
        placement_->gaveUp(window);
    }
}

void QtHUDPanel::updateShape() {
    VexoWindowShape::apply(*this, [this] {
        view_->refreshNow();
        return QRegion(view_->outline().toFillPolygon().toPolygon()).translated(view_->pos());
    });
}

}  // namespace vexo
