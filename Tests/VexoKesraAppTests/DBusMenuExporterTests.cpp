// A QMenu served as a D-Bus menu on a session bus of the test's own, read by a real QtDBus client
// as a host reads it: the layout with its exact types, the properties asked for, events and
// "AboutToShow", and which changes of the menu are announced.
#ifdef VEXO_HAS_QTDBUS

#include <unistd.h>

#include <cctype>
#include <limits>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDBusMetaType>
#include <QMenu>

#include <gtest/gtest.h>

#include "Support/PrivateSessionBus.hpp"
#include "Support/SpawnedProgram.hpp"
#include "VexoKesraApp/MenuBar/Tray/DBusMenuExporter.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"
#include "VexoKesraAppTests/DBusMenuTestSupport.hpp"

namespace vexo::hostside {

/// An event of `EventGroup` as a host sends it: `(isvu)`.
struct MenuEvent {
    int id = 0;
    QString name;
    QDBusVariant data;
    uint timestamp = 0;
};

QDBusArgument& operator<<(QDBusArgument& out, const MenuEvent& event) {
    out.beginStructure();
    out << event.id << event.name << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuEvent& event) {
    in.beginStructure();
    in >> event.id >> event.name >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

}  // namespace vexo::hostside

Q_DECLARE_METATYPE(vexo::hostside::MenuEvent)

namespace vexo {
namespace {

using test::menuLines;
using test::readMenuLayout;

/// Keeps the menu's signals as the host hears them.
class MenuSignals final : public QObject {
    Q_OBJECT

public:
    std::vector<QDBusMessage> heard;

public slots:
    void signal(const QDBusMessage& message) { heard.push_back(message); }
};

QVariantList ints(std::initializer_list<int> values) {
    return {QVariant::fromValue(QList<int>(values))};
}

/// An `a(ia{sv})` array, an entry a line: "id name=type:value; …".
std::vector<std::string> entryLines(const QDBusArgument& argument) {
    std::vector<std::string> lines;
    argument.beginArray();
    while (!argument.atEnd()) {
        int id = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> id >> properties;
        argument.endStructure();
        lines.push_back(std::to_string(id) + " " + test::menuPropertiesText(properties));
    }
    argument.endArray();
    return lines;
}

/// An `a(ias)` array, an entry a line: "id -name -name".
std::vector<std::string> removedLines(const QDBusArgument& argument) {
    std::vector<std::string> lines;
    argument.beginArray();
    while (!argument.atEnd()) {
        int id = 0;
        QStringList names;
        argument.beginStructure();
        argument >> id >> names;
        argument.endStructure();
        lines.push_back(std::to_string(id) + " -" + names.join(" -").toStdString());
    }
    argument.endArray();
    return lines;
}

using Lines = std::vector<std::string>;

class DBusMenuExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
        static int count = 0;
        ++count;
        serviceName = QStringLiteral("menu-service-%1").arg(count);
        hostName = QStringLiteral("menu-host-%1").arg(count);
        const QDBusConnection service =
            QDBusConnection::connectToBus(QString::fromStdString(bus.address()), serviceName);
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), hostName);
        serviceAddress = service.baseService();
        exporter = std::make_unique<DBusMenuExporter>(serviceName, "/MenuBar");

        // The fixture: every kind of entry, each property a host reads.
        menu.addAction("Show &HUD");
        lock = menu.addAction("Lock_Position");
        lock->setCheckable(true);
        lock->setChecked(true);
        menu.addSeparator();
        QMenu* layouts = menu.addMenu("Layout");
        compact = layouts->addAction("Compact");
        compact->setCheckable(true);
        pill = layouts->addAction("Pill");
        pill->setCheckable(true);
        pill->setChecked(true);
        pill->setActionGroup(new QActionGroup(layouts));
        QAction* disabled = menu.addAction("Disabled");
        disabled->setEnabled(false);
        QAction* hidden = menu.addAction("Hidden");
        hidden->setVisible(false);
        quit = menu.addAction("Quit");
        quit->setShortcut(QKeySequence("Ctrl+Q"));
        exporter->setMenu(&menu);
    }

    void TearDown() override {
        exporter.reset();
        QDBusConnection::disconnectFromBus(serviceName);
        QDBusConnection::disconnectFromBus(hostName);
    }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {}) {
        return test::callMenu(QDBusConnection(hostName), serviceAddress, "/MenuBar", method, arguments);
    }
    test::DBusMenuLayout layout(int parent = 0, int depth = -1, const QStringList& names = {}) {
        return readMenuLayout(call("GetLayout", {parent, depth, names}));
    }
    /// Hears the menu's signals from now on.
    void listen() {
        for (const char* name : {"LayoutUpdated", "ItemsPropertiesUpdated"}) {
            QDBusConnection(hostName).connect(serviceAddress, "/MenuBar", "com.canonical.dbusmenu", name, &announced,
                                              SLOT(signal(QDBusMessage)));
        }
    }
    /// Waits for the `count`th signal.
    bool heard(std::size_t count) {
        return test::processEventsUntil([&] { return announced.heard.size() >= count; });
    }

    test::PrivateSessionBus bus;
    QString serviceName, hostName, serviceAddress;
    QMenu menu;
    QAction* lock = nullptr;
    QAction* compact = nullptr;
    QAction* pill = nullptr;
    QAction* quit = nullptr;
    std::unique_ptr<DBusMenuExporter> exporter;
    MenuSignals announced;
};

