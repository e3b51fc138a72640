#include "VexoKesraApp/Shell/VexoKesraApp.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <qguiapplication_platform.h>

#include "Platform/ProcessTable/DescriptorLimit.hpp"
#include "Platform/Support/SessionBusWatch.hpp"
#include "VexoKesraApp/Shell/KesraDisplayProbe.hpp"
#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"
#include "VexoKesraApp/Shell/KesraStudioScene.hpp"
#include "VexoKesraApp/Shell/VexoKesraAppDelegate.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/ViewModels/QtMainQueue.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/System/DesktopSession.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/UI/QtApplicationWindows.hpp"
#include "VexoKit/UI/VexoAppearance.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

namespace {

int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
    const char byte = 1;
    // Nothing else is safe in a handler; the event loop reads the byte.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void installQuitSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

/// What failed at X `display`, whose `outcome` was not `opened`.
std::string x11Failure(const std::string& display, KesraDisplayProbe::X11Outcome outcome) {
    switch (outcome) {
        case KesraDisplayProbe::X11Outcome::refused:
            return "X display " + display + " refused the connection";
        case KesraDisplayProbe::X11Outcome::unanswered:
            return "X display " + display + " did not answer within " +
                   std::to_string(
                       std::chrono::duration_cast<std::chrono::seconds>(KesraDisplayProbe::deadline).count()) +
                   " s";
        case KesraDisplayProbe::X11Outcome::opened:
        case KesraDisplayProbe::X11Outcome::failed:
            break;
    }
    return "X display " + display + " could not be opened";
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Qt's X11 plugin ends the process by itself (exit status 1) once it finds its connection to the
// X server broken, right after saying so; the application's quit sequence never runs on that
// path. Its message is the last moment the application still holds its state, so the save that
// quitting does runs there, once, on the main thread.
xcb_connection_t* qtConnection = nullptr;
QtMessageHandler previousMessageHandler = nullptr;
std::function<void()> saveBeforeConnectionLoss;

void watchQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousMessageHandler != nullptr) previousMessageHandler(type, context, message);
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) return;
    if (!saveBeforeConnectionLoss || xcb_connection_has_error(qtConnection) == 0) return;
    std::exchange(saveBeforeConnectionLoss, nullptr)();
}

/// Runs `save` when Qt's X connection breaks, until the object goes; nothing off X11.
class ConnectionLossSave {
public:
    explicit ConnectionLossSave(std::function<void()> save) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) return;
        qtConnection = x11->connection();
        saveBeforeConnectionLoss = std::move(save);
        previousMessageHandler = qInstallMessageHandler(watchQtMessages);
    }
    ~ConnectionLossSave() {
        if (qtConnection == nullptr) return;
        qInstallMessageHandler(previousMessageHandler);
        saveBeforeConnectionLoss = nullptr;
        qtConnection = nullptr;
    }
    ConnectionLossSave(const ConnectionLossSave&) = delete;
    ConnectionLossSave& operator=(const ConnectionLossSave&) = delete;
};

}  // namespace

VexoKesraApp::Environment VexoKesraApp::Environment::current(int argc, char** argv) {
    Environment environment{
        .qtPlatform = variable("QT_QPA_PLATFORM"),
        .waylandDisplay = variable("WAYLAND_DISPLAY"),
        .x11Display = platform::DesktopSession::x11Display().value_or(std::string()),
    };
    // Qt takes these from the command line before the environment.
    for (int index = 1; index + 1 < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "-platform" || argument == "--platform") environment.qtPlatform = argv[index + 1];
        if (argument == "-display" || argument == "--display") environment.x11Display = argv[index + 1];
    }
    return environment;
}

