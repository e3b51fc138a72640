#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "VexoKesraApp/MenuBar/Tray/StatusNotifierItemOwner.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayItem.hpp"

namespace vexo {

class DBusMenuExporter;
class StatusNotifierItemAdaptor;

/// One tray item as a StatusNotifierItem host shows it: a D-Bus connection of the item's own,
/// registered with the watcher by its unique name (":1.N", the sender of its signals, so that a
/// host tells them from those of the other items), that serves the object "/StatusNotifierItem"
/// (interface "org.kde.StatusNotifierItem": its id and title, the title again as
/// "IconAccessibleDesc", its picture at every side offered, its tooltip; "NewIcon" and
/// "NewToolTip" only when what the host shows changed), and its menu as a D-Bus menu at
/// "/MenuBar" ("Menu"), which hosts that draw menus themselves show. Properties without a value (an icon
/// name, an overlay or attention picture) are left out rather than empty: a host looks an empty
/// icon name up in its icon themes on every read. The host's clicks arrive with the point it
/// names: `Activate(x, y)` is a click, `ContextMenu(x, y)` asks the application for its menu,
/// `SecondaryActivate(x, y)` is a middle click; a host that names no point passes (0, 0), and
/// one may hand an activation token just before (`ProvideXdgActivationToken`). Its
/// owner (the tray) registers it with the host's watcher once it has its first picture. Main
/// thread.
class StatusNotifierItem final : public QObject, public TrayItem {
public:
    /// A picture as the protocol carries it: ARGB32, each pixel in network byte order.
    struct Pixmap {
        int width = 0;
        int height = 0;
        QByteArray argb;

        bool operator==(const Pixmap&) const = default;
    };

    /// An item on the connection named `connectionName` (open already).
    StatusNotifierItem(StatusNotifierItemOwner& owner, Identity identity, QString connectionName);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    const std::string& name() const override { return identity_.name; }
    void setPicture(const QImage& image, bool isTemplate) override;
    void setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides,
                          bool isTemplate) override;
    void setToolTip(const QString& text) override;
    /// A host says where a click was, never where the item is.
    std::optional<QRect> geometry() const override { return std::nullopt; }
    /// Served at "Menu" for hosts that draw the menu; a host that asks for it (`ContextMenu`)
    /// gets the application's own.
    void setContextMenu(QMenu* menu) override;
    std::optional<std::string> activationToken() const override { return activationToken_; }

    const Identity& identity() const { return identity_; }
    const QString& connectionName() const { return connectionName_; }
    /// The connection's unique name (":1.N"): what the item registers with the watcher as.
    const QString& busName() const { return busName_; }
    /// It has had a picture (the host may show it).
    bool isPlaced() const { return placed_; }

    /// The picture at each side offered, or a fixed picture in the middle of a clear square,
    /// drawn as it changes (to tell whether it did) or when a host asks.
    const std::vector<Pixmap>& pixmaps();
    const QString& toolTip() const { return toolTip_; }

    /// What the host called, at the point it passed, with the activation token it handed just
    /// before (`ProvideXdgActivationToken`), if any: a token goes with the next call only.
    void hostActivated(Activation activation, int x, int y);
    void hostProvidedActivationToken(const QString& token);
    /// `image` in the protocol's form.
    static Pixmap pixmap(const QImage& image);
    /// A point a host passes, in the desktop's device pixels, in the application's global
    /// coordinates; none for (0, 0), which names no point.
    static std::optional<QPoint> hostPoint(int x, int y);

private:
    void pictureChanged();

    StatusNotifierItemOwner& owner_;
    Identity identity_;
    QString connectionName_;
    QString busName_;
    StatusNotifierItemAdaptor* adaptor_ = nullptr;
    std::unique_ptr<DBusMenuExporter> menu_;
    std::function<QImage(int side)> draw_;
    std::vector<int> sides_;
    QImage image_;
    std::optional<std::vector<Pixmap>> pixmaps_;
    /// The sides `pixmaps_` was drawn at.
    std::vector<int> pixmapSides_;
    QString toolTip_;
    bool placed_ = false;
    /// Handed by the host for its next call; and that call's, while it is handled.
    std::optional<std::string> providedToken_;
    std::optional<std::string> activationToken_;
};

}  // namespace vexo