const std::vector<std::string> kFixtureLines{
    "0 children-display=s:submenu",
    "  1 label=s:Show _HUD",
    "  2 label=s:Lock__Position; toggle-state=i:1; toggle-type=s:checkmark",
    "  3 type=s:separator",
    "  4 children-display=s:submenu; label=s:Layout",
    "    5 label=s:Compact; toggle-state=i:0; toggle-type=s:checkmark",
    "    6 label=s:Pill; toggle-state=i:1; toggle-type=s:radio",
    "  7 enabled=b:false; label=s:Disabled",
    "  8 label=s:Hidden; visible=b:false",
    "  9 label=s:Quit; shortcut=aas:[[Control,q]]",
};

TEST_F(DBusMenuExporterTest, TheLayoutCarriesEveryEntryWithItsPropertiesInTheProtocolsTypes) {
    const QDBusMessage reply = call("GetLayout", {0, -1, QStringList{}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), "u(ia{sv}av)");
    const auto whole = readMenuLayout(reply);
    EXPECT_EQ(whole.revision, exporter->revision());
    EXPECT_EQ(menuLines(whole.root), kFixtureLines);

    // A part: the submenu alone, with its entries, cut to the names asked for.
    EXPECT_EQ(menuLines(layout(4, 0).root), (std::vector<std::string>{"4 children-display=s:submenu; label=s:Layout"}));
    EXPECT_EQ(menuLines(layout(4, 1, {"label", "toggle-state"}).root),
              (std::vector<std::string>{"4 label=s:Layout", "  5 label=s:Compact; toggle-state=i:0",
                                        "  6 label=s:Pill; toggle-state=i:1"}));
    EXPECT_EQ(menuLines(layout(0, 1, {"type"}).root),
              (std::vector<std::string>{"0 ", "  1 ", "  2 ", "  3 type=s:separator", "  4 ", "  7 ", "  8 ", "  9 "}));
    EXPECT_EQ(call("GetLayout", {42, -1, QStringList{}}).type(), QDBusMessage::ErrorMessage);
    // Any negative depth is the whole menu, the lowest a caller can send too.
    EXPECT_EQ(menuLines(layout(0, std::numeric_limits<int>::min()).root), kFixtureLines);

    // The menu's own properties.
    QDBusMessage getAll =
        QDBusMessage::createMethodCall(serviceAddress, "/MenuBar", "org.freedesktop.DBus.Properties", "GetAll");
    getAll << QString("com.canonical.dbusmenu");
    QDBusPendingCallWatcher pending(QDBusConnection(hostName).asyncCall(getAll, 5000));
    test::processEventsUntil([&] { return pending.isFinished(); });
    const QDBusMessage all = pending.reply();
    ASSERT_EQ(all.signature(), "a{sv}");
    EXPECT_EQ(test::menuPropertiesText(qdbus_cast<QVariantMap>(all.arguments().at(0))),
              "IconThemePath=as:; Status=s:normal; TextDirection=s:ltr; Version=u:3");
}

TEST_F(DBusMenuExporterTest, PropertiesOfSeveralEntriesOrOneAsked) {
    const QDBusMessage group = call(
        "GetGroupProperties", {QVariant::fromValue(QList<int>{2, 42, 9}), QStringList{"toggle-state", "shortcut"}});
    ASSERT_EQ(group.signature(), "a(ia{sv})");
    // An unknown id is left out.
    EXPECT_EQ(entryLines(group.arguments().at(0).value<QDBusArgument>()),
              (Lines{"2 toggle-state=i:1", "9 shortcut=aas:[[Control,q]]"}));
    // No ids: every entry, with all its properties.
    const Lines all = entryLines(call("GetGroupProperties", {QVariant::fromValue(QList<int>{}), QStringList{}})
                                     .arguments()
                                     .at(0)
                                     .value<QDBusArgument>());
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[7], "7 enabled=b:false; label=s:Disabled");

    const QDBusMessage one = call("GetProperty", {6, QString("toggle-type")});
    ASSERT_EQ(one.signature(), "v");
    EXPECT_EQ(one.arguments().at(0).value<QDBusVariant>().variant().toString(), "radio");
    // A property left out at its default, and an unknown entry, are errors.
    EXPECT_EQ(call("GetProperty", {1, QString("enabled")}).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(call("GetProperty", {42, QString("label")}).type(), QDBusMessage::ErrorMessage);
}

