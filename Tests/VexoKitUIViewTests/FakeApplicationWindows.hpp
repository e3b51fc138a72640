/*
 * Test doubles for the application's window list: a test adds windows with a name and kind, sets
 * their flags directly, and reads back what the code under test did. Each window action updates
 * the flags and appends its name to that window's actions; the list counts activations, records
 * every policy change, and keeps one window-change observer that fires only while its token is
 * alive.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VexoKit/UI/VexoApplicationWindows.hpp"

namespace vexo::test {

/// A scripted window: its kind and state as a test sets them; what was done to it is recorded.
class FakeApplicationWindow final : public VexoApplicationWindow {
public:
    FakeApplicationWindow(std::string windowName, bool canBecomeMain, bool isPanel)
        : name(std::move(windowName)), main(canBecomeMain), panel(isPanel) {}

    bool canBecomeMain() const override { return main; }
    bool isPanel() const override { return panel; }
    bool isVisible() const override { return visible; }
    bool isMiniaturized() const override { return miniaturized; }
    // Being on screen changes only through makeKeyAndOrderFront, orderOut, or the test setting the
    // flag.
    bool isOccludedVisible() const override { return onScreen; }
    void deminiaturize() override {
        miniaturized = false;
        actions.push_back("deminiaturize");
    }
    void makeKeyAndOrderFront() override {
        visible = true;
        onScreen = true;
        isKey = true;
        actions.push_back("makeKeyAndOrderFront");
    }
    void orderOut() override {
        visible = false;
        onScreen = false;
        isKey = false;
        actions.push_back("orderOut");
    }

    std::string name;
    bool main;
    bool panel;
    bool visible = false;
    bool miniaturized = false;
    bool onScreen = false;
    bool isKey = false;
    std::vector<std::string> actions;
};

/// The application's window list as a test builds it.
class FakeApplicationWindows final : public VexoApplicationWindows {
public:
    std::shared_ptr<FakeApplicationWindow> add(std::string windowName, bool canBecomeMain, bool isPanel) {
        auto window = std::make_shared<FakeApplicationWindow>(std::move(windowName), canBecomeMain, isPanel);
        list.push_back(window);
        return window;
    }
    std::vector<std::shared_ptr<VexoApplicationWindow>> windows() override {
        // Converts the shared pointers to base-class pointers; the windows themselves are shared,
        // not copied.
        return {list.begin(), list.end()};
    }
    void activateIgnoringOtherApps() override { ++activations; }
    VexoActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(VexoActivationPolicy value) override {
        policy = value;
        policyChanges.push_back(value);
    }
    // Only the latest observer is kept. The fake holds just a weak reference to the returned
    // token, so once the caller lets its Observation go, windowChanged stops calling back.
    Observation observeWindowChanges(std::function<void()> changed) override {
        observer = std::move(changed);
        auto token = std::make_shared<int>(0);
        observerToken = token;
        return token;
    }
    /// A window changed: the observer runs (the Qt backend does so on a later turn).
    void windowChanged() {
        if (!observerToken.expired() && observer) observer();
    }

    std::vector<std::shared_ptr<FakeApplicationWindow>> list;
    int activations = 0;
    VexoActivationPolicy policy = VexoActivationPolicy::regular;
    std::vector<VexoActivationPolicy> policyChanges;
    std::function<void()> observer;
    std::weak_ptr<int> observerToken;
};

}  // namespace vexo::test
