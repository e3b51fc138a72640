// The tray items as StatusNotifierItems on a session bus of the test's own, seen by a scripted
// watcher: registration by unique name in the order of the first pictures, again after the
// watcher restarts; each item's id, title, pictures and tooltip, the properties left out, and
// the signals of real changes only; the host's calls with their points, through the tray host to
// the controller's popover and quick menu; a start that waits for no answer; a host that appears
// after items were made for an embedding tray, and one whose watcher stays away past the grace
// time; items the watcher drops or refuses; what a watcher that is no longer the one answers.
#ifdef VEXO_HAS_QTDBUS

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include "Support/PrivateSessionBus.hpp"
#include "VexoKesraApp/MenuBar/Tray/FakeTrayPanelColorsSource.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarPopoverWindow.hpp"
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraApp/MenuBar/Tray/QtTrayHost.hpp"
#include "VexoKesraApp/MenuBar/Tray/StatusNotifierItem.hpp"
#include "VexoKesraApp/MenuBar/Tray/StatusNotifierTray.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"
#include "VexoKesraAppTests/DBusMenuTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Activation = TrayItem::Activation;

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

/// Deadlines longer than any test: the bus and the watchers here answer whenever the machine gets
/// to it, and a wait the product should not make (a question that held the start, a registration
/// held up by one a watcher has yet to answer) would not end before the test does.
constexpr StatusNotifierTrayDeadlines kPatient{
    .question = std::chrono::minutes(10), .registration = std::chrono::minutes(10), .store = std::chrono::minutes(10)};

/// A scripted `org.kde.StatusNotifierWatcher` on a connection of its own: it keeps the names
/// registered with it, in order, and says a host is registered (or not).
class ScriptedWatcher final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)

public:
    ScriptedWatcher(const std::string& address, bool hostRegistered)
        : name_(QStringLiteral("scripted-watcher-%1").arg(++count_)), hostRegistered_(hostRegistered) {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), name_);
        bus.registerObject("/StatusNotifierWatcher", this,
                           QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                               QDBusConnection::ExportAllProperties);
        started_ = bus.registerService("org.kde.StatusNotifierWatcher");
    }
    ~ScriptedWatcher() override { QDBusConnection::disconnectFromBus(name_); }

    bool started() const { return started_; }
    bool isHostRegistered() const { return hostRegistered_; }
    QDBusConnection bus() const { return QDBusConnection(name_); }

    /// A host registers: the watcher says so.
    void registerHost() {
        hostRegistered_ = true;
        emit StatusNotifierHostRegistered();
    }

    /// The watcher drops the item it knows as `id`, as GNOME's does with an item it cannot show.
    void drop(const QString& id) { emit StatusNotifierItemUnregistered(id); }

    /// The watcher lets its name go, as that of a panel another replaces; its connection stays,
    /// and may still answer.
    void release() { bus().unregisterService("org.kde.StatusNotifierWatcher"); }

    /// Answers the registrations it holds with an error of its own.
    void refuseHeld() {
        for (const QDBusMessage& call : held_) bus().send(call.createErrorReply(QDBusError::Failed, "Not now"));
        held_.clear();
    }

    /// The names registered with it, in order.
    QStringList registered;
    /// Registrations are held unanswered (as by a busy watcher) until `refuseHeld`.
    bool holdsRegistrations = false;
    /// Registrations are refused with an error of its own.
    bool refusesRegistrations = false;

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service) {
        registered.append(service);
        if (refusesRegistrations) {
            sendErrorReply(QDBusError::Failed, "Cannot show it");
        } else if (holdsRegistrations) {
            setDelayedReply(true);
            held_.append(message());
        }
    }

signals:
    Q_SCRIPTABLE void StatusNotifierHostRegistered();
    Q_SCRIPTABLE void StatusNotifierItemUnregistered(const QString& id);

private:
    static inline int count_ = 0;
    QString name_;
    bool hostRegistered_;
    bool started_ = false;
    QList<QDBusMessage> held_;
};

/// Xfce's settings service as far as the panel's tray uses it: the ids stored in the tray's
/// "known-items", given to whoever asks for the panel's settings.
class ScriptedXfconf final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")

public:
    explicit ScriptedXfconf(const std::string& address) {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), kName);
        bus.registerObject("/org/xfce/Xfconf", this, QDBusConnection::ExportScriptableSlots);
        started_ = bus.registerService("org.xfce.Xfconf");
    }
    ~ScriptedXfconf() override { QDBusConnection::disconnectFromBus(kName); }

    bool started() const { return started_; }

    QStringList stored;
    /// Called as the panel's settings are asked for.
    std::function<void()> onAsked;

public slots:
    Q_SCRIPTABLE QVariantMap GetAllProperties(const QString& channel, const QString&) {
        if (onAsked) onAsked();
        if (channel != "xfce4-panel") return {};
        return {{"/plugins/plugin-1/known-items", stored}};
    }

