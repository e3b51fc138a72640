#include "VexoKesraApp/MenuBar/Tray/QtTrayHost.hpp"

#include <functional>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayHostPrograms.hpp"
#include "VexoKesraApp/MenuBar/Tray/TraySquareIconEngine.hpp"
#include "VexoKesraApp/MenuBar/Tray/X11TrayOwner.hpp"
#include "VexoKesraApp/MenuBar/Tray/X11TrayPanelColorsSource.hpp"
#include "VexoKit/System/XcbReply.hpp"

#ifdef VEXO_HAS_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#endif

namespace vexo {

namespace {

class QtTrayItem final : public TrayItem {
public:
    /// `trayRuns` says whether an embedding tray runs now; `pictured` is told of the first picture.
    QtTrayItem(Identity identity, std::function<bool()> trayRuns, std::function<void()> pictured)
        : identity_(std::move(identity)), trayRuns_(std::move(trayRuns)), pictured_(std::move(pictured)) {
        icon_.setObjectName(QString::fromStdString(identity_.name));
        QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (!onActivated) return;
            // An embedding tray says nothing of the click's point: the item's area stands for it.
            switch (reason) {
                case QSystemTrayIcon::Trigger: onActivated(Activation::trigger, std::nullopt); break;
                case QSystemTrayIcon::Context: onActivated(Activation::context, std::nullopt); break;
                case QSystemTrayIcon::DoubleClick: onActivated(Activation::doubleClick, std::nullopt); break;
                case QSystemTrayIcon::MiddleClick: onActivated(Activation::middleClick, std::nullopt); break;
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
        icon.setIsMask(isTemplate);
        setIcon(icon);
    }

    void setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides,
                          bool isTemplate) override {
        QList<QSize> offered;
        for (const int side : sides) offered.append(QSize(side, side));
        QIcon icon(new TraySquareIconEngine(std::move(draw), std::move(offered)));
        icon.setIsMask(isTemplate);
        setIcon(icon);
    }

    void setToolTip(const QString& text) override { icon_.setToolTip(text); }

    std::optional<QRect> geometry() const override {
        const QRect rect = icon_.geometry();
        if (rect.isEmpty()) return std::nullopt;
        return rect;
    }

    void setContextMenu(QMenu* menu) override { icon_.setContextMenu(menu); }
    /// An embedding tray hands the click itself to the icon's window.
    std::optional<std::string> activationToken() const override { return std::nullopt; }

private:
    void setIcon(const QIcon& icon) {
        icon_.setIcon(icon);
        // Shown once it has a picture (a tray without one would draw an empty slot), and only
        // where a tray runs: Qt would dock an icon shown before a tray started as that tray
        // starts, in the order of showing, which its restarts keep. The icons are made again for
        // a tray that starts (`QtTrayHost::embeddingTrayStarted`).
        if (!icon_.isVisible() && trayRuns_()) icon_.show();
        if (!pictured_) return;
        pictured_();
        pictured_ = nullptr;
    }

    Identity identity_;
    std::function<bool()> trayRuns_;
    /// Until the first picture.
    std::function<void()> pictured_;
    QSystemTrayIcon icon_;
};

std::optional<std::string> x11TrayProgram() {
    const auto x11 = X11Connection::borrowQt();
    if (!x11) return std::nullopt;
    return X11TrayOwner::program(*x11);
}

/// Whether every shown XEmbed icon sits in a tray: Qt's window of a shown icon (a top-level
/// widget of its own name) is a child of the root window until a tray takes it. True without an
/// X display.
bool iconsDockedOnX11() {
    const auto x11 = X11Connection::borrowQt();
    if (!x11) return true;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QLatin1String("QSystemTrayIconSys") || !widget->isVisible()) continue;
        const auto tree = ownXcb(xcb_query_tree_reply(
            x11->raw(), xcb_query_tree(x11->raw(), static_cast<xcb_window_t>(widget->winId())), nullptr));
        if (tree && tree->parent == x11->root()) return false;
    }
    return true;
}

