#include "VexoKit/UI/VexoFloatingPanelController.hpp"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "VexoKit/UI/VexoFloatingPanelGeometry.hpp"
#include "VexoKit/UI/VexoPanelWindowHints.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"
#include "VexoKit/UI/VexoWindowShape.hpp"

namespace vexo {

/// The controller's panel: frameless, on top, off the task bar, transparent where its content
/// paints nothing (cut away by a window shape where no compositing manager shows transparency),
/// moved by dragging its background. It asks for the desktop's window shadow; on
/// X11 that is the compositing manager's to draw or not. It reports Escape and the loss of the
/// active state to the controller.
class VexoFloatingPanelController::Panel final : public QWidget {
public:
    explicit Panel(VexoFloatingPanelController* owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(owner) {
        setAttribute(Qt::WA_TranslucentBackground);
        // The panel does not activate when mapped; the controller makes it active itself.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose, false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
        VexoPanelWindowHints::applyBeforeFirstShow(*this);
    }

    void replaceContent(QWidget* content) {
        if (content_ != nullptr) {
            layout_->removeWidget(content_);
            delete content_;
        }
        content_ = content;
        if (content_ != nullptr) layout_->addWidget(content_);
    }

    /// Escape: the controller's hide.
    std::function<void()> onEscapePressed;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            if (onEscapePressed) onEscapePressed();
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // Also right after a hide (which takes the active state away): the dismissal may then be
        // reported twice, as the controller's callers expect.
        if (event->type() == QEvent::ActivationChange && !isActiveWindow() && owner_ != nullptr) {
            owner_->resignedKey();
        }
    }

    bool event(QEvent* event) override {
        // A press that no control took lands on the background: held and dragged, it moves the
        // panel with the window manager; a click leaves the panel where it is.
        return moveGesture_.handle(*this, *event) || QWidget::event(event);
    }

    // Without a compositing manager the parts the content leaves transparent (its rounded
    // corners) would show black: the panel is cut to what the content paints.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        updateShape();
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (isVisible()) updateShape();
    }

private:
    void updateShape() {
        VexoWindowShape::apply(*this, [this] { return VexoWindowShape::paintedArea(*this); });
    }

    QPointer<VexoFloatingPanelController> owner_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    VexoWindowDragArea::MoveGesture moveGesture_;
};

VexoFloatingPanelController::VexoFloatingPanelController(QSizeF size, bool dismissOnResignKey,
                                                         std::function<void()> onDismiss, QObject* parent)
    : QObject(parent), size_(size), dismissOnResignKey_(dismissOnResignKey), onDismiss_(std::move(onDismiss)) {
    pointerLocationProvider = [] { return VexoScreenCoordinates::pointFromQt(QCursor::pos()); };
    screensProvider = [] {
        std::vector<Screen> screens;
        const double baseline = VexoScreenCoordinates::baseline();
        for (const QScreen* screen : QGuiApplication::screens()) {
            screens.push_back(Screen{VexoScreenCoordinates::fromQt(screen->geometry(), baseline),
                                     VexoScreenCoordinates::fromQt(screen->availableGeometry(), baseline)});
        }
        return screens;
    };
    mainScreenIndexProvider = []() -> std::optional<std::size_t> {
        const auto screens = QGuiApplication::screens();
        const qsizetype index = screens.indexOf(QGuiApplication::primaryScreen());
        if (index < 0) return std::nullopt;
        return static_cast<std::size_t>(index);
    };
}

VexoFloatingPanelController::~VexoFloatingPanelController() {
    delete panel_.data();
}

bool VexoFloatingPanelController::isVisible() const {
    const QWidget* panel = panel_.data();
    return panel != nullptr && panel->isVisible();
}

QWidget* VexoFloatingPanelController::panel() const {
    return panel_.data();
}

VexoFloatingPanelController::Panel* VexoFloatingPanelController::panelOrCreate() {
    if (panel_ == nullptr) {
        panel_ = new Panel(this);
        QPointer<VexoFloatingPanelController> weak(this);
        panel_->onEscapePressed = [weak] {
            if (weak != nullptr) weak->hide();
        };
    }
    return panel_.data();
}

void VexoFloatingPanelController::show(bool centeredOnActiveScreen, std::optional<VexoScreenRect> anchorFrame,
                                       const std::function<QWidget*()>& content) {
    Panel* panel = panelOrCreate();
    panel->replaceContent(content ? content() : nullptr);
    const QSize pixels(static_cast<int>(size_.width()), static_cast<int>(size_.height()));
    panel->setFixedSize(pixels);

    const double baseline = VexoScreenCoordinates::baseline();
    std::optional<VexoScreenPoint> origin;
    if (anchorFrame) {
        origin = VexoScreenPoint{anchorFrame->x, anchorFrame->y};
    } else if (centeredOnActiveScreen) {
        const auto screens = screensProvider ? screensProvider() : std::vector<Screen>{};
        std::vector<VexoScreenRect> frames;
        for (const auto& screen : screens) frames.push_back(screen.frame);
        const auto target = VexoFloatingPanelGeometry::targetScreen(
            pointerLocationProvider ? pointerLocationProvider() : VexoScreenPoint{}, frames,
            mainScreenIndexProvider ? mainScreenIndexProvider() : std::nullopt);
        if (target) {
            origin = VexoFloatingPanelGeometry::centredOrigin(screens[*target].visibleFrame, size_.width(),
                                                              size_.height());
        }
    }
    if (origin) {
        // The origin is the panel's bottom-left corner; Qt places its top-left one.
        const QRectF frame = VexoScreenCoordinates::toQt(
            VexoScreenRect{origin->x, origin->y, size_.width(), size_.height()}, baseline);
        panel->move(frame.topLeft().toPoint());
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void VexoFloatingPanelController::hide() {
    if (panel_ != nullptr) panel_->hide();
    if (onDismiss_) onDismiss_();
}

void VexoFloatingPanelController::toggle(bool centeredOnActiveScreen, std::optional<VexoScreenRect> anchorFrame,
                                         const std::function<QWidget*()>& content) {
    if (isVisible()) {
        hide();
    } else {
        show(centeredOnActiveScreen, anchorFrame, content);
    }
}

void VexoFloatingPanelController::resignedKey() {
    if (!dismissOnResignKey_) return;
    if (panel_ != nullptr) panel_->hide();
    if (onDismiss_) onDismiss_();
}

}  // namespace vexo