private:
    static constexpr const char* kName = "scripted-xfconf";
    bool started_ = false;
};

/// Counts a D-Bus signal.
class SignalCounter final : public QObject {
    Q_OBJECT

public:
    int count = 0;

public slots:
    void heard() { ++count; }
};

/// What a call on `bus` answered, waiting for it in the event loop (the item answers from it).
QDBusMessage ask(QDBusConnection bus, const QDBusMessage& call) {
    QDBusPendingCallWatcher pending(bus.asyncCall(call, 5000));
    test::processEventsUntil([&] { return pending.isFinished(); });
    return pending.reply();
}

QVariant property(QDBusConnection bus, const QString& service, const char* name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
    get << QString(kItemInterface) << QString(name);
    const QDBusMessage reply = ask(bus, get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

void call(QDBusConnection bus, const QString& service, const char* method, int x, int y) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, "/StatusNotifierItem", kItemInterface, method);
    message << x << y;
    EXPECT_EQ(ask(bus, message).type(), QDBusMessage::ReplyMessage) << method;
}

struct Picture {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

/// An `a(iiay)` array as the host reads it, from where `argument` stands.
std::vector<Picture> readPictures(const QDBusArgument& argument) {
    std::vector<Picture> list;
    argument.beginArray();
    while (!argument.atEnd()) {
        Picture picture;
        argument.beginStructure();
        argument >> picture.width >> picture.height >> picture.argb;
        argument.endStructure();
        list.push_back(picture);
    }
    argument.endArray();
    return list;
}

/// An `a(iiay)` value as the host reads it.
std::vector<Picture> pictures(const QVariant& value) { return readPictures(value.value<QDBusArgument>()); }

/// The title of a `(sa(iiay)ss)` tooltip.
QString toolTipTitle(const QVariant& value) {
    const auto argument = value.value<QDBusArgument>();
    QString iconName, title, description;
    argument.beginStructure();
    argument >> iconName;
    readPictures(argument);
    argument >> title >> description;
    argument.endStructure();
    return title;
}

QImage filled(int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

StatusNotifierItem& sni(const std::unique_ptr<TrayItem>& item) { return dynamic_cast<StatusNotifierItem&>(*item); }

/// The tray once its first answers are in.
bool settled(const StatusNotifierTray& tray) {
    return test::processEventsUntil([&] { return tray.isSettled(); });
}

class StatusNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
    }

    std::unique_ptr<ScriptedWatcher> startWatcher(bool hostRegistered = true) {
        auto watcher = std::make_unique<ScriptedWatcher>(bus.address(), hostRegistered);
        EXPECT_TRUE(watcher->started());
        return watcher;
    }

    test::PrivateSessionBus bus;
};

