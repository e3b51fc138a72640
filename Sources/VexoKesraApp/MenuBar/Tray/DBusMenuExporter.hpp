#pragma once

#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QAction;
class QMenu;

namespace vexo {

class DBusMenuAdaptor;

/// A `QMenu` as a host of the desktop draws it itself: the object "com.canonical.dbusmenu"
/// (version 3) at `path` on one D-Bus connection. Each of the menu's actions is an entry, in the
/// menu's order, with the properties hosts read: "type" ("separator"), "label" (mnemonics the
/// protocol's way), "enabled" and "visible" when false, "toggle-type" ("checkmark", "radio" in an
/// exclusive group) and "toggle-state" (0 or 1) for a checkable entry, "children-display"
/// ("submenu") above a submenu's entries, "shortcut" for an entry with one; a property at its
/// default value is left out. A host's "clicked" triggers the action (once the call is answered),
/// and its `AboutToShow` is the menu's (or the submenu's) `aboutToShow`, so a menu filled as it
/// shows is filled for the host too. The menu is read again after it changed (at the next turn
/// of the event loop, or at once when a host asks): a change of the entries or of their kinds
/// bumps the layout's revision and announces it with "LayoutUpdated", a change of other
/// properties with "ItemsPropertiesUpdated", an equal menu nothing. Ids number the entries in the
/// menu's order from 1 (0 is the menu itself). Main thread.
class DBusMenuExporter final : public QObject {
public:
    /// Serves at `path` on the connection named `connectionName` (open already); an empty menu
    /// until `setMenu`.
    DBusMenuExporter(QString connectionName, QString path);
    ~DBusMenuExporter() override;
    DBusMenuExporter(const DBusMenuExporter&) = delete;
    DBusMenuExporter& operator=(const DBusMenuExporter&) = delete;

    /// The menu to serve; not owned (none: an empty menu).
    void setMenu(QMenu* menu);
    const QString& path() const { return path_; }
    /// The layout's revision as hosts are told it.
    unsigned revision() const { return revision_; }

    /// A label as the protocol writes it: Qt's "&" before a mnemonic becomes "_", "&&" a plain
    /// "&", and a plain "_" is doubled.
    static QString label(const QString& text);
    /// A shortcut as the protocol writes it: one list per key combination, its modifiers
    /// ("Control", "Alt", "Shift", "Super") and its key (a letter in lower case, else Qt's name
    /// of the key), such as [["Control", "q"]].
    static QList<QStringList> shortcut(const QKeySequence& sequence);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DBusMenuAdaptor;

    struct Entry {
        QVariantMap properties;
        /// The ids of the entries under it.
        std::vector<int> children;
        /// None for the menu itself.
        QPointer<QAction> action;
        /// The menu it opens: the menu itself, or a submenu.
        QPointer<QMenu> submenu;
    };

    static QVariantMap properties(const QAction& action);
    /// Adds `menu`'s actions under the entry `parent`, and watches the menu for changes.
    void read(QMenu& menu, int parent, std::vector<Entry>& entries);
    /// The menu changed: read again at the next turn of the event loop.
    void changed();
    /// Reads the menu again, if it changed, and announces what changed for hosts.
    void update();
    /// The entry `id`, if there is one (read afresh).
    const Entry* entry(int id);

    QString connectionName_;
    QString path_;
    DBusMenuAdaptor* adaptor_ = nullptr;
    QPointer<QMenu> menu_;
    /// Index: the entry's id.
    std::vector<Entry> entries_;
    unsigned revision_ = 1;
    /// The revision hosts last read with `GetLayout`.
    unsigned readRevision_ = 0;
    bool stale_ = false;
    bool updateQueued_ = false;
};

}  // namespace vexo
