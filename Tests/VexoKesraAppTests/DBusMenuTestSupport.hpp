#pragma once

// A host's side of a D-Bus menu ("com.canonical.dbusmenu") in tests: its calls, and a layout
// read back as lines of text that name each property's D-Bus type.

#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include "VexoKesraAppTests/AppTestSupport.hpp"

namespace vexo::test {

/// Calls `method` of the menu at `path` of `service` from `host` with `arguments`, waiting for the
/// answer in the event loop (the menu answers from it).
inline QDBusMessage callMenu(QDBusConnection host, const QString& service, const QString& path, const QString& method,
                             const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, "com.canonical.dbusmenu", method);
    call.setArguments(arguments);
    QDBusPendingCallWatcher pending(host.asyncCall(call, 5000));
    processEventsUntil([&] { return pending.isFinished(); });
    return pending.reply();
}

/// An entry of a layout and the entries under it.
struct DBusMenuNode {
    int id = -1;
    QVariantMap properties;
    std::vector<DBusMenuNode> children;
};

/// A `(ia{sv}av)` layout, from where `in` stands.
inline DBusMenuNode readMenuNode(const QDBusArgument& in) {
    DBusMenuNode node;
    in.beginStructure();
    in >> node.id >> node.properties;
    in.beginArray();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        node.children.push_back(readMenuNode(child.variant().value<QDBusArgument>()));
    }
    in.endArray();
    in.endStructure();
    return node;
}

/// A property's value as its D-Bus type and value: "s:Quit", "b:false", "i:1",
/// "aas:[[Control,q]]".
inline std::string menuValueText(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        const std::string signature = argument.currentSignature().toStdString();
        if (signature != "aas") return signature + ":?";
        std::string text = "aas:[";
        argument.beginArray();
        for (bool first = true; !argument.atEnd(); first = false) {
            QStringList keys;
            argument >> keys;
            text += (first ? "[" : ",[") + keys.join(',').toStdString() + "]";
        }
        argument.endArray();
        return text + "]";
    }
    if (value.metaType() == QMetaType::fromType<QString>()) return "s:" + value.toString().toStdString();
    if (value.metaType() == QMetaType::fromType<bool>()) return value.toBool() ? "b:true" : "b:false";
    if (value.metaType() == QMetaType::fromType<int>()) return "i:" + std::to_string(value.toInt());
    if (value.metaType() == QMetaType::fromType<uint>()) return "u:" + std::to_string(value.toUInt());
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return "as:" + value.toStringList().join(',').toStdString();
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return "o:" + value.value<QDBusObjectPath>().path().toStdString();
    return std::string(value.metaType().name()) + ":?";
}

/// Properties as "name=type:value", by name, joined with "; ".
inline std::string menuPropertiesText(const QVariantMap& properties) {
    std::string text;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        if (!text.empty()) text += "; ";
        text += it.key().toStdString() + "=" + menuValueText(it.value());
    }
    return text;
}

/// The node and those under it, one line each: two spaces per level, the id, the properties.
inline std::vector<std::string> menuLines(const DBusMenuNode& node, int depth = 0) {
    std::vector<std::string> lines{std::string(std::size_t(depth) * 2, ' ') + std::to_string(node.id) + " " +
                                   menuPropertiesText(node.properties)};
    for (const auto& child : node.children) {
        const auto below = menuLines(child, depth + 1);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

/// `GetLayout`'s answer: the revision and the layout.
struct DBusMenuLayout {
    unsigned revision = 0;
    DBusMenuNode root;
};

inline DBusMenuLayout readMenuLayout(const QDBusMessage& reply) {
    DBusMenuLayout layout;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "u(ia{sv}av)") return layout;
    layout.revision = reply.arguments().at(0).toUInt();
    layout.root = readMenuNode(reply.arguments().at(1).value<QDBusArgument>());
    return layout;
}

/// The labels of the entries right under `node` ("--" for a separator).
inline std::vector<std::string> menuLabels(const DBusMenuNode& node) {
    std::vector<std::string> labels;
    for (const auto& child : node.children) {
        labels.push_back(child.properties.value("type").toString() == "separator"
                             ? "--"
                             : child.properties.value("label").toString().toStdString());
    }
    return labels;
}

/// The entry labelled `label` at or under `node`.
inline const DBusMenuNode* findMenuNode(const DBusMenuNode& node, const QString& label) {
    if (node.properties.value("label").toString() == label) return &node;
    for (const auto& child : node.children) {
        if (const DBusMenuNode* found = findMenuNode(child, label)) return found;
    }
    return nullptr;
}

}  // namespace vexo::test