TEST_F(StatusNotifierTest, ItemsRegisterByUniqueNameInTheOrderOfTheirFirstPicturesWithTheirIdTitleAndPictures) {
    auto watcher = startWatcher();
    StatusNotifierTray tray(bus.address(), {}, kPatient);
    ASSERT_TRUE(settled(tray));
    EXPECT_TRUE(tray.isHostPresent());
    // The watcher runs in this process: its name is the program's.
    std::string self;
    std::getline(std::ifstream("/proc/self/comm"), self);
    EXPECT_EQ(tray.watcherProgram(), self);
    auto brand = tray.addItem({"VexoKesra.Tray.Brand", "VexoKesra-00-brand", "VexoKesra"});
    auto cpu = tray.addItem({"VexoKesra.Tray.cpu", "VexoKesra-01-cpu", "VexoKesra — CPU"});
    auto unplaced = tray.addItem({"VexoKesra.Tray.gpu", "VexoKesra-02-gpu", "VexoKesra — GPU"});
    // Made in one order, pictured in another: the pictures give the order.
    cpu->setToolTip("CPU • VexoKesra [Score 91]");
    brand->setSquarePicture([](int side) { return filled(side, QColor(10, 20, 30)); }, {16, 22}, false);
    cpu->setSquarePicture([](int side) { return filled(side, QColor(200, 100, 50, 128)); }, {16, 22, 48}, false);
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() >= 2; }));
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    // Each by its connection's unique name.
    EXPECT_EQ(watcher->registered, (QStringList{sni(brand).busName(), sni(cpu).busName()}));
    EXPECT_TRUE(sni(cpu).busName().startsWith(QLatin1Char(':')));
    EXPECT_NE(sni(brand).busName(), sni(cpu).busName());
    const QDBusConnection host = watcher->bus();
    EXPECT_FALSE(sni(unplaced).isPlaced());

    const QString service = sni(cpu).busName();
    EXPECT_EQ(property(host, service, "Id").toString(), "VexoKesra-01-cpu");
    EXPECT_EQ(property(host, service, "Title").toString(), "VexoKesra — CPU");
    EXPECT_EQ(property(host, service, "IconAccessibleDesc").toString(), "VexoKesra — CPU");
    EXPECT_EQ(property(host, service, "Status").toString(), "Active");
    EXPECT_EQ(property(host, service, "Category").toString(), "Hardware");
    EXPECT_EQ(property(host, service, "ItemIsMenu").toBool(), false);
    EXPECT_EQ(toolTipTitle(property(host, service, "ToolTip")), "CPU • VexoKesra [Score 91]");
    // What has no value is not there (a host would look an empty icon name up in its themes).
    QDBusMessage getAll =
        QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "GetAll");
    getAll << QString(kItemInterface);
    const QDBusMessage all = ask(host, getAll);
    ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage);
    const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().constFirst());
    EXPECT_TRUE(properties.contains("IconPixmap"));
    for (const char* absent : {"IconName", "IconThemePath", "OverlayIconName", "OverlayIconPixmap", "AttentionIconName",
                               "AttentionIconPixmap", "AttentionMovieName"}) {
        EXPECT_FALSE(properties.contains(absent)) << absent;
        QDBusMessage get =
            QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
        get << QString(kItemInterface) << QString(absent);
        EXPECT_EQ(ask(host, get).type(), QDBusMessage::ErrorMessage) << absent;
    }
    // Every side offered, ARGB32 in network byte order.
    const auto drawn = pictures(property(host, service, "IconPixmap"));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].width, 16);
    EXPECT_EQ(drawn[2].height, 48);
    ASSERT_EQ(drawn[2].argb.size(), 48 * 48 * 4);
    EXPECT_EQ(drawn[2].argb.left(4), QByteArray("\x80\xc8\x64\x32", 4));
    EXPECT_EQ(property(host, sni(brand).busName(), "Id").toString(), "VexoKesra-00-brand");
    EXPECT_EQ(pictures(property(host, sni(brand).busName(), "IconPixmap"))[1].argb.left(4),
              QByteArray("\xff\x0a\x14\x1e", 4));

    // An item that goes takes its name along.
    const QString gone = sni(brand).busName();
    brand.reset();
    EXPECT_TRUE(test::processEventsUntil([&] {
        return !host.interface()->isServiceRegistered(gone).value();
    }));
}

TEST_F(StatusNotifierTest, OnlyAChangeTheHostWouldShowIsAnnouncedAndByItsOwnItemAndARestartedWatcherHasEveryItemAgain) {
    auto watcher = startWatcher();
    StatusNotifierTray tray(bus.address(), {}, kPatient);
    ASSERT_TRUE(settled(tray));
    std::vector<std::unique_ptr<TrayItem>> items;
    for (const char* metric : {"cpu", "memory", "temperature"}) {
        items.push_back(tray.addItem({std::string("VexoKesra.Tray.") + metric, metric, metric}));
        items.back()->setPicture(filled(22, Qt::white), false);
    }
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 3; }));

    {
        // (The watcher's connection closes once no copy of it is left.) A host that matches
        // signals by the name an item registered with, as swaybar does.
        SignalCounter icons, toolTips, otherIcons;
        QDBusConnection host = watcher->bus();
        const QString service = watcher->registered[1];
        host.connect(service, "/StatusNotifierItem", kItemInterface, "NewIcon", &icons, SLOT(heard()));
        host.connect(service, "/StatusNotifierItem", kItemInterface, "NewToolTip", &toolTips, SLOT(heard()));
        host.connect(watcher->registered[0], "/StatusNotifierItem", kItemInterface, "NewIcon", &otherIcons,
                     SLOT(heard()));
        const auto settle = [] { test::processEventsUntil([] { return false; }, std::chrono::milliseconds(150)); };
        property(host, service, "IconPixmap");  // the host has read the picture
        // The same pixels again, fixed or drawn, and the same tooltip: nothing to announce.
        items[1]->setPicture(filled(22, Qt::white), false);
        items[1]->setSquarePicture([](int side) { return filled(side, Qt::white); }, {22}, false);
        items[1]->setToolTip("RAM • 1");
        ASSERT_TRUE(test::processEventsUntil([&] { return toolTips.count == 1; }));
        settle();
        EXPECT_EQ(icons.count, 0);
        EXPECT_EQ(toolTips.count, 1);
        items[1]->setToolTip("RAM • 1");
        items[1]->setPicture(filled(22, Qt::red), false);
        ASSERT_TRUE(test::processEventsUntil([&] { return icons.count == 1; }));
        settle();
        EXPECT_EQ(toolTips.count, 1);
        EXPECT_EQ(otherIcons.count, 0);
        // A fixed picture stands in the middle of a clear square.
        const auto drawn = pictures(property(host, service, "IconPixmap"));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].argb.left(4), QByteArray("\xff\xff\x00\x00", 4));
        items[1]->setPicture(filled(22, Qt::red).copy(0, 0, 22, 12), false);
        const auto square = pictures(property(host, service, "IconPixmap"));
        ASSERT_EQ(square.size(), 1u);
        EXPECT_EQ(square[0].width, 22);
        EXPECT_EQ(square[0].height, 22);
        EXPECT_EQ(square[0].argb.left(4), QByteArray("\x00\x00\x00\x00", 4));
        EXPECT_EQ(square[0].argb.mid(4 * 22 * 5, 4), QByteArray("\xff\xff\x00\x00", 4));
        EXPECT_TRUE(test::processEventsUntil([&] { return icons.count == 2; }));
    }

    // The panel restarts: its watcher goes, and a new one knows nothing. The second item has gone
    // meanwhile.
    const QStringList before = watcher->registered;
    watcher.reset();
    ASSERT_TRUE(test::processEventsUntil([&] { return !tray.isHostPresent(); }));
    items.erase(items.begin() + 1);
    watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 2; }));
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(watcher->registered, (QStringList{before[0], before[2]}));
    EXPECT_TRUE(tray.isHostPresent());
}