TEST_F(DBusMenuExporterTest, AClickTriggersTheActionOnceAnsweredAndAboutToShowFillsTheMenu) {
    int quits = 0;
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    const QVariant noData = QVariant::fromValue(QDBusVariant(QString()));
    ASSERT_EQ(call("Event", {9, QString("clicked"), noData, 0u}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(test::processEventsUntil([&] { return quits == 1; }));
    // Other events do nothing; an unknown entry is an error.
    EXPECT_EQ(call("Event", {9, QString("hovered"), noData, 0u}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call("Event", {42, QString("clicked"), noData, 0u}).type(), QDBusMessage::ErrorMessage);

    // A group: a checkable entry in a submenu flips; the unknown id comes back.
    qDBusRegisterMetaType<hostside::MenuEvent>();
    qDBusRegisterMetaType<QList<hostside::MenuEvent>>();
    const QList<hostside::MenuEvent> events{{5, "clicked", QDBusVariant(0), 0}, {42, "clicked", QDBusVariant(0), 0}};
    const QDBusMessage group = call("EventGroup", {QVariant::fromValue(events)});
    ASSERT_EQ(group.signature(), "ai");
    EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().at(0)), QList<int>{42});
    EXPECT_TRUE(test::processEventsUntil([&] { return compact->isChecked(); }));
    const QList<hostside::MenuEvent> unknown{{42, "clicked", QDBusVariant(0), 0}};
    EXPECT_EQ(call("EventGroup", {QVariant::fromValue(unknown)}).type(), QDBusMessage::ErrorMessage);

    // About to show: the menu's own signal, filling it as it shows. A host that read the layout
    // need not read it again, unless the menu changed.
    int shown = 0;
    QString nextTitle;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        ++shown;
        if (!nextTitle.isEmpty()) menu.addAction(nextTitle);
    });
    layout();
    QDBusMessage answer = call("AboutToShow", {0});
    ASSERT_EQ(answer.signature(), "b");
    EXPECT_FALSE(answer.arguments().at(0).toBool());
    EXPECT_EQ(shown, 1);
    nextTitle = "New";
    EXPECT_TRUE(call("AboutToShow", {0}).arguments().at(0).toBool());
    EXPECT_EQ(menuLines(layout().root).back(), "  10 label=s:New");
    EXPECT_FALSE(call("AboutToShow", {4}).arguments().at(0).toBool());  // a submenu's
    EXPECT_EQ(call("AboutToShow", {42}).type(), QDBusMessage::ErrorMessage);
    answer = call("AboutToShowGroup", ints({0, 42}));
    ASSERT_EQ(answer.signature(), "aiai");
    EXPECT_EQ(qdbus_cast<QList<int>>(answer.arguments().at(0)), QList<int>{0});
    EXPECT_EQ(qdbus_cast<QList<int>>(answer.arguments().at(1)), QList<int>{42});
}

