/*
 * Reports the application's screens to the HUD in y-up coordinates, and tells it once per batch
 * when they change. The constructor watches each screen's geometry and available geometry, screens
 * being added or removed, the primary screen, and the desktop's work areas. Each of these only
 * calls scheduleChange, which posts one zero-delay call of the handler however many signals arrive
 * before the event loop runs it. screens() reads the current state afresh on each call: frames
 * come from Qt, and visible frames come from the work areas, narrowed by the compositor's usable
 * areas when a placement gives any.
 */
#include "VexoKesraApp/HUD/QtHUDScreens.hpp"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "VexoKesraApp/HUD/HUDCompositorPlacement.hpp"
#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

namespace vexo {

QtHUDScreens::QtHUDScreens(std::shared_ptr<HUDCompositorPlacement> placement,
                           std::shared_ptr<MonitorWorkAreas> workAreas, QObject* parent)
    : QObject(parent), placement_(std::move(placement)), workAreas_(std::move(workAreas)) {
    // The work areas report through the same coalescing path. The destructor clears this handler
    // because it captures this.
    if (workAreas_) workAreas_->setChangeHandler([this] { scheduleChange(); });
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a GUI application there are no screen signals to follow, and the handler then fires
    // only for work-area changes.
    if (application == nullptr) return;
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        scheduleChange();
    });
    connect(application, &QGuiApplication::screenRemoved, this, [this](QScreen*) { scheduleChange(); });
    connect(application, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { scheduleChange(); });
}

QtHUDScreens::~QtHUDScreens() {
    if (workAreas_) workAreas_->setChangeHandler(nullptr);
}

void QtHUDScreens::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { scheduleChange(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { scheduleChange(); });
}

void QtHUDScreens::scheduleChange() {
    // A re-configuration arrives as several signals; the HUD re-syncs once for all of them.
    if (changePosted_) return;
    changePosted_ = true;
    // A zero delay lets the other signals of the same re-configuration arrive first. The flag is
    // cleared before the handler runs, so a change the handler causes schedules a new call.
    QTimer::singleShot(0, this, [this] {
        changePosted_ = false;
        if (handler_) handler_();
    });
}

std::vector<HUDScreens::Screen> QtHUDScreens::screens() {
    std::vector<Screen> list;
    const double baseline = VexoScreenCoordinates::baseline();
    const auto yUp = [baseline](const QRect& rect) {
        const VexoScreenRect converted = VexoScreenCoordinates::fromQt(QRectF(rect), baseline);
        return HUDGeometryCalculator::Rect{converted.x, converted.y, converted.width, converted.height};
    };
    const std::vector<QRect> compositorAreas = placement_ ? placement_->usableAreas() : std::vector<QRect>{};
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::vector<QRect> usable = MonitorWorkAreas::usableGeometries(workAreas_.get(), screens);
    for (std::size_t position = 0; position < usable.size(); ++position) {
        const QScreen* screen = screens[static_cast<qsizetype>(position)];
        Screen entry;
        entry.name = screen->name().toStdString();
        // A screen without a name is keyed by its one-based position; for example, the second
        // screen becomes "screen-2".
        entry.key = entry.name.empty() ? "screen-" + std::to_string(position + 1) : entry.name;
        entry.frame = yUp(screen->geometry());
        entry.visibleFrame = yUp(compositorAreas.empty() ? usable[position]
                                                         : HUDCompositorPlacement::usableGeometry(
                                                               screen->geometry(), screen->devicePixelRatio(),
                                                               usable[position], compositorAreas));
        list.push_back(std::move(entry));
    }
    return list;
}

void QtHUDScreens::setChangeHandler(std::function<void()> handler) { handler_ = std::move(handler); }

std::vector<std::string> QtHUDScreens::screenNames() {
    std::vector<std::string> names;
    for (const QScreen* screen : QGuiApplication::screens()) names.push_back(screen->name().toStdString());
    return names;
}

}  // namespace vexo