/// The items read in the order of their first pictures in every host: a host that puts each new
/// item first (GNOME Shell's extension, swaybar) gets them last first, one that adds
/// them at the end first to last. A watcher that comes after the items, or takes the place of
/// another, gets them in its own order once its program is known, never in another's.
TEST_F(StatusNotifierTest, EachWatcherGetsTheItemsInItsHostsOrderAlsoWhenItComesLater) {
    std::optional<std::string> program = "swaybar";
    int asked = 0;
    StatusNotifierTray tray(
        bus.address(),
        [&](unsigned) {
            ++asked;
            return program;
        },
        kPatient);
    auto watcher = startWatcher();
    ASSERT_TRUE(settled(tray));
    std::vector<std::unique_ptr<TrayItem>> items;
    QStringList names;
    for (const char* id : {"brand", "cpu", "memory"}) {
        items.push_back(tray.addItem({id, id, id}));
        names.append(sni(items.back()).busName());
    }
    // Pictured together, as a row is: the last registers first.
    for (const auto& item : items) item->setPicture(filled(22, Qt::white), false);
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 3; }));
    EXPECT_EQ(watcher->registered, (QStringList{names[2], names[1], names[0]}));

    struct Case {
        const char* host;
        std::vector<int> order;
    };
    for (const auto& [host, order] : std::vector<Case>{
             {"gnome-shell", {2, 1, 0}}, {"waybar", {0, 1, 2}}, {"swaybar", {2, 1, 0}}, {"lxqt-panel", {0, 1, 2}}}) {
        // The panel goes, and another comes a moment later (as one started after the application).
        watcher.reset();
        ASSERT_TRUE(test::processEventsUntil([&] { return !tray.isHostPresent(); })) << host;
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
        program = host;
        const int askedBefore = asked;
        watcher = startWatcher();
        ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 3; })) << host;
        QStringList expected;
        for (const int index : order) expected.append(names[index]);
        EXPECT_EQ(watcher->registered, expected) << host;
        EXPECT_EQ(asked, askedBefore + 1) << host;
    }
}

TEST_F(StatusNotifierTest, TheHostsCallsReachTheItemWithTheirPoints) {
    auto watcher = startWatcher();
    StatusNotifierTray tray(bus.address(), {}, kPatient);
    ASSERT_TRUE(settled(tray));
    auto item = tray.addItem({"VexoKesra.Tray.cpu", "VexoKesra-01-cpu", "VexoKesra — CPU"});
    std::vector<std::pair<Activation, std::optional<QPoint>>> heard;
    item->onActivated = [&](Activation activation, std::optional<QPoint> at) { heard.emplace_back(activation, at); };
    item->setPicture(filled(22, Qt::white), false);
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 1; }));
    const QString service = watcher->registered[0];
    call(watcher->bus(), service, "Activate", 1876, 15);
    call(watcher->bus(), service, "ContextMenu", 0, 0);  // no point
    call(watcher->bus(), service, "SecondaryActivate", 5, 6);
    ASSERT_TRUE(test::processEventsUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[0], std::make_pair(Activation::trigger, std::optional<QPoint>(QPoint(1876, 15))));
    EXPECT_EQ(heard[1], std::make_pair(Activation::menuRequested, std::optional<QPoint>()));
    EXPECT_EQ(heard[2], std::make_pair(Activation::middleClick, std::optional<QPoint>(QPoint(5, 6))));
}

