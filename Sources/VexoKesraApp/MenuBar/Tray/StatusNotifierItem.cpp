#include "VexoKesraApp/MenuBar/Tray/StatusNotifierItem.hpp"

#ifdef VEXO_HAS_QTDBUS

#include <algorithm>
#include <utility>

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QtEndian>

#include "VexoKesraApp/MenuBar/Tray/DBusMenuExporter.hpp"

namespace vexo {

/// The protocol's tooltip: an icon's name and pictures (none here), a title and a description.
struct StatusNotifierToolTip {
    QString iconName;
    QList<StatusNotifierItem::Pixmap> iconPixmap;
    QString title;
    QString description;
};

QDBusArgument& operator<<(QDBusArgument& out, const StatusNotifierItem::Pixmap& pixmap) {
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.argb;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, StatusNotifierItem::Pixmap& pixmap) {
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.argb;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const StatusNotifierToolTip& toolTip) {
    out.beginStructure();
    out << toolTip.iconName << toolTip.iconPixmap << toolTip.title << toolTip.description;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, StatusNotifierToolTip& toolTip) {
    in.beginStructure();
    in >> toolTip.iconName >> toolTip.iconPixmap >> toolTip.title >> toolTip.description;
    in.endStructure();
    return in;
}

}  // namespace vexo

Q_DECLARE_METATYPE(vexo::StatusNotifierItem::Pixmap)
Q_DECLARE_METATYPE(vexo::StatusNotifierToolTip)

using StatusNotifierPixmaps = QList<vexo::StatusNotifierItem::Pixmap>;

namespace vexo {

namespace {

constexpr const char* kObjectPath = "/StatusNotifierItem";
/// Where the item's menu is served.
constexpr const char* kMenuPath = "/MenuBar";

/// The protocol's types, known to D-Bus once per process.
void registerItemTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<StatusNotifierItem::Pixmap>();
        qDBusRegisterMetaType<StatusNotifierPixmaps>();
        qDBusRegisterMetaType<StatusNotifierToolTip>();
        return true;
    }();
    (void)registered;
}

}  // namespace

/// The object's interface on the bus. Its properties are read when a host asks; its signals
/// go out as the item's picture and tooltip change. A property with no value is not there at all.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(StatusNotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString IconAccessibleDesc READ title)
    Q_PROPERTY(vexo::StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem& item) : QDBusAbstractAdaptor(&item), item_(item) {
        setAutoRelaySignals(false);
    }

    // The items show the state of the machine's hardware.
    QString category() const { return QStringLiteral("Hardware"); }
    QString id() const { return QString::fromStdString(item_.identity().id); }
    QString title() const { return QString::fromStdString(item_.identity().title); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    StatusNotifierPixmaps iconPixmap() const {
        const auto& pixmaps = item_.pixmaps();
        return StatusNotifierPixmaps(pixmaps.begin(), pixmaps.end());
    }
    StatusNotifierToolTip toolTip() const { return {{}, {}, item_.toolTip(), {}}; }
    // A click opens the popover; a host draws the menu at "Menu" or asks for it with `ContextMenu`.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(QString::fromLatin1(kMenuPath)); }

public slots:
    void Activate(int x, int y) { item_.hostActivated(TrayItem::Activation::trigger, x, y); }
    void SecondaryActivate(int x, int y) { item_.hostActivated(TrayItem::Activation::middleClick, x, y); }
    void ContextMenu(int x, int y) { item_.hostActivated(TrayItem::Activation::menuRequested, x, y); }
    void Scroll(int, const QString&) {}
    // The token of the click whose `Activate` (or other call) comes next.
    void ProvideXdgActivationToken(const QString& token) { item_.hostProvidedActivationToken(token); }

signals:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem& item_;
};

StatusNotifierItem::StatusNotifierItem(StatusNotifierItemOwner& owner, Identity identity, QString connectionName)
    : owner_(owner), identity_(std::move(identity)), connectionName_(std::move(connectionName)) {
    registerItemTypes();
    adaptor_ = new StatusNotifierItemAdaptor(*this);
    menu_ = std::make_unique<DBusMenuExporter>(connectionName_, kMenuPath);
    QDBusConnection connection(connectionName_);
    busName_ = connection.baseService();
    connection.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors);
}

