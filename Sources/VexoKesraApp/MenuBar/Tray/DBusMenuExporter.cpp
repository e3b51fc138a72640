/*
 * Serves a `QMenu` over D-Bus as "com.canonical.dbusmenu": the exporter flattens the menu tree
 * into a vector of entries indexed by id, and the adaptor answers the protocol's calls by reading
 * that vector. Every read goes through `entry()` or `update()`, which rebuild the vector only when
 * `stale_` was set, either by `setMenu` or by the event filter seeing an action added, removed or
 * changed. `update` compares the fresh vector with the old one: different children or kinds
 * replace it, bump `revision_` and emit "LayoutUpdated", while equal layouts emit only the
 * per-entry property differences. The marshalling operators and the once-per-process type
 * registration let QtDBus carry the protocol's structures, and the constructor registers them
 * before it exports the adaptor.
 */
#include "VexoKesraApp/MenuBar/Tray/DBusMenuExporter.hpp"

#ifdef VEXO_HAS_QTDBUS

#include <set>

#include <QAction>
#include <QActionGroup>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>

namespace vexo {

/// An entry with the entries under it, as `GetLayout` sends it: `(ia{sv}av)`, each child a
/// variant holding the same structure.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

/// An entry's properties: `(ia{sv})`.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};

/// The names of an entry's properties that went back to their defaults: `(ias)`.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList names;
};

/// One event of `EventGroup`: `(isvu)`.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuLayoutItem& item) {
    out.beginStructure();
    out << item.id << item.properties;
    // Children go out as an array of variants, each wrapping a whole `DBusMenuLayoutItem`, so the
    // recursion passes through `QVariant`; that needs the type registered with D-Bus
    // (`registerMenuTypes`) before any layout is sent.
    out.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children) out << QDBusVariant(QVariant::fromValue(child));
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuLayoutItem& item) {
    in.beginStructure();
    in >> item.id >> item.properties;
    item.children.clear();
    in.beginArray();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        DBusMenuLayoutItem inner;
        // Each child variant arrives as a `QDBusArgument`, read recursively with this same
        // operator.
        child.variant().value<QDBusArgument>() >> inner;
        item.children.append(inner);
    }
    in.endArray();
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItem& item) {
    out.beginStructure();
    out << item.id << item.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItem& item) {
    in.beginStructure();
    in >> item.id >> item.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItemKeys& keys) {
    out.beginStructure();
    out << keys.id << keys.names;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItemKeys& keys) {
    in.beginStructure();
    in >> keys.id >> keys.names;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuEvent& event) {
    out.beginStructure();
    // The order of the fields is the wire order `(isvu)`: id, event name, data, timestamp.
    out << event.id << event.eventId << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuEvent& event) {
    in.beginStructure();
    in >> event.id >> event.eventId >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

}  // namespace vexo

Q_DECLARE_METATYPE(vexo::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(vexo::DBusMenuItem)
Q_DECLARE_METATYPE(vexo::DBusMenuItemKeys)
Q_DECLARE_METATYPE(vexo::DBusMenuEvent)

namespace vexo {

namespace {

/// The protocol's types, known to D-Bus once per process.
void registerMenuTypes() {
    // A function-local static, so the lambda runs once per process, when the first exporter is
    // built; later exporters only read the flag.
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItem>();
        qDBusRegisterMetaType<QList<DBusMenuItem>>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<QList<DBusMenuItemKeys>>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<QList<DBusMenuEvent>>();
        // The "aas" type that the "shortcut" property carries.
        qDBusRegisterMetaType<QList<QStringList>>();
        return true;
    }();
    (void)registered;
}

/// `properties` cut to `names`; all of them for no names.
QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    // No names means every property; otherwise names absent from the map are skipped silently,
    // e.g. ["label", "icon"] on {label, enabled} gives {label}.
    if (names.isEmpty()) return properties;
    QVariantMap kept;
    for (const QString& name : names) {
        const auto found = properties.constFind(name);
        if (found != properties.constEnd()) kept.insert(name, *found);
    }
    return kept;
}

QString noEntry(int id) {
    return QStringLiteral("No menu entry has the id %1").arg(id);
}

}  // namespace