TEST_F(StatusNotifierTest, AHostIsPresentOnceTheWatcherSaysOneRegistered) {
    StatusNotifierTray tray(bus.address(), {}, kPatient);
    int appeared = 0;
    tray.onHostAppeared = [&] { ++appeared; };
    ASSERT_TRUE(settled(tray));
    EXPECT_FALSE(tray.isHostPresent());  // no watcher
    auto watcher = startWatcher(false);
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(tray.isHostPresent());  // a watcher without a host
    watcher->registerHost();
    ASSERT_TRUE(test::processEventsUntil([&] { return tray.isHostPresent(); }));
    EXPECT_EQ(appeared, 1);
}

/// The application's tray host and controller over the private bus, on a clock the test moves.
class StatusNotifierControllerTest : public StatusNotifierTest {
protected:
    /// The host, and the controller once the host is ready.
    void make() {
        makeHost();
        ASSERT_TRUE(test::processEventsUntil([&] { return host->isReady(); }));
        makeController();
    }
    void makeHost() {
        QtTrayHost::Environment environment;
        environment.panelColors = std::make_unique<FakeTrayPanelColorsSource>();
        environment.readColorScheme = [] { return std::nullopt; };
        environment.statusNotifierBus = bus.address();
        environment.statusNotifierDeadlines = kPatient;
        environment.watcherProcessName = [this](unsigned pid) {
            if (watcherProgram) return watcherProgram;
            std::string name;
            std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
            return std::optional<std::string>(name);
        };
        environment.readTrayProgram = [] { return std::nullopt; };
        environment.hasEmbeddingTray = [this] { return embeddingTray; };
        environment.clock = [this] { return now; };
        environment.watcherCheckInterval = std::chrono::milliseconds(10);
        host = std::make_unique<QtTrayHost>(std::move(environment));
    }
    void makeController() {
        viewModel = &harness.make();
        harness.queue->drain();
        MenuBarTelemetryController::Environment controls;
        controls.host = host.get();
        controls.suite = suite.access(harness.commandBus);
        controls.availableArea = [](QPoint) { return QRect(0, 0, 1600, 1000); };
        controls.makePopoverContent = [](QWidget* window) { return new QWidget(window); };
        controls.logger = harness.logger;
        controls.steadyNow = [this] { return steadyNow; };
        controller = std::make_unique<MenuBarTelemetryController>(*viewModel, std::move(controls));
    }

    /// Whether every separate item (and the brand mark's) is a StatusNotifierItem, or none is.
    std::optional<bool> itemsAreStatusNotifiers() const {
        std::vector<bool> kinds;
        for (const auto& item : controller->separateItems()) {
            kinds.push_back(dynamic_cast<const StatusNotifierItem*>(item.item.get()) != nullptr);
        }
        if (kinds.empty() || std::adjacent_find(kinds.begin(), kinds.end(), std::not_equal_to<>()) != kinds.end()) {
            return std::nullopt;
        }
        return kinds.front();
    }

    /// The log's lines that say the desktop's tray dropped an item.
    int droppedLines() const {
        int lines = 0;
        for (const auto& line : harness.logLines()) lines += line.find("dropped the tray item") != std::string::npos;
        return lines;
    }

    /// The ids of the registered items, in the order they registered.
    std::vector<std::string> registeredIds(ScriptedWatcher& watcher) {
        std::vector<std::string> ids;
        for (const QString& service : watcher.registered) {
            ids.push_back(property(watcher.bus(), service, "Id").toString().toStdString());
        }
        return ids;
    }

    test::ViewModelHarness harness;
    KesraStudioViewModel* viewModel = nullptr;
    test::FakeSuiteAccess suite;
    std::unique_ptr<QtTrayHost> host;
    std::unique_ptr<MenuBarTelemetryController> controller;
    /// The controller's clock: clicks are as far apart as a test steps it.
    SteadyTime steadyNow{std::chrono::hours(1)};
    /// An XEmbed tray runs beside the watcher.
    bool embeddingTray = true;
    /// The tray host's clock: how long a watcher has been away.
    SteadyTime now{std::chrono::hours(1)};
    /// The program behind the watcher; absent: this process.
    std::optional<std::string> watcherProgram;
};

/// The ids of a fresh start's row, each with the row's key.
const std::vector<std::string> kFreshIds = [] {
    const std::string row = MenuBarTelemetryController::rowKey(
        true, {KesraMetricKind::cpu, KesraMetricKind::memory, KesraMetricKind::temperature, KesraMetricKind::gpu});
    std::vector<std::string> ids;
    for (const char* id : {"VexoKesra-00-brand", "VexoKesra-01-cpu", "VexoKesra-02-memory", "VexoKesra-03-temperature",
                           "VexoKesra-04-gpu"}) {
        ids.push_back(std::string(id) + "-" + row);
    }
    return ids;
}();

