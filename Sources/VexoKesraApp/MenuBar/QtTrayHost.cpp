#include "VexoKesraApp/MenuBar/QtTrayHost.hpp"

#include <functional>

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "VexoKesraApp/MenuBar/TraySquareIconEngine.hpp"
#include "VexoKesraApp/MenuBar/X11TrayPanelColorsSource.hpp"

#ifdef VEXO_HAS_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace vexo {

namespace {

class QtTrayItem final : public TrayItem {
public:
    explicit QtTrayItem(std::string itemName) : name_(std::move(itemName)) {
        icon_.setObjectName(QString::fromStdString(name_));
        QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (!onActivated) return;
            switch (reason) {
                case QSystemTrayIcon::Trigger: onActivated(Activation::trigger); break;
                case QSystemTrayIcon::Context: onActivated(Activation::context); break;
                case QSystemTrayIcon::DoubleClick: onActivated(Activation::doubleClick); break;
                case QSystemTrayIcon::MiddleClick: onActivated(Activation::middleClick); break;
                case QSystemTrayIcon::Unknown: break;
            }
        });
    }
    ~QtTrayItem() override { icon_.hide(); }
    QtTrayItem(const QtTrayItem&) = delete;
    QtTrayItem& operator=(const QtTrayItem&) = delete;

    const std::string& name() const override { return name_; }

    void setPicture(const QImage& image, bool isTemplate) override {
        QIcon icon(QPixmap::fromImage(image));
        icon.setIsMask(isTemplate);
        icon_.setIcon(icon);
        // Shown once it has a picture: a tray without one would draw an empty slot.
        if (!icon_.isVisible()) icon_.show();
    }

    void setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides,
                          bool isTemplate) override {
        QList<QSize> offered;
        for (const int side : sides) offered.append(QSize(side, side));
        QIcon icon(new TraySquareIconEngine(std::move(draw), std::move(offered)));
        icon.setIsMask(isTemplate);
        icon_.setIcon(icon);
        if (!icon_.isVisible()) icon_.show();
    }

    void setToolTip(const QString& text) override { icon_.setToolTip(text); }

    std::optional<QRect> geometry() const override {
        const QRect rect = icon_.geometry();
        if (rect.isEmpty()) return std::nullopt;
        return rect;
    }

    void setContextMenu(QMenu* menu) override { icon_.setContextMenu(menu); }

private:
    std::string name_;
    QSystemTrayIcon icon_;
};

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

QtTrayHost::QtTrayHost(Environment environment)
    : panelColors_(environment.panelColors ? std::move(environment.panelColors) : X11TrayPanelColorsSource::open()),
      readColorScheme_(environment.readColorScheme ? std::move(environment.readColorScheme) : portalColorScheme) {
#ifdef VEXO_HAS_QTDBUS
    watcher_ = std::make_unique<PortalSettingsWatcher>([this] { forgetColorScheme(); });
#endif
}

QtTrayHost::~QtTrayHost() = default;

bool QtTrayHost::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

TrayAppearance QtTrayHost::appearance() const {
    // The tray's own word first: it knows the panel it draws.
    if (panelColors_) {
        if (const auto colors = panelColors_->colors()) return colors->appearance();
    }
    if (!colorScheme_) colorScheme_ = readColorScheme_();
    if (*colorScheme_ == 1u) return TrayAppearance::dark;
    if (*colorScheme_ == 2u) return TrayAppearance::light;
    // 0 is "no preference": the panel's colour stays unknown.
    return TrayAppearance::unknown;
}

bool QtTrayHost::offersTransparency() const { return !panelColors_ || panelColors_->offersTransparency(); }

std::unique_ptr<TrayItem> QtTrayHost::addItem(const std::string& name) { return std::make_unique<QtTrayItem>(name); }

QPoint QtTrayHost::pointerPosition() const { return QCursor::pos(); }

Qt::KeyboardModifiers QtTrayHost::keyboardModifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

}  // namespace vexo

#ifdef VEXO_HAS_QTDBUS
#include "QtTrayHost.moc"
#endif