TEST_F(DBusMenuExporterTest, OnlyARealChangeIsAnnouncedAndOnlyANewLayoutBumpsTheRevision) {
    listen();
    // What the menu said before (its first layout) reaches the host before this answer.
    const unsigned revision = layout().revision;
    QCoreApplication::processEvents();
    announced.heard.clear();

    // Filled again alike (as a menu filled when it shows is): nothing to say. Then a new label,
    // which is the first thing heard.
    const auto refill = [&] {
        const QList<QAction*> before = menu.actions();
        for (QAction* action : before) menu.removeAction(action);
        menu.addActions(before);
    };
    refill();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    quit->setText("Quit Now");
    quit->setText("Quit All");  // changes within one turn go out once
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(announced.heard[0].member(), "ItemsPropertiesUpdated");
    EXPECT_EQ(announced.heard[0].signature(), "a(ia{sv})a(ias)");

    // A property back at its default goes in the second list.
    pill->setEnabled(false);
    ASSERT_TRUE(heard(2));
    pill->setEnabled(true);
    ASSERT_TRUE(heard(3));
    // Each as (updated, removed).
    const auto lists = [](const QDBusMessage& message) {
        return std::make_pair(entryLines(message.arguments().at(0).value<QDBusArgument>()),
                              removedLines(message.arguments().at(1).value<QDBusArgument>()));
    };
    EXPECT_EQ(lists(announced.heard[0]), std::make_pair(Lines{"9 label=s:Quit All"}, Lines{}));
    EXPECT_EQ(lists(announced.heard[1]), std::make_pair(Lines{"6 enabled=b:false"}, Lines{}));
    EXPECT_EQ(lists(announced.heard[2]), std::make_pair(Lines{}, Lines{"6 -enabled"}));
    EXPECT_EQ(layout().revision, revision);

    // An entry more, or one of another kind: a new layout.
    menu.addAction("More");
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(announced.heard[3].member(), "LayoutUpdated");
    EXPECT_EQ(announced.heard[3].signature(), "ui");
    EXPECT_EQ(announced.heard[3].arguments().at(0).toUInt(), revision + 1);
    EXPECT_EQ(announced.heard[3].arguments().at(1).toInt(), 0);
    quit->setSeparator(true);
    ASSERT_TRUE(heard(5));
    EXPECT_EQ(announced.heard[4].member(), "LayoutUpdated");
    EXPECT_EQ(layout().revision, revision + 2);
    // And a menu served no more is an empty one.
    exporter->setMenu(nullptr);
    EXPECT_EQ(menuLines(layout().root), (std::vector<std::string>{"0 children-display=s:submenu"}));
}

/// libdbusmenu's own client (the library of the Xfce and MATE panels' trays, waybar's and others)
/// reads the whole menu as the protocol's reference does.
TEST_F(DBusMenuExporterTest, LibdbusmenuReadsTheWholeMenu) {
    const char* dumperPath = "/usr/libexec/dbusmenu-dumper";
    if (::access(dumperPath, X_OK) != 0) GTEST_SKIP() << "libdbusmenu-tools is not installed";
    const testing::TempDir folder;
    const auto output = folder.path() / "dump.txt";
    test::DesktopChild dumper({dumperPath, "--dbus-name=" + serviceAddress.toStdString(), "--dbus-object=/MenuBar"},
                              {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, output);
    ASSERT_TRUE(dumper.started());
    ASSERT_TRUE(test::processEventsUntil([&] { return !dumper.running(); }));
    std::string dump = testing::readFile(output);
    std::erase_if(dump, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    EXPECT_EQ(dump,
              "{\"id\":0,\"children-display\":'submenu',\"submenu\":["
              "{\"id\":1,\"label\":'Show_HUD'},"
              "{\"id\":2,\"label\":'Lock__Position',\"toggle-state\":1,\"toggle-type\":'checkmark'},"
              "{\"id\":3,\"type\":'separator'},"
              "{\"id\":4,\"children-display\":'submenu',\"label\":'Layout',\"submenu\":["
              "{\"id\":5,\"label\":'Compact',\"toggle-state\":0,\"toggle-type\":'checkmark'},"
              "{\"id\":6,\"label\":'Pill',\"toggle-state\":1,\"toggle-type\":'radio'}]},"
              "{\"id\":7,\"enabled\":false,\"label\":'Disabled'},"
              "{\"id\":8,\"label\":'Hidden',\"visible\":false},"
              "{\"id\":9,\"label\":'Quit',\"shortcut\":[['Control','q']]}]}");
}

TEST(DBusMenuExporterText, LabelsAndShortcutsAsTheProtocolWritesThem) {
    const std::vector<std::pair<QString, QString>> labels{
        {"Show &HUD", "Show _HUD"},
        {"Fish && Chips", "Fish & Chips"},
        {"snake_case", "snake__case"},
        {"end&", "end"},
        {"VexoKesra'tan Çık", "VexoKesra'tan Çık"},
    };
    for (const auto& [text, written] : labels) EXPECT_EQ(DBusMenuExporter::label(text), written) << text.toStdString();
    const std::vector<std::pair<QString, QList<QStringList>>> shortcuts{
        {"Ctrl+Q", {{"Control", "q"}}},
        {"Ctrl+Alt+H", {{"Control", "Alt", "h"}}},
        {"Meta+Shift+F5", {{"Shift", "Super", "F5"}}},
        {"Ctrl+K, Del", {{"Control", "k"}, {"Del"}}},
        {"", {}},
    };
    for (const auto& [text, written] : shortcuts) {
        EXPECT_EQ(DBusMenuExporter::shortcut(QKeySequence(text)), written) << text.toStdString();
    }
}

}  // namespace
}  // namespace vexo

#include "DBusMenuExporterTests.moc"

#endif