TEST_F(StatusNotifierControllerTest, ItemsRegisterInMetricOrderAndTheHostsPointPlacesThePopoverAndTheMenu) {
    auto watcher = startWatcher();
    make();
    EXPECT_TRUE(host->isAvailable());
    EXPECT_FALSE(host->wantsNewItemsPicturedLastFirst());
    controller->syncWithConfiguration();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(registeredIds(*watcher), kFreshIds);
    EXPECT_EQ(property(watcher->bus(), watcher->registered[2], "Title").toString(), "VexoKesra — RAM");
    // The sizes hosts use, not more: 16, 22, 24 and 32 pixels.
    std::vector<int> sides;
    for (const auto& picture : pictures(property(watcher->bus(), watcher->registered[1], "IconPixmap"))) {
        EXPECT_EQ(picture.width, picture.height);
        sides.push_back(picture.width);
    }
    EXPECT_EQ(sides, (std::vector<int>{16, 22, 24, 32}));

    // A click on the CPU item of a top bar: the popover under the point, centred on it.
    const QString cpu = watcher->registered[1];
    call(watcher->bus(), cpu, "Activate", 1500, 15);
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->isPopoverShown(); }));
    EXPECT_EQ(controller->popover().pos(), QPoint(1180, 19));
    EXPECT_TRUE(viewModel->isPopoverVisible());
    steadyNow += std::chrono::seconds(1);
    call(watcher->bus(), cpu, "Activate", 1500, 15);
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->isPopoverShown(); }));

    // A bottom bar: above the point.
    call(watcher->bus(), cpu, "Activate", 700, 990);
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->isPopoverShown(); }));
    EXPECT_EQ(controller->popover().pos(), QPoint(490, 396));

    // The host asks for the menu: the popover closes, the quick menu stands under the point
    // (on the test's screen, 800 × 600, which the menu keeps to).
    call(watcher->bus(), cpu, "ContextMenu", 400, 15);
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->quickMenu().isVisible(); }));
    EXPECT_FALSE(controller->isPopoverShown());
    const QSize menu = controller->quickMenu().size();
    EXPECT_EQ(controller->quickMenu().pos(),
              MenuBarPopoverWindow::placement(std::nullopt, QPoint(400, 15), {}, QRect(0, 0, 1600, 1000), menu));
    EXPECT_GE(controller->quickMenu().y(), 19);
    controller->quickMenu().hide();

    // A host that names no point: the corner nearest the pointer.
    call(watcher->bus(), cpu, "Activate", 0, 0);
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->isPopoverShown(); }));
    controller->closePopover();
}

TEST_F(StatusNotifierControllerTest, AHostThatAppearsLaterGetsEveryItemMadeAgainForIt) {
    make();
    controller->syncWithConfiguration();
    EXPECT_EQ(controller->separateItems().size(), 4u);  // made for an embedding tray, shown nowhere here
    auto watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(registeredIds(*watcher), kFreshIds);

    // The panel restarts: the same items again, in the same order.
    const QStringList before = watcher->registered;
    watcher.reset();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(watcher->registered, before);
}

/// GNOME Shell's extension, turned on after the application started (as at a login where the
/// application's autostart beats the shell's), puts each new item first: it gets the row last
/// first, and so again when it restarts (as at each unlock of the screen).
TEST_F(StatusNotifierControllerTest, AHostThatPutsNewItemsFirstAndAppearsLaterGetsTheRowLastFirst) {
    watcherProgram = "gnome-shell";
    make();
    controller->syncWithConfiguration();
    auto watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    const std::vector<std::string> lastFirst(kFreshIds.rbegin(), kFreshIds.rend());
    EXPECT_EQ(registeredIds(*watcher), lastFirst);
    watcher.reset();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(registeredIds(*watcher), lastFirst);
}