VexoKesraApp::Start VexoKesraApp::decideStart(const Environment& environment, const DisplayChecks& checks) {
    const auto onX11 = [&](std::optional<std::string> platform) -> Start {
        if (environment.x11Display.empty()) {
            return {.failure = environment.qtPlatform.empty() && environment.waylandDisplay.empty()
                                   ? "vexokesra: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                                   : "vexokesra: cannot open a display: DISPLAY is not set"};
        }
        if (checks.openX11(environment.x11Display) != KesraDisplayProbe::X11Outcome::opened) {
            return {.failure = "vexokesra: cannot open display " + environment.x11Display};
        }
        return {.platform = std::move(platform)};
    };
    // Like libwayland, which Qt's Wayland platform connects through.
    const std::string wayland = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    if (!environment.qtPlatform.empty()) {
        // The user's choice; an X11 one ("xcb", "xcb:option") fails in Qt without its display, a
        // Wayland one ("wayland", "wayland-egl") without its compositor.
        const std::string_view name = std::string_view(environment.qtPlatform).substr(0, environment.qtPlatform.find(':'));
        if (name == "xcb") return onX11(std::nullopt);
        if (name == "wayland" || name.starts_with("wayland-")) {
            if (checks.waylandConnects(wayland)) return {};
            return {.failure = "vexokesra: cannot open Wayland display " + wayland};
        }
        return {};
    }
    if (!environment.waylandDisplay.empty()) {
        const bool x11 = !environment.x11Display.empty();
        std::optional<std::string> xwaylandFailure;
        if (x11) {
            const auto outcome = checks.openX11(environment.x11Display);
            if (outcome == KesraDisplayProbe::X11Outcome::opened) return {.platform = "xcb"};
            xwaylandFailure = x11Failure(environment.x11Display, outcome);
        }
        if (checks.waylandConnects(wayland)) {
            return {.platform = "wayland", .xwaylandFailure = std::move(xwaylandFailure)};
        }
        return {.failure = "vexokesra: cannot open Wayland display " + wayland +
                           (x11 ? " or display " + environment.x11Display : std::string())};
    }
    return onX11("xcb");
}

std::string VexoKesraApp::platformDescription(std::string_view platformName, const Environment& environment,
                                              const Start& start) {
    std::string text = "Windowing platform " + std::string(platformName);
    if (platformName == "xcb" && !environment.x11Display.empty()) {
        text += " on X display " + environment.x11Display;
        if (!environment.waylandDisplay.empty()) text += " (XWayland beside Wayland display " + environment.waylandDisplay + ")";
    } else if (platformName == "wayland" && !environment.waylandDisplay.empty()) {
        text += " on Wayland display " + environment.waylandDisplay;
        if (start.xwaylandFailure) text += " (not XWayland: " + *start.xwaylandFailure + ")";
    }
    return text;
}

std::string VexoKesraApp::nativeWaylandNote(const Environment& environment, const Start& start) {
    if (start.xwaylandFailure) return "it runs as one because XWayland failed: " + *start.xwaylandFailure + ".";
    if (environment.x11Display.empty()) return "without an X display (XWayland) no X11 key grabs can stand in.";
    return "its default platform (XWayland, without QT_QPA_PLATFORM or -platform) brings them back as X11 key grabs, "
           "which see the keys while a window of the application has the focus.";
}

void VexoKesraApp::limitPaintThreads() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

int VexoKesraApp::run(int argc, char** argv) {
    // A second start only hands its reopen request over, or is refused; it needs no display for
    // either.
    KesraSingleInstance instance;
    switch (instance.acquire()) {
        case KesraSingleInstance::Role::secondary:
            if (instance.requestReopen(std::chrono::seconds(10))) return 0;
            std::fputs("vexokesra: another instance runs but did not answer\n", stderr);
            return 1;
        case KesraSingleInstance::Role::refused:
            std::fprintf(stderr, "vexokesra: another instance runs, and this start cannot hand it the reopen: %s\n",
                         instance.problem().c_str());
            return 1;
        case KesraSingleInstance::Role::primary:
        case KesraSingleInstance::Role::unavailable:
            break;
    }
    // The windowing system is chosen, and the display checked, before the application object:
    // Qt aborts when its platform finds no display.
    const Environment environment = Environment::current(argc, argv);
    const Start start = decideStart(
        environment,
        {.openX11 = [](const std::string& display) { return KesraDisplayProbe::openX11(display); },
         .waylandConnects = [](const std::string& display) { return KesraDisplayProbe::waylandConnects(display); }});
    if (start.failure) {
        std::fprintf(stderr, "%s\n", start.failure->c_str());
        return 1;
    }
    if (instance.role() == KesraSingleInstance::Role::unavailable) {
        std::fprintf(stderr, "vexokesra: %s; running without single-instance hand-over\n", instance.problem().c_str());
    } else if (instance.note()) {
        std::fprintf(stderr, "vexokesra: %s\n", instance.note()->c_str());
    }
    if (!instance.writerLockProblem().empty()) {
        std::fprintf(stderr, "vexokesra: %s; another instance could write the same files\n",
                     instance.writerLockProblem().c_str());
    }
    installQuitSignals();
    platform::DescriptorLimit::raiseSoftLimitToHard();

    // The chosen platform goes to Qt as an argument, so the programs this one starts (siblings,
    // the browser) keep the desktop's own choice.
    std::string platformArgument = "-platform";
    std::string platformName = start.platform.value_or(std::string());
    std::vector<char*> arguments{argv[0]};
    if (start.platform) arguments.insert(arguments.end(), {platformArgument.data(), platformName.data()});
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    int argumentCount = static_cast<int>(arguments.size()) - 1;

    QApplication::setApplicationName(QStringLiteral("VexoKesra"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setDesktopFileName(QStringLiteral("vexokesra"));
    QApplication application(argumentCount, arguments.data());
    limitPaintThreads();
    QApplication::setQuitOnLastWindowClosed(VexoKesraAppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    VexoAppearance::apply(application);
    UserDefaults::setStandard(std::make_shared<UserDefaults>("com.morvane.vexokesra"));

    auto mainQueue = std::make_shared<QtMainQueue>();
    // Suite command results, received commands and data-changed handlers reach the main thread.
    VexoSuiteCommandBus::shared().setMainQueue(mainQueue);
    QtApplicationWindows windows;
    VexoKesraAppDelegate delegate(
        {.mainQueue = mainQueue, .windows = &windows, .nativeWaylandNote = nativeWaylandNote(environment, start)});
    delegate.viewModel().logger()->log(
        VexoLogLevel::info, "lifecycle",
        platformDescription(QGuiApplication::platformName().toStdString(), environment, start));
    KesraStudioScene scene(delegate.viewModel(), windows);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(VexoEmblemRenderer::bitmap(VexoAppIdentity::vexoKesra, 256))));

    instance.serve([&] {
        bool visible = false;
        for (const auto& window : windows.windows()) visible = visible || window->isVisible();
        delegate.applicationShouldHandleReopen(visible);
    });
    std::unique_ptr<QSocketNotifier> quitSignals;
    if (signalPipe[0] >= 0) {
        quitSignals = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(quitSignals.get(), &QSocketNotifier::activated, &application, [] {
            char byte = 0;
            while (::read(signalPipe[0], &byte, 1) > 0) {
            }
            QApplication::quit();
        });
    }
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
    // When the X server goes, the view model's quit sequence still writes the pending settings and
    // the open blackbox minute (the windows went with the server).
    const ConnectionLossSave connectionLoss([&delegate] { delegate.viewModel().handleApplicationWillTerminate(); });
    // A session bus that ends means the session ends: a logout may end the bus before the
    // session's programs, and the tray items, notifications and portal hot keys that need it are
    // gone for good. The application quits as on SIGTERM, saying why in one line.
    const platform::SessionBusWatch sessionBus([mainQueue, &delegate](const std::string& why) {
        mainQueue->post([&delegate, why] {
            delegate.viewModel().logger()->log(VexoLogLevel::info, "lifecycle",
                                               "The session bus went away (" + why + "); quitting as the session ends");
            QApplication::quit();
        });
    });

    delegate.applicationDidFinishLaunching();
    QApplication::exec();
    delegate.applicationWillTerminate();
    return 0;
}

}  // namespace vexo