#ifdef VEXO_HAS_QTDBUS
/// The portal's colour-scheme value as it comes, wrapped in one or two variants; none when it is
/// not a number.
std::optional<unsigned> colorSchemeIn(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return scheme;
}

/// Hears the portal announce a changed colour scheme.
class PortalSettingsWatcher final : public QObject {
    Q_OBJECT
public:
    explicit PortalSettingsWatcher(std::function<void(std::optional<unsigned>)> changed)
        : changed_(std::move(changed)) {
        // From any sender: a named one would have Qt ask the bus for its owner and wait.
        QDBusConnection::sessionBus().connect(QString(), "/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.Settings", "SettingChanged", this,
                                              SLOT(settingChanged(QString, QString, QDBusVariant)));
    }

public slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
        if (group == "org.freedesktop.appearance" && key == "color-scheme") changed_(colorSchemeIn(value.variant()));
    }

private:
    std::function<void(std::optional<unsigned>)> changed_;
};
#endif

}  // namespace

QtTrayHost::QtTrayHost() : QtTrayHost(Environment{}) {}

QtTrayHost::QtTrayHost(Environment environment)
    : panelColors_(environment.panelColors ? std::move(environment.panelColors) : X11TrayPanelColorsSource::open()),
      readColorScheme_(std::move(environment.readColorScheme)),
      readTrayProgram_(environment.readTrayProgram ? std::move(environment.readTrayProgram) : x11TrayProgram),
      hasEmbeddingTray_(environment.hasEmbeddingTray ? std::move(environment.hasEmbeddingTray)
                                                     : [] { return QSystemTrayIcon::isSystemTrayAvailable(); }),
      clock_(environment.clock ? std::move(environment.clock) : [] { return SteadyClock::now(); }),
      iconsDocked_(environment.iconsDocked ? std::move(environment.iconsDocked) : iconsDockedOnX11),
      context_(std::make_unique<QObject>()) {
    watcherCheck_.setInterval(environment.watcherCheckInterval);
    QObject::connect(&watcherCheck_, &QTimer::timeout, context_.get(), [this] { checkWatcherAway(); });
    dockCheck_.setSingleShot(true);
    dockCheck_.setInterval(environment.dockCheckDelay);
    QObject::connect(&dockCheck_, &QTimer::timeout, context_.get(), [this] { checkIconsDocked(); });
    if (panelColors_) panelColors_->onTrayStarted = [this] { embeddingTrayStarted(); };
#ifdef VEXO_HAS_QTDBUS
    watcher_ = std::make_unique<PortalSettingsWatcher>([this](std::optional<unsigned> scheme) {
        if (readColorScheme_) {
            forgetColorScheme();
        } else {
            colorScheme_ = scheme;
        }
    });
    if (!readColorScheme_) askPortalForColorScheme();
    statusNotifier_ = std::make_unique<StatusNotifierTray>(std::move(environment.statusNotifierBus),
                                                           std::move(environment.watcherProcessName),
                                                           environment.statusNotifierDeadlines);
    statusNotifier_->onSettled = [this] { changed(); };
    statusNotifier_->onHostAppeared = [this] { watcherBack(); };
    statusNotifier_->onHostGone = [this] { watcherGone(); };
    statusNotifier_->onItemDropped = [this](const TrayItem::Identity& identity) {
        if (onItemDropped) onItemDropped(identity);
    };
#else
    colorScheme_.emplace();
#endif
}

QtTrayHost::~QtTrayHost() = default;

void QtTrayHost::askPortalForColorScheme() {
#ifdef VEXO_HAS_QTDBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        colorScheme_.emplace();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "Read");
    call << QString("org.freedesktop.appearance") << QString("color-scheme");
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, 300), context_.get());
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, context_.get(),
                     [this](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusMessage reply = done->reply();
                         // An announcement that came first is newer.
                         if (!colorScheme_) {
                             colorScheme_ = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                                ? colorSchemeIn(reply.arguments().constFirst())
                                                : std::nullopt;
                         }
                         changed();
                     });
#endif
}

void QtTrayHost::changed() {
    if (!isReady()) return;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            if (onChanged) onChanged();
        },
        Qt::QueuedConnection);
}

