/*
 * Implements the default launch and reopen behaviour of a suite application on top of injectable
 * dependencies. The constructor fills each missing dependency except windows and mainQueue with a
 * process-wide default. The static helpers build the application name and the log line, and
 * applicationDidFinishLaunching chains them before handing window work to the windows object, part
 * of it deferred on the main queue. Without a windows object, launching only logs and reopening
 * only returns true.
 */
#include "VexoKit/UI/VexoAppActivationDelegate.hpp"

#include <chrono>

#include <QCoreApplication>
#include <QSysInfo>

#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/UI/VexoWindowActivation.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"

namespace vexo {

VexoAppActivationDelegate::VexoAppActivationDelegate(Environment environment) : environment_(std::move(environment)) {
    if (!environment_.bundle) environment_.bundle = &VexoBundle::main();
    if (!environment_.processName) {
        environment_.processName = [] { return QCoreApplication::applicationName().toStdString(); };
    }
    if (!environment_.operatingSystemVersion) {
        environment_.operatingSystemVersion = [] { return QSysInfo::prettyProductName().toStdString(); };
    }
    if (!environment_.logger) {
        environment_.logger = [](const std::string& name) { return VexoAppLogger::shared(name); };
    }
    if (!environment_.notifications) environment_.notifications = &NotificationCenter::defaultCenter();
}

std::string VexoAppActivationDelegate::applicationName(const VexoBundle& bundle, const std::string& processName) {
    // An info dictionary that is not a JSON object falls back to the process name.
    if (!bundle.infoDictionary.is_object()) return processName;
    const auto& entries = bundle.infoDictionary.get_ref<const nlohmann::json::object_t&>();
    // Example: with {"CFBundleDisplayName": 3, "CFBundleName": "Vexo"} the display name is not a
    // string and is skipped, so "Vexo" is returned.
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const auto entry = entries.find(key);
        if (entry != entries.end() && entry->second.is_string()) return entry->second.get_ref<const std::string&>();
    }
    return processName;
}

std::string VexoAppActivationDelegate::launchMessage(const std::string& appName, const std::string& shortVersion,
                                                     const std::string& buildNumber,
                                                     const std::string& operatingSystem) {
    // Example: ("Studio", "2.1", "210", "Ubuntu 24.04") gives "Studio v2.1 (210) launched (Ubuntu
    // 24.04)".
    return appName + " v" + shortVersion + " (" + buildNumber + ")" + " launched (" + operatingSystem + ")";
}

void VexoAppActivationDelegate::applicationDidFinishLaunching() {
    const std::string name = applicationName(*environment_.bundle, environment_.processName());
    const VexoAppVersion version = VexoAppVersion::current(*environment_.bundle, "1.0.0", "100");
    // A logger factory that returns null skips the line but not the rest of launching.
    if (auto logger = environment_.logger(name)) {
        logger->log(VexoLogLevel::info, "lifecycle",
                    launchMessage(name, version.shortVersion, version.buildNumber, environment_.operatingSystemVersion()));
    }
    VexoApplicationWindows* windows = environment_.windows;
    if (!windows) return;
    // The policy is set at once, before the deferred activation below.
    windows->setActivationPolicy(VexoActivationPolicy::regular);
    // Captures nothing of the delegate.
    environment_.mainQueue->postAfter(std::chrono::milliseconds(100), [windows] {
        windows->activateIgnoringOtherApps();
        VexoWindowActivation::bringStudioWindowToFront(*windows);
    });
}

bool VexoAppActivationDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    // Returns true even when there is nothing to activate.
    if (!environment_.windows) return true;
    environment_.windows->activateIgnoringOtherApps();
    if (hasVisibleWindows) {
        VexoWindowActivation::bringStudioWindowToFront(*environment_.windows);
    } else {
        // With no visible window the request goes out as a notification for the scene, instead of
        // acting on a window.
        environment_.notifications->post(vexoReopenStudioWindow);
    }
    return true;
}

}  // namespace vexo