/// Each item serves the quick menu at its "Menu" for hosts that draw it (GNOME's tray, KDE Plasma,
/// Xfce): the same rows, each running the same action, and a word to the host when what it shows
/// changes, not with every sample.
TEST_F(StatusNotifierControllerTest, EachItemServesTheQuickMenuAtMenuFollowingTheStateNotTheSamples) {
    auto watcher = startWatcher();
    make();
    controller->syncWithConfiguration();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    QDBusConnection panel = watcher->bus();
    const QString cpu = watcher->registered[1];
    const QVariant path = property(panel, cpu, "Menu");
    ASSERT_EQ(path.metaType(), QMetaType::fromType<QDBusObjectPath>());
    ASSERT_EQ(path.value<QDBusObjectPath>().path(), "/MenuBar");
    const auto menu = [&] {
        return test::readMenuLayout(test::callMenu(panel, cpu, "/MenuBar", "GetLayout", {0, -1, QStringList{}}));
    };

    // The rows of the application's own menu, with their marks and shortcut.
    const auto layout = menu();
    std::vector<std::string> own;
    for (const QAction* action : controller->quickMenu().actions()) {
        own.push_back(action->isSeparator() ? "--" : action->text().toStdString());
    }
    EXPECT_EQ(test::menuLabels(layout.root), own);
    EXPECT_EQ(own.front(), "Hide Floating HUD (Ctrl+Alt+H)");
    const std::vector<std::pair<QString, std::string>> marked{
        {"Quit VexoKesra", "label=s:Quit VexoKesra; shortcut=aas:[[Control,q]]"},
        {"HUD Layout", "children-display=s:submenu; label=s:HUD Layout"},
        {"Compact Card", "label=s:Compact Card; toggle-state=i:1; toggle-type=s:checkmark"},
        {"Lock HUD Position", "label=s:Lock HUD Position; toggle-state=i:0; toggle-type=s:checkmark"},
    };
    for (const auto& [label, properties] : marked) {
        const test::DBusMenuNode* node = test::findMenuNode(layout.root, label);
        ASSERT_NE(node, nullptr) << label.toStdString();
        EXPECT_EQ(test::menuPropertiesText(node->properties), properties);
    }

    // Samples say nothing to the host; a change of what it shows, made elsewhere, once.
    SignalCounter layouts, properties;
    panel.connect(cpu, "/MenuBar", "com.canonical.dbusmenu", "LayoutUpdated", &layouts, SLOT(heard()));
    panel.connect(cpu, "/MenuBar", "com.canonical.dbusmenu", "ItemsPropertiesUpdated", &properties, SLOT(heard()));
    menu();  // (the host hears the menu from now on)
    harness.queue->advance(std::chrono::seconds(10));
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    viewModel->toggleHUDVisible();
    ASSERT_TRUE(test::processEventsUntil([&] { return properties.count == 1; }));
    EXPECT_EQ(layouts.count, 0);
    EXPECT_EQ(test::menuLabels(menu().root).front(), "Show Floating HUD (Ctrl+Alt+H)");

    // A click in the host's menu runs the row's action.
    const test::DBusMenuNode* pause = test::findMenuNode(layout.root, "Pause Live Sampling");
    ASSERT_NE(pause, nullptr);
    const QDBusMessage clicked = test::callMenu(
        panel, cpu, "/MenuBar", "Event", {pause->id, QString("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    EXPECT_EQ(clicked.type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::processEventsUntil([&] { return viewModel->isPaused(); }));

    // The host opens its menu: the popover closes, as for the application's own menu.
    call(panel, cpu, "Activate", 1500, 15);
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->isPopoverShown(); }));
    test::callMenu(panel, cpu, "/MenuBar", "AboutToShow", {0});
    EXPECT_FALSE(controller->isPopoverShown());
    // What the menu said before reaches the host before this answer: two changes, no more.
    menu();
    QCoreApplication::processEvents();
    EXPECT_EQ(properties.count, 2);
    EXPECT_EQ(layouts.count, 0);
}

TEST_F(StatusNotifierControllerTest, TheStartWaitsForNoAnswerAndMakesTheFirstItemsForTheHostThatRuns) {
    // This watcher answers from this thread's event loop: a question that waited for it would
    // hold the start until its deadline, which is longer than the test.
    auto watcher = startWatcher();
    const auto started = std::chrono::steady_clock::now();
    makeHost();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_FALSE(host->isReady());
    makeController();
    controller->syncWithConfiguration();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(itemsAreStatusNotifiers(), true);
    EXPECT_EQ(registeredIds(*watcher), kFreshIds);
}

/// A watcher that goes and comes back within the grace time (a panel restarting) keeps the items;
/// one away for longer hands them to the XEmbed tray, if one is there, and takes them back when
/// it returns.
TEST_F(StatusNotifierControllerTest, AWatcherAwayPastTheGraceTimeHandsTheItemsToAnEmbeddingTrayAndBack) {
    auto watcher = startWatcher();
    make();
    controller->syncWithConfiguration();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    const QStringList first = watcher->registered;
    const auto wait = [] { test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100)); };

    watcher.reset();
    ASSERT_TRUE(test::processEventsUntil([&] { return host->isWatcherAway(); }));
    now += QtTrayHost::kWatcherGrace - std::chrono::seconds(1);
    wait();
    EXPECT_TRUE(host->usesStatusNotifier());
    watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(watcher->registered, first);  // the same items, not made again
    EXPECT_FALSE(host->isWatcherAway());

    watcher.reset();
    ASSERT_TRUE(test::processEventsUntil([&] { return host->isWatcherAway(); }));
    now += QtTrayHost::kWatcherGrace;
    ASSERT_TRUE(test::processEventsUntil([&] { return itemsAreStatusNotifiers() == false; }));
    EXPECT_FALSE(host->usesStatusNotifier());
    EXPECT_EQ(controller->separateItems().size(), 4u);

    watcher = startWatcher();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    EXPECT_EQ(itemsAreStatusNotifiers(), true);
    EXPECT_EQ(registeredIds(*watcher), kFreshIds);

    // Without an XEmbed tray nothing could show them: they wait for the next watcher.
    embeddingTray = false;
    watcher.reset();
    ASSERT_TRUE(test::processEventsUntil([&] { return host->isWatcherAway(); }));
    now += 3 * QtTrayHost::kWatcherGrace;
    ASSERT_TRUE(test::processEventsUntil([&] { return !host->isWatcherAway(); }));  // looked, and gave up
    EXPECT_TRUE(host->usesStatusNotifier());
    EXPECT_EQ(itemsAreStatusNotifiers(), true);
}