void QtTrayHost::watcherBack() {
    watcherGoneAt_.reset();
    watcherCheck_.stop();
    handedToEmbeddingTray_ = false;
    // Items made for an embedding tray show nowhere now: made again.
    if (madeForStatusNotifier_ == false) changed();
}

void QtTrayHost::watcherGone() {
    if (madeForStatusNotifier_ != true) return;
    watcherGoneAt_ = clock_();
    watcherCheck_.start();
}

void QtTrayHost::checkWatcherAway() {
    if (!watcherGoneAt_ || clock_() - *watcherGoneAt_ < kWatcherGrace) return;
    watcherCheck_.stop();
    watcherGoneAt_.reset();
    // Gone for good: to the embedding tray, if one is there; else the items wait for a watcher.
    if (!hasEmbeddingTray_()) return;
    handedToEmbeddingTray_ = true;
    changed();
}

bool QtTrayHost::isReady() const {
    if (readColorScheme_ == nullptr && !colorScheme_) return false;
    return !statusNotifier_ || statusNotifier_->isSettled();
}

bool QtTrayHost::usesStatusNotifier() const {
    if (!statusNotifier_) return false;
    if (statusNotifier_->isHostPresent()) return true;
    // Items made for a host wait for its watcher, unless they were handed to an embedding tray.
    return madeForStatusNotifier_ == true && !handedToEmbeddingTray_;
}

bool QtTrayHost::isAvailable() const {
    return usesStatusNotifier() || hasEmbeddingTray_();
}

QtTrayHost::IconsPicturedFor QtTrayHost::embeddingTray() const {
    if (!hasEmbeddingTray_()) return IconsPicturedFor::noTray;
    return TrayHostPrograms::placesNewItemsFirst(readTrayProgram_()) ? IconsPicturedFor::newItemsFirst
                                                                     : IconsPicturedFor::newItemsLast;
}

bool QtTrayHost::wantsNewItemsPicturedLastFirst() const {
    return !usesStatusNotifier() && embeddingTray() == IconsPicturedFor::newItemsFirst;
}

void QtTrayHost::iconPictured() {
    iconsPicturedFor_ = embeddingTray();
}

void QtTrayHost::embeddingTrayStarted() {
    if (madeForStatusNotifier_ != false || !iconsPicturedFor_ || !hasEmbeddingTray_()) return;
    if (*iconsPicturedFor_ != embeddingTray()) changed();
    dockCheck_.start();
}

void QtTrayHost::checkIconsDocked() {
    if (madeForStatusNotifier_ != false || !hasEmbeddingTray_() || iconsDocked_()) return;
    changed();
}

TrayAppearance QtTrayHost::appearance() const {
    // The tray's own word first: it knows the panel it draws.
    if (panelColors_) {
        if (const auto colors = panelColors_->colors()) return colors->appearance();
    }
    if (!colorScheme_ && readColorScheme_) colorScheme_ = readColorScheme_();
    if (!colorScheme_) return TrayAppearance::unknown;
    if (*colorScheme_ == 1u) return TrayAppearance::dark;
    if (*colorScheme_ == 2u) return TrayAppearance::light;
    // 0 is "no preference": the panel's colour stays unknown.
    return TrayAppearance::unknown;
}

bool QtTrayHost::offersTransparency() const {
    // A StatusNotifierItem host draws the pictures it is sent, alpha included.
    if (madeForStatusNotifier_.value_or(false)) return true;
    return !panelColors_ || panelColors_->offersTransparency();
}

std::unique_ptr<TrayItem> QtTrayHost::addItem(const TrayItem::Identity& identity) {
    madeForStatusNotifier_ = usesStatusNotifier();
    if (*madeForStatusNotifier_) return statusNotifier_->addItem(identity);
    return std::make_unique<QtTrayItem>(identity, hasEmbeddingTray_, [this] { iconPictured(); });
}

QPoint QtTrayHost::pointerPosition() const { return QCursor::pos(); }

Qt::KeyboardModifiers QtTrayHost::keyboardModifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

}  // namespace vexo

#ifdef VEXO_HAS_QTDBUS
#include "QtTrayHost.moc"
#endif
