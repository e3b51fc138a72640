/*
 * Puts the application's tray items into the desktop's tray, either as QSystemTrayIcon items for
 * an embedding tray or through StatusNotifierTray while a StatusNotifierItem host is present,
 * chosen again at each addItem and remembered in madeForStatusNotifier_. The appearance comes from
 * the panel colours source first, then from the portal's colour-scheme value, which is read once
 * and kept until PortalSettingsWatcher hears a change and forgetColorScheme drops it. When a host
 * appears after items were made for an embedding tray, onChanged is raised on a later turn of the
 * event loop so that the items can be made again.
 */
#include "VexoKesraApp/MenuBar/QtTrayHost.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "VexoKesraApp/HUD/X11Connection.hpp"
#include "VexoKesraApp/MenuBar/StatusNotifierTray.hpp"
#include "VexoKesraApp/MenuBar/TraySquareIconEngine.hpp"
#include "VexoKesraApp/MenuBar/X11TrayOwner.hpp"
#include "VexoKesraApp/MenuBar/X11TrayPanelColorsSource.hpp"

#ifdef VEXO_HAS_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace vexo {

namespace {

// One item of an embedding tray, owning its QSystemTrayIcon by value and reporting its clicks
// through onActivated.
class QtTrayItem final : public TrayItem {
public:
    explicit QtTrayItem(Identity identity) : identity_(std::move(identity)) {
        icon_.setObjectName(QString::fromStdString(identity_.name));
        // The icon is the sender, so the connection ends with the icon, a member: the lambda never
        // runs for an item that is gone.
        QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (!onActivated) return;
            // An embedding tray says nothing of the click's point: the item's area stands for it.
            switch (reason) {
                case QSystemTrayIcon::Trigger: onActivated(Activation::trigger, std::nullopt); break;
                case QSystemTrayIcon::Context: onActivated(Activation::context, std::nullopt); break;
                case QSystemTrayIcon::DoubleClick: onActivated(Activation::doubleClick, std::nullopt); break;
                case QSystemTrayIcon::MiddleClick: onActivated(Activation::middleClick, std::nullopt); break;
                // No activation is reported for an unknown reason.
                case QSystemTrayIcon::Unknown: break;
            }
        });
    }
    ~QtTrayItem() override { icon_.hide(); }
    QtTrayItem(const QtTrayItem&) = delete;
    QtTrayItem& operator=(const QtTrayItem&) = delete;

    const std::string& name() const override { return identity_.name; }

    void setPicture(const QImage& image, bool isTemplate) override {
        QIcon icon(QPixmap::fromImage(image));
        // isTemplate marks the icon as a mask for the tray to tint.
        icon.setIsMask(isTemplate);
        setIcon(icon);
    }

    // The engine draws the picture on demand; e.g. sides {16, 22} offer a 16×16 and a 22×22 size.
    // The QIcon takes ownership of the engine.
    void setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides,
                          bool isTemplate) override {
        QList<QSize> offered;
        for (const int side : sides) offered.append(QSize(side, side));
        QIcon icon(new TraySquareIconEngine(std::move(draw), std::move(offered)));
        icon.setIsMask(isTemplate);
        setIcon(icon);
    }

    void setToolTip(const QString& text) override { icon_.setToolTip(text); }

    // An empty rectangle counts as an unknown geometry: nullopt, never a zero-sized rect.
    std::optional<QRect> geometry() const override {
        const QRect rect = icon_.geometry();
        if (rect.isEmpty()) return std::nullopt;
        return rect;
    }

    void setContextMenu(QMenu* menu) override { icon_.setContextMenu(menu); }

private:
    void setIcon(const QIcon& icon) {
        icon_.setIcon(icon);
        // Shown once it has a picture: a tray without one would draw an empty slot.
        if (!icon_.isVisible()) icon_.show();
    }

    Identity identity_;
    QSystemTrayIcon icon_;
};

// Without Qt's X connection (no X display) there is no program; otherwise X11TrayOwner names the
// program that owns the tray.
std::optional<std::string> x11TrayProgram() {
    const auto x11 = X11Connection::borrowQt();
    if (!x11) return std::nullopt;
    return X11TrayOwner::program(*x11);
}

// One blocking call to the portal's Settings.Read, at most 300 ms. No bus, an error reply, no
// argument or a value that is not an unsigned each give nullopt, as does a build without Qt DBus.
std::optional<unsigned> portalColorScheme() {
#ifdef VEXO_HAS_QTDBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop",
                                                       "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Settings", "Read");
    call << QString("org.freedesktop.appearance") << QString("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    QVariant value = reply.arguments().constFirst();
    // The value comes wrapped in one or two variants.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return scheme;
#else
    return std::nullopt;
#endif
}

