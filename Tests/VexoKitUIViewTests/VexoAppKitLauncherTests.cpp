#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VexoKit/UI/VexoAppKitLauncher.hpp"
#include "VexoKit/UI/VexoAppMenuController.hpp"

namespace vexo {
namespace {

/// What the delegate saw of the running application.
struct Observed {
    std::vector<std::string> events;
    std::vector<std::string> menus;
    bool keptDelegate = false;
    bool quitsOnLastWindowClosed = true;
    bool barInWindow = false;
    bool barApart = false;
};

/// Records what the launcher asks of it; once launched, it looks at the running application on
/// the next turn of the loop and ends the loop with 3.
class RecordingDelegate : public VexoAppKitLauncher::Delegate {
public:
    RecordingDelegate(Observed& observed, bool hasWindow) : observed_(observed), hasWindow_(hasWindow) {}

    void applicationDidFinishLaunching() override {
        observed_.events.push_back("launched");
        if (hasWindow_) window_ = std::make_unique<QMainWindow>();
        QTimer::singleShot(0, [this] {
            observed_.keptDelegate = VexoAppKitLauncher::delegate() == this;
            observed_.quitsOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
            const VexoAppMenuController* controller = VexoAppKitLauncher::menuController();
            if (QMenuBar* bar = controller ? controller->mainMenu() : nullptr) {
                for (QAction* action : bar->actions()) observed_.menus.push_back(action->menu()->title().toStdString());
                observed_.barInWindow = window_ != nullptr && window_->menuBar() == bar;
                observed_.barApart = bar->parentWidget() == nullptr;
            }
            QCoreApplication::exit(3);
        });
    }
    void applicationWillTerminate() override { observed_.events.push_back("terminating"); }
    bool applicationShouldTerminateAfterLastWindowClosed() override { return false; }
    QMainWindow* mainMenuWindow() override { return window_.get(); }

private:
    Observed& observed_;
    bool hasWindow_;
    std::unique_ptr<QMainWindow> window_;
};

TEST(VexoAppKitLauncher, RunsTheLoopKeepingTheDelegateAndTheMenuAndPutsTheMenuBarIntoTheDelegatesWindow) {
    const bool quitsBefore = QApplication::quitOnLastWindowClosed();
    for (const bool hasWindow : {true, false}) {
        Observed observed;
        auto delegate = std::make_shared<RecordingDelegate>(observed, hasWindow);
        const std::weak_ptr<RecordingDelegate> watched = delegate;
        int argc = 1;
        char name[] = "launcher-test";
        char* argv[] = {name, nullptr};
        // The application object of the test program is taken, not a second one made.
        const int status = VexoAppKitLauncher::run(
            argc, argv, std::move(delegate), "Demo", [] { return VexoLanguage(VexoLanguage::tr); }, nullptr, nullptr, {},
            std::nullopt, {VexoCustomMenu("Tools", {})}, "w", VexoMenuModifiers::commandOnly());

        EXPECT_EQ(status, 3);
        EXPECT_EQ(observed.events, (std::vector<std::string>{"launched", "terminating"}));
        EXPECT_TRUE(observed.keptDelegate) << "the launcher held the only reference while it ran";
        EXPECT_FALSE(observed.quitsOnLastWindowClosed);
        // The controller was made with the arguments: application menu, Edit, the custom menu,
        // Window, in the language the closure gives.
        EXPECT_EQ(observed.menus, (std::vector<std::string>{"Demo", "Düzen", "Tools", "Pencere"}));
        EXPECT_EQ(observed.barInWindow, hasWindow);
        EXPECT_EQ(observed.barApart, !hasWindow);
        EXPECT_TRUE(watched.expired()) << "released once the loop ended";
        EXPECT_EQ(VexoAppKitLauncher::delegate(), nullptr);
        EXPECT_EQ(VexoAppKitLauncher::menuController(), nullptr);
    }
    QApplication::setQuitOnLastWindowClosed(quitsBefore);
}

}  // namespace
}  // namespace vexo