/// The object's interface on the bus. (QtDBus finds the types of the slots' and signals' parameters
/// by the names written here: they are written in full.)
class DBusMenuAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuAdaptor(DBusMenuExporter& exporter) : QDBusAbstractAdaptor(&exporter), exporter_(exporter) {
        // `update()` emits the signals directly on the adaptor, so relaying signals from the
        // exporter is off.
        setAutoRelaySignals(false);
    }

    uint version() const { return 3; }
    QString textDirection() const {
        return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    // `layout` is an output argument: QtDBus answers with the revision first and then the layout.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, const QDBusMessage& message,
                   vexo::DBusMenuLayoutItem& layout) {
        // `entry()` runs `update()` first, so the check and `layoutOf` below both see the menu as
        // read now.
        if (!exporter_.entry(parentId)) {
            refuse(message, noEntry(parentId));
            return 0;
        }
        layout = layoutOf(parentId, recursionDepth, propertyNames);
        // Records the revision hosts have read, so `aboutToShow` can tell whether the layout moved
        // since; e.g. read at 4, a menu filled on show bumps it to 5, and `AboutToShow` then
        // answers true.
        exporter_.readRevision_ = exporter_.revision_;
        return exporter_.revision_;
    }

    QList<vexo::DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
        // Reads the menu afresh before `add` indexes `entries_` directly; `add` only gets ids that
        // are known to be in range.
        exporter_.update();
        QList<DBusMenuItem> found;
        const auto add = [&](int id) {
            found.append({id, only(exporter_.entries_[std::size_t(id)].properties, propertyNames)});
        };
        // No ids: every entry.
        if (ids.isEmpty()) {
            for (std::size_t id = 0; id < exporter_.entries_.size(); ++id) add(int(id));
        }
        // Unknown ids are left out of the answer instead of failing the call.
        for (const int id : ids) {
            if (exporter_.entry(id)) add(id);
        }
        return found;
    }

    QDBusVariant GetProperty(int id, const QString& name, const QDBusMessage& message) {
        const DBusMenuExporter::Entry* entry = exporter_.entry(id);
        if (!entry) {
            refuse(message, noEntry(id));
            return {};
        }
        const auto found = entry->properties.constFind(name);
        if (found == entry->properties.constEnd()) {
            refuse(message, QStringLiteral("The entry %1 has no property %2").arg(id).arg(name));
            return {};
        }
        return QDBusVariant(*found);
    }

    void Event(int id, const QString& eventId, [[maybe_unused]] const QDBusVariant& data,
               [[maybe_unused]] uint timestamp, const QDBusMessage& message) {
        // Only the id and the event name count; the data and timestamp play no part.
        if (!handle(id, eventId)) refuse(message, noEntry(id));
    }

    QList<int> EventGroup(const QList<vexo::DBusMenuEvent>& events, const QDBusMessage& message) {
        QList<int> idErrors;
        for (const DBusMenuEvent& event : events) {
            if (!handle(event.id, event.eventId)) idErrors.append(event.id);
        }
        // The call fails only when every event named an unknown id; partial failures come back in
        // the list, and an empty list of events gets an empty answer.
        if (!events.isEmpty() && idErrors.size() == events.size()) {
            refuse(message, QStringLiteral("No event names a menu entry"));
        }
        return idErrors;
    }

    bool AboutToShow(int id, const QDBusMessage& message) {
        QList<int> idErrors;
        const QList<int> needed = aboutToShow({id}, idErrors);
        if (!idErrors.isEmpty()) refuse(message, noEntry(id));
        // True tells the host to read the layout again.
        return !needed.isEmpty();
    }

    // `idErrors` is a second output argument holding the unknown ids; unlike `AboutToShow`, this
    // call never fails.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) { return aboutToShow(ids, idErrors); }

signals:
    void ItemsPropertiesUpdated(const QList<vexo::DBusMenuItem>& updatedProps,
                                const QList<vexo::DBusMenuItemKeys>& removedProps);
    void LayoutUpdated(uint revision, int parent);