TEST_F(StatusNotifierControllerTest, AnItemTheWatcherDropsIsNamedOnceInTheLog) {
    auto watcher = startWatcher();
    make();
    controller->syncWithConfiguration();
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 5; }));
    // An item the application ended itself is no news.
    const QString brand = watcher->registered[0];
    viewModel->updateConfig([](KesraAppConfiguration& config) { config.tray.showBrandIcon = false; });
    controller->syncWithConfiguration();
    watcher->drop(brand + "/StatusNotifierItem");
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(droppedLines(), 0);
    // As GNOME's watcher drops every item it cannot show, by its name and path.
    ASSERT_TRUE(test::processEventsUntil([&] { return watcher->registered.size() == 9; }));
    for (qsizetype index = 5; index < 9; ++index) watcher->drop(watcher->registered[index] + "/StatusNotifierItem");
    ASSERT_TRUE(test::processEventsUntil([&] { return droppedLines() > 0; }));
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(droppedLines(), 1);
}

/// A registration counts for the watcher it was sent to, while that watcher is the one. When the
/// panel is replaced, the new watcher gets every item at once, in its order, held up neither by
/// the old one's wait for Xfce's stored list nor by a registration the old one has yet to answer;
/// what the old one answers later is let go: an error from it is said nowhere and registers
/// nothing again, and Xfce's rule of the watcher after it is not applied to it. A refusal from
/// today's watcher is said.
TEST_F(StatusNotifierControllerTest, ARegistrationCountsForTheWatcherItWasSentToWhileThatIsTheOne) {
    const auto replaced = [&](std::unique_ptr<ScriptedWatcher>& watcher, const char* program) {
        watcher->release();
        EXPECT_TRUE(test::processEventsUntil([&] { return host->isWatcherAway(); })) << program;
        watcherProgram = program;
        return startWatcher();
    };
    // Xfce's panel, which has stored none of the ids: after the first registration it waits for
    // xfconf (not there) to store that one's id.
    watcherProgram = "xfce4-panel";
    auto xfce = startWatcher();
    make();
    controller->syncWithConfiguration();
    ASSERT_TRUE(test::processEventsUntil([&] { return xfce->registered.size() == 1; }));

    // waybar takes its place before that wait is over (the test's deadlines outlast the test); it
    // holds its answer.
    auto waybar = replaced(xfce, "waybar");
    waybar->holdsRegistrations = true;
    ASSERT_TRUE(test::processEventsUntil([&] { return waybar->registered.size() == 1; }, std::chrono::seconds(30)));

    // Xfce's panel comes back, with the row's ids stored: it gets every item last first, each once
    // xfconf has answered for the one before, without waiting for waybar's answer.
    ScriptedXfconf xfconf(bus.address());
    ASSERT_TRUE(xfconf.started());
    for (const auto& id : kFreshIds) xfconf.stored.append(QString::fromStdString(id));
    auto restarted = replaced(waybar, "xfce4-panel");
    std::vector<qsizetype> registeredWhenAsked;
    xfconf.onAsked = [&] { registeredWhenAsked.push_back(restarted->registered.size()); };
    ASSERT_TRUE(test::processEventsUntil([&] { return registeredWhenAsked.size() == 5; }, std::chrono::seconds(30)));
    EXPECT_EQ(registeredWhenAsked, (std::vector<qsizetype>{1, 2, 3, 4, 5}));
    EXPECT_EQ(registeredIds(*restarted), std::vector<std::string>(kFreshIds.rbegin(), kFreshIds.rend()));

    // waybar answers at last, with an error.
    waybar->refuseHeld();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(droppedLines(), 0);
    EXPECT_EQ(restarted->registered.size(), 5);
    EXPECT_EQ(registeredWhenAsked.size(), 5u);

    // A watcher that refuses every item: said once.
    auto refusing = replaced(restarted, "waybar");
    refusing->refusesRegistrations = true;
    ASSERT_TRUE(test::processEventsUntil([&] { return refusing->registered.size() == 5 && droppedLines() > 0; }));
    EXPECT_EQ(droppedLines(), 1);
}

}  // namespace
}  // namespace vexo

#include "StatusNotifierTrayTests.moc"

#endif