#ifdef VEXO_HAS_QTDBUS
/// Hears the portal announce a changed colour scheme.
class PortalSettingsWatcher final : public QObject {
    Q_OBJECT
public:
    // changed_ runs only for the appearance group's color-scheme key; other settings are ignored.
    explicit PortalSettingsWatcher(std::function<void()> changed) : changed_(std::move(changed)) {
        QDBusConnection::sessionBus().connect("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.Settings", "SettingChanged", this,
                                              SLOT(settingChanged(QString, QString, QDBusVariant)));
    }

public slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant&) {
        if (group == "org.freedesktop.appearance" && key == "color-scheme") changed_();
    }

private:
    std::function<void()> changed_;
};
#endif

}  // namespace

QtTrayHost::QtTrayHost() : QtTrayHost(Environment{}) {}

// Each empty Environment member falls back: the panel colours to the X display's tray, the colour
// scheme to the portal, the tray program to x11TrayProgram.
QtTrayHost::QtTrayHost(Environment environment)
    : panelColors_(environment.panelColors ? std::move(environment.panelColors) : X11TrayPanelColorsSource::open()),
      readColorScheme_(environment.readColorScheme ? std::move(environment.readColorScheme) : portalColorScheme),
      readTrayProgram_(environment.readTrayProgram ? std::move(environment.readTrayProgram) : x11TrayProgram),
      context_(std::make_unique<QObject>()) {
#ifdef VEXO_HAS_QTDBUS
    // Drops the kept scheme, so the next appearance() asks the portal again.
    watcher_ = std::make_unique<PortalSettingsWatcher>([this] { forgetColorScheme(); });
    statusNotifier_ = std::make_unique<StatusNotifierTray>(std::move(environment.statusNotifierBus));
    statusNotifier_->onHostAppeared = [this] {
        // Items made for an embedding tray show nowhere now: made again, once this call is over.
        if (madeForStatusNotifier_ != false) return;
        // Queued on context_: it runs after the current call returns, and not at all once context_
        // is destroyed with the host.
        QMetaObject::invokeMethod(
            context_.get(),
            [this] {
                if (onChanged) onChanged();
            },
            Qt::QueuedConnection);
    };
#endif
}

QtTrayHost::~QtTrayHost() = default;

// Never true without a StatusNotifierTray, as in a build without Qt DBus.
bool QtTrayHost::usesStatusNotifier() const { return statusNotifier_ && statusNotifier_->isHostPresent(); }

bool QtTrayHost::isAvailable() const { return usesStatusNotifier() || QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtTrayHost::placesNewItemsFirst(const std::optional<std::string>& program) {
    if (!program) return false;
    // Matched whole against the program name: "polybar" matches, "polybar-git" does not.
    static constexpr std::string_view kNewFirst[] = {"trayer", "swaybar", "polybar", "gnome-shell"};
    return std::find(std::begin(kNewFirst), std::end(kNewFirst), *program) != std::end(kNewFirst) ||
           StatusNotifierTray::isXfcePanel(program);
}

bool QtTrayHost::placesNewItemsFirst() const {
    // The program asked about follows the tray in use: the StatusNotifierWatcher's process, else
    // the X tray's owner.
    return placesNewItemsFirst(usesStatusNotifier() ? statusNotifier_->watcherProgram() : readTrayProgram_());
}

TrayAppearance QtTrayHost::appearance() const {
    // The tray's own word first: it knows the panel it draws.
    if (panelColors_) {
        if (const auto colors = panelColors_->colors()) return colors->appearance();
    }
    // The outer optional remembers that the portal was asked, so a portal with no answer (inner
    // nullopt) is not asked again either; an inner nullopt then equals neither 1 nor 2 and gives
    // unknown.
    if (!colorScheme_) colorScheme_ = readColorScheme_();
    if (*colorScheme_ == 1u) return TrayAppearance::dark;
    if (*colorScheme_ == 2u) return TrayAppearance::light;
    // 0 is "no preference": the panel's colour stays unknown.
    return TrayAppearance::unknown;
}

bool QtTrayHost::offersTransparency() const {
    // A StatusNotifierItem host draws the pictures it is sent, alpha included.
    if (madeForStatusNotifier_.value_or(false)) return true;
    // No panel colours source counts as offering transparency.
    return !panelColors_ || panelColors_->offersTransparency();
}

std::unique_ptr<TrayItem> QtTrayHost::addItem(const TrayItem::Identity& identity) {
    // Decided per item and kept: offersTransparency and the reaction to a host appearing read the
    // last choice made.
    madeForStatusNotifier_ = usesStatusNotifier();
    if (*madeForStatusNotifier_) return statusNotifier_->addItem(identity);
    return std::make_unique<QtTrayItem>(identity);
}

QPoint QtTrayHost::pointerPosition() const { return QCursor::pos(); }

Qt::KeyboardModifiers QtTrayHost::keyboardModifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

}  // namespace vexo

#ifdef VEXO_HAS_QTDBUS
#include "QtTrayHost.moc"
#endif