private:
    /// Answers the call `message` with an error instead of its result.
    void refuse(const QDBusMessage& message, const QString& why) const {
        // With a delayed reply QtDBus sends no normal answer for this call, so the error below is
        // its only answer and the slot's return value is dropped.
        message.setDelayedReply(true);
        QDBusConnection(exporter_.connectionName_).send(message.createErrorReply(QDBusError::InvalidArgs, why));
    }

    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList& names) const {
        const DBusMenuExporter::Entry& entry = exporter_.entries_[std::size_t(id)];
        DBusMenuLayoutItem item{id, only(entry.properties, names), {}};
        // A negative depth has no end (and stays negative, whatever the caller sent: INT_MIN less
        // one would overflow).
        if (depth != 0) {
            // Depth 1 gives the entry and its direct children, each read with depth 0 and so
            // without children of their own; -1 passes -1 down to every level.
            const int below = depth < 0 ? -1 : depth - 1;
            for (const int child : entry.children) item.children.append(layoutOf(child, below, names));
        }
        return item;
    }

    /// An event for the entry `id`; false when there is no such entry.
    bool handle(int id, const QString& eventId) {
        const DBusMenuExporter::Entry* entry = exporter_.entry(id);
        if (!entry) return false;
        // A click on a submenu's entry opens it, in the host.
        if (eventId == QLatin1String("clicked") && entry->action && !entry->submenu) {
            // After the call is answered: what the action does may end this menu.
            QPointer<QAction> action = entry->action;
            // Queued with the action as context, so Qt drops the call if the action is destroyed
            // first; the lambda checks the action's state again because it may have changed after
            // the click was answered.
            QMetaObject::invokeMethod(
                action.data(),
                [action] {
                    if (action && action->isEnabled() && action->isVisible() && !action->isSeparator()) {
                        action->trigger();
                    }
                },
                Qt::QueuedConnection);
        }
        // Any known entry counts, whatever the event name, so an unknown event name is not an
        // error.
        return true;
    }

    /// The menus of `ids` are about to show: they are filled, and read again. The ids a host
    /// must read again (all of those asked for when the layout moved past what hosts read).
    QList<int> aboutToShow(const QList<int>& ids, QList<int>& idErrors) {
        // `QPointer`, because filling one menu may run code that deletes another in this list.
        std::vector<QPointer<QMenu>> menus;
        QList<int> known;
        for (const int id : ids) {
            const DBusMenuExporter::Entry* entry = exporter_.entry(id);
            if (!entry) {
                idErrors.append(id);
                continue;
            }
            known.append(id);
            if (entry->submenu) menus.push_back(entry->submenu);
        }
        std::set<QMenu*> shown;
        for (const QPointer<QMenu>& menu : menus) {
            // The set keeps a menu named twice among the ids from being filled twice.
            if (menu && shown.insert(menu.data()).second) emit menu->aboutToShow();
        }
        // The handlers may have changed the actions: reading them now, not at the queued update,
        // lets the comparison below see the change.
        exporter_.update();
        return exporter_.readRevision_ == exporter_.revision_ ? QList<int>{} : known;
    }

    DBusMenuExporter& exporter_;
};

DBusMenuExporter::DBusMenuExporter(QString connectionName, QString path)
    : connectionName_(std::move(connectionName)), path_(std::move(path)) {
    registerMenuTypes();
    // Its parent is the exporter, so it is deleted with the exporter.
    adaptor_ = new DBusMenuAdaptor(*this);
    // Entry 0 stands for the menu itself; `update` carries its properties over, so it keeps
    // "children-display".
    entries_.resize(1);
    entries_[0].properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    // `ExportAdaptors` puts only the adaptor's interface on the bus, not the exporter's own
    // members.
    QDBusConnection(connectionName_).registerObject(path_, this, QDBusConnection::ExportAdaptors);
}

DBusMenuExporter::~DBusMenuExporter() {
    QDBusConnection(connectionName_).unregisterObject(path_);
}

void DBusMenuExporter::setMenu(QMenu* menu) {
    menu_ = menu;
    // Forces a rebuild even for the same menu; with no menu, only entry 0 is left, which counts as
    // a layout change if there were entries.
    stale_ = true;
    update();
}

QString DBusMenuExporter::label(const QString& text) {
    QString written;
    written.reserve(text.size());
    // E.g. "&Save && _quit" becomes "_Save & __quit".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            // A lone "&" at the end marks nothing.
            if (i + 1 == text.size()) break;
            if (text[i + 1] == u'&') {
                written += u'&';
                ++i;
            } else {
                written += u'_';
            }
        } else if (c == u'_') {
            written += QStringLiteral("__");
        } else {
            written += c;
        }
    }
    return written;
}

QList<QStringList> DBusMenuExporter::shortcut(const QKeySequence& sequence) {
    QList<QStringList> combinations;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        QStringList keys;
        if (modifiers.testFlag(Qt::ControlModifier)) keys << QStringLiteral("Control");
        if (modifiers.testFlag(Qt::AltModifier)) keys << QStringLiteral("Alt");
        if (modifiers.testFlag(Qt::ShiftModifier)) keys << QStringLiteral("Shift");
        if (modifiers.testFlag(Qt::MetaModifier)) keys << QStringLiteral("Super");
        // Only the key, without modifiers, is named; a single letter is lowered and other names
        // are kept as Qt writes them, so Ctrl+Q gives ["Control", "q"] and F5 gives ["F5"].
        QString key = QKeySequence(QKeyCombination(combination.key())).toString(QKeySequence::PortableText);
        if (key.size() == 1 && key[0].isLetter()) key = key.toLower();
        keys << key;
        combinations << keys;
    }
    return combinations;
}

