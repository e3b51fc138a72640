#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "Support/QtEventDrain.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"

namespace vexo::test {

/// The suite as the panels see it, with nothing real behind it: a temporary home whose
/// "Applications" holds the installed siblings, a second folder for the system-wide bundles, a
/// command bus on a temporary suite folder, a scripted workspace, a scripted tool lookup and a
/// scripted `execute` that records each call and answers with `nextResult` (at once, or when
/// `finishPending` is called).
class FakeSuite {
public:
    struct ExecuteCall {
        VexoSuiteCommandKind kind;
        VexoSuiteApp from;
        VexoSuiteApp to;
    };

    FakeSuite()
        : root_(std::filesystem::path(folder_.path().toStdString())),
          bus(root_ / "SuiteTelemetry", notifications, workspace) {
        std::filesystem::create_directories(root_ / "home");
        std::filesystem::create_directories(root_ / "system-applications");
    }

    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path commandsDirectory() const { return bus.commandsDirectory(); }

    /// Puts the sibling's bundle into the home's "Applications".
    void install(VexoSuiteApp app) {
        const auto bundle = home() / "Applications" / (std::string(rawValue(app)) + ".app");
        std::filesystem::create_directories(bundle);
    }
    void uninstall(VexoSuiteApp app) {
        std::filesystem::remove_all(home() / "Applications" / (std::string(rawValue(app)) + ".app"));
    }
    /// Lists the sibling among the running applications, by its bundle identifier.
    void run(VexoSuiteApp app) {
        workspace.running.push_back({1000 + static_cast<int>(workspace.running.size()), bundleIdentifier(app), {}});
    }
    void giveTool(VexoSuiteApp app) { tools.insert(app); }

    VexoSuiteSiblings siblings() {
        VexoSuiteSiblings siblings;
        siblings.home = home();
        siblings.systemApplications = root_ / "system-applications";
        siblings.cliAvailable = [this](VexoSuiteApp app) { return tools.count(app) > 0; };
        siblings.workspace = &workspace;
        siblings.commandBus = &bus;
        siblings.execute = [this](VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to,
                                  VexoSuiteCommandBus::Completion completion) {
            executeCalls.push_back({kind, from, to});
            if (holdCompletions) {
                pending.push_back(std::move(completion));
            } else {
                completion(nextResult);
            }
        };
        return siblings;
    }

    /// Answers every held `execute` with `result`.
    void finishPending(const VexoSuiteCommandResult& result) {
        auto held = std::move(pending);
        pending.clear();
        for (auto& completion : held) completion(result);
    }

    std::optional<std::string> pendingFileText(VexoSuiteApp app) const {
        QFile file(QString::fromStdString(bus.pendingFile(app).string()));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll().toStdString();
    }
    std::vector<std::string> postedNames() const {
        std::vector<std::string> names;
        for (const auto& posted : notifications.posted()) names.push_back(posted.name);
        return names;
    }

private:
    QTemporaryDir folder_;
    std::filesystem::path root_;

public:
    platform::FakeWorkspace workspace;
    platform::FakeDistributedNotificationCenter notifications;
    VexoSuiteCommandBus bus;
    std::set<VexoSuiteApp> tools;
    VexoSuiteCommandResult nextResult{true, 0, {}, {}, VexoSuiteCommandTransport::cli("vexomemra-cli"), {}};
    bool holdCompletions = false;
    std::vector<ExecuteCall> executeCalls;
    std::vector<VexoSuiteCommandBus::Completion> pending;
};

/// Summaries built field by field for the tables.
inline VexoVirtualMemorySummary summaryWith(const std::function<void(VexoVirtualMemorySummary&)>& edit) {
    VexoVirtualMemorySummary summary;
    summary.physicalTotalBytes = 16'000'000'000;
    summary.physicalUsedBytes = 8'000'000'000;
    summary.pressureLevel = "normal";
    edit(summary);
    return summary;
}

}  // namespace vexo::test