StatusNotifierItem::~StatusNotifierItem() {
    owner_.itemRemoved(*this);
    QDBusConnection connection(connectionName_);
    connection.unregisterObject(kObjectPath);
    menu_.reset();
    // The unique name goes with the connection: the watcher and the hosts drop the item.
    QDBusConnection::disconnectFromBus(connectionName_);
}

void StatusNotifierItem::setContextMenu(QMenu* menu) {
    menu_->setMenu(menu);
}

void StatusNotifierItem::setPicture(const QImage& image, bool) {
    // Hosts draw the pixels they are given: a template picture is sent as drawn.
    image_ = image;
    draw_ = nullptr;
    sides_.clear();
    pictureChanged();
}

void StatusNotifierItem::setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides, bool) {
    image_ = QImage();
    draw_ = std::move(draw);
    sides_ = sides;
    pictureChanged();
}

void StatusNotifierItem::pictureChanged() {
    std::optional<std::vector<Pixmap>> shown = std::move(pixmaps_);
    pixmaps_.reset();
    if (!placed_) {
        placed_ = true;
        owner_.itemPlaced(*this);
        return;
    }
    // A host reads the whole picture again on every "NewIcon": announced only when the pixels it
    // was sent differ (a new picture may draw as the last one did).
    if (shown && pixmaps() == *shown) return;
    emit adaptor_->NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    if (text == toolTip_) return;
    toolTip_ = text;
    emit adaptor_->NewToolTip();
}

const std::vector<StatusNotifierItem::Pixmap>& StatusNotifierItem::pixmaps() {
    // The sides depend on the host, which a watcher's restart may change.
    std::vector<int> sides;
    if (draw_) {
        const std::optional<int> shown = owner_.hostIconSide();
        sides = shown ? std::vector<int>{*shown} : sides_;
    }
    if (!pixmaps_ || sides != pixmapSides_) {
        std::vector<Pixmap> drawn;
        pixmapSides_ = std::move(sides);
        if (draw_) {
            for (const int side : pixmapSides_) drawn.push_back(pixmap(draw_(side)));
        } else if (!image_.isNull()) {
            // Hosts show square slots, and some (swaybar) take square pictures only: a wider one
            // stands in the middle of a clear square.
            QImage pixels = image_;
            pixels.setDevicePixelRatio(1);  // pixel for pixel
            const int side = std::max(pixels.width(), pixels.height());
            QImage square(side, side, QImage::Format_ARGB32);
            square.fill(Qt::transparent);
            QPainter(&square).drawImage((side - pixels.width()) / 2, (side - pixels.height()) / 2, pixels);
            drawn.push_back(pixmap(square));
        }
        pixmaps_ = std::move(drawn);
    }
    return *pixmaps_;
}

StatusNotifierItem::Pixmap StatusNotifierItem::pixmap(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Pixmap pixmap{argb.width(), argb.height(), QByteArray(qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized)};
    auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian<quint32>(line[x], out);
    }
    return pixmap;
}

std::optional<QPoint> StatusNotifierItem::hostPoint(int x, int y) {
    if (x == 0 && y == 0) return std::nullopt;
    const QPoint native(x, y);
    // A screen's origin is the same in both; its extent is scaled by its pixel ratio.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect nativeArea(geometry.topLeft(), geometry.size() * ratio);
        if (!nativeArea.contains(native)) continue;
        const QPointF offset = QPointF(native - geometry.topLeft()) / ratio;
        return geometry.topLeft() + offset.toPoint();
    }
    return native;
}

void StatusNotifierItem::hostProvidedActivationToken(const QString& token) {
    if (!token.isEmpty()) providedToken_ = token.toStdString();
}

void StatusNotifierItem::hostActivated(Activation activation, int x, int y) {
    // After the call is answered: what the click does may end this item.
    QMetaObject::invokeMethod(
        this,
        [this, activation, at = hostPoint(x, y), token = std::exchange(providedToken_, std::nullopt)] {
            const QPointer<StatusNotifierItem> alive(this);
            activationToken_ = token;
            if (onActivated) onActivated(activation, at);
            if (alive) activationToken_.reset();
        },
        Qt::QueuedConnection);
}

}  // namespace vexo

#include "StatusNotifierItem.moc"

#endif