QVariantMap DBusMenuExporter::properties(const QAction& action) {
    QVariantMap properties;
    // Properties are inserted only when they differ from the protocol's defaults, so an action
    // going back to a default loses the property, which `update` reports as removed.
    if (!action.isVisible()) properties.insert(QStringLiteral("visible"), false);
    if (action.isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        // A separator carries only its type and, when hidden, "visible"; it has no label, toggle
        // or shortcut.
        return properties;
    }
    properties.insert(QStringLiteral("label"), label(action.text()));
    // (A hidden action counts as disabled too.)
    if (action.isVisible() && !action.isEnabled()) properties.insert(QStringLiteral("enabled"), false);
    if (QMenu::menuInAction(&action)) properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    if (action.isCheckable()) {
        // An exclusive group gives "radio"; a non-exclusive group or no group gives "checkmark".
        const bool radio = action.actionGroup() && action.actionGroup()->isExclusive();
        properties.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
    }
    if (!action.shortcut().isEmpty()) {
        properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcut(action.shortcut())));
    }
    return properties;
}

void DBusMenuExporter::read(QMenu& menu, int parent, std::vector<Entry>& entries) {
    // This filter is what calls `changed()` when this menu's actions change.
    menu.installEventFilter(this);
    for (QAction* action : menu.actions()) {
        // Ids are given depth-first, in preorder: a submenu's entries come right after its own
        // entry. E.g. [A, B(C), D] gives A=1, B=2, C=3, D=4.
        const int id = int(entries.size());
        QMenu* submenu = QMenu::menuInAction(action);
        // `entries` may reallocate during the recursion, so the parent is reached by its index,
        // not by a reference.
        entries.push_back({properties(*action), {}, action, submenu});
        entries[std::size_t(parent)].children.push_back(id);
        if (submenu) read(*submenu, id, entries);
    }
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            // The event only marks the menu stale and schedules a read; the filter never consumes
            // it.
            changed();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::changed() {
    stale_ = true;
    // Any number of changes in one turn of the event loop collapse into one queued update.
    if (updateQueued_) return;
    updateQueued_ = true;
    // `this` is the context, so the queued call is dropped if the exporter is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateQueued_ = false;
            update();
        },
        Qt::QueuedConnection);
}

const DBusMenuExporter::Entry* DBusMenuExporter::entry(int id) {
    update();
    if (id < 0 || std::size_t(id) >= entries_.size()) return nullptr;
    return &entries_[std::size_t(id)];
}

void DBusMenuExporter::update() {
    // While nothing changed, nothing is read or emitted.
    if (!stale_) return;
    stale_ = false;
    std::vector<Entry> entries(1);
    entries[0].properties = entries_[0].properties;
    entries[0].submenu = menu_;
    if (menu_) read(*menu_, 0, entries);

    // The same entries of the same kinds in the same places: only properties changed.
    const auto kind = [](const Entry& entry) {
        // The kind is whether an entry is a separator and whether it opens a submenu; a missing
        // property gives an invalid `QVariant`, equal to any other missing one.
        return std::make_pair(entry.properties.value(QStringLiteral("type")),
                              entry.properties.value(QStringLiteral("children-display")));
    };
    // E.g. an action's text changes: same size, children and kinds, so only "label" is sent as
    // updated; an action turning into a separator changes its kind and so the layout.
    bool sameLayout = entries.size() == entries_.size();
    for (std::size_t id = 0; sameLayout && id < entries.size(); ++id) {
        sameLayout = entries[id].children == entries_[id].children && kind(entries[id]) == kind(entries_[id]);
    }
    if (!sameLayout) {
        entries_ = std::move(entries);
        ++revision_;
        // Parent 0: hosts read the whole menu again, so no property signal follows.
        emit adaptor_->LayoutUpdated(revision_, 0);
        return;
    }
    QList<DBusMenuItem> updated;
    QList<DBusMenuItemKeys> removed;
    for (std::size_t id = 0; id < entries.size(); ++id) {
        const QVariantMap& before = entries_[id].properties;
        const QVariantMap& now = entries[id].properties;
        if (before == now) continue;
        QVariantMap changedValues;
        for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
            const auto old = before.constFind(it.key());
            // Only new or changed values are sent; e.g. {label "A", enabled false} becoming {label
            // "B"} sends label "B" as updated and "enabled" as removed.
            if (old == before.constEnd() || *old != *it) changedValues.insert(it.key(), *it);
        }
        QStringList gone;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (!now.contains(it.key())) gone << it.key();
        }
        if (!changedValues.isEmpty()) updated.append({int(id), changedValues});
        if (!gone.isEmpty()) removed.append({int(id), gone});
    }
    entries_ = std::move(entries);
    // Equal menus emit nothing.
    if (!updated.isEmpty() || !removed.isEmpty()) emit adaptor_->ItemsPropertiesUpdated(updated, removed);
}

}  // namespace vexo

#include "DBusMenuExporter.moc"

#endif
