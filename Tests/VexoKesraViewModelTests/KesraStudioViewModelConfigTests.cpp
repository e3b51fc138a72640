/*
 * Drives the settings handling of KesraStudioViewModel through test::ViewModelHarness, whose queue
 * advances simulated time so the delayed save of the settings document can be seen on disk and
 * read back with KesraConfigStore. Each test changes the document through updateConfig, setConfig
 * or the transient app-aware HUD. It then checks the shell callbacks, the LAN portal and
 * notification objects the harness provides, the toasts and the log lines. Save failures are
 * caused by a folder, by a full set of set-aside copies, by a non-finite number or by permission
 * bits. Each such test then checks how the failure is told, how saving recovers and what quitting
 * does.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "VexoKesraCore/Models/AppHUDRuleAction.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// Reads the value back through a fresh store, so the result reflects the file on disk rather than
// the model's own copy.
double savedRefreshInterval(const std::filesystem::path& file) {
    return KesraConfigStore(file).load().refreshIntervalSeconds;
}

TEST(KesraStudioViewModelConfig, ChangesInQuickSuccessionAreSavedOnceAfterTheLast) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // Each change restarts the save delay; the changes land at 0, 0.1 and 0.2 s of simulated time,
    // and the loop leaves the clock at 0.3 s.
    for (double interval : {2.0, 3.0, 4.0}) {
        model.updateConfig([&](KesraAppConfiguration& config) { config.refreshIntervalSeconds = interval; });
        harness.queue->advance(100ms);
    }
    // The last change was at 0.2 s: nothing is written before 0.55 s.
    harness.queue->advance(249ms);
    EXPECT_FALSE(std::filesystem::exists(harness.configFile()));
    // 0.3 + 0.249 + 0.001 = 0.55 s, the first instant at which 0.35 s have passed since the last
    // change, so the file appears exactly here.
    harness.queue->advance(1ms);
    ASSERT_TRUE(std::filesystem::exists(harness.configFile()));
    EXPECT_EQ(savedRefreshInterval(harness.configFile()), 4.0);
    // The whole loaded document must equal the model's, not only the field that changed.
    EXPECT_EQ(KesraConfigStore(harness.configFile()).load(), model.config());

    // Exactly one write: the file is not replaced again later.
    const auto written = std::filesystem::last_write_time(harness.configFile());
    // Ten seconds spans many save delays, so an unchanged modification time shows that no further
    // save was pending.
    harness.queue->advance(10s);
    EXPECT_EQ(std::filesystem::last_write_time(harness.configFile()), written);
}

TEST(KesraStudioViewModelConfig, AnEqualDocumentAnnouncesButRunsNoChangeHandling) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    int callbacks = 0;
    model.onConfigUpdated = [&](const KesraAppConfiguration&) { ++callbacks; };
    model.onTelemetryUpdated = [&](const auto&, const auto&, const auto&) { ++callbacks; };
    const int before = harness.changes;

    // Both calls leave the document equal: harness.changes still counts two announcements, but
    // neither callback runs and no save is scheduled.
    model.setConfig(model.config());
    model.updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = config.hud.isEnabled; });
    EXPECT_EQ(harness.changes - before, 2);
    EXPECT_EQ(callbacks, 0);
    // A full second is well past the save delay, so any scheduled save would have created the file
    // by now.
    harness.queue->advance(1s);
    EXPECT_FALSE(std::filesystem::exists(harness.configFile()));
}

TEST(KesraStudioViewModelConfig, CallsTheShellInOrderWithTheNewDocument) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    std::vector<std::string> calls;
    model.onAppAwareSettingsChanged = [&] { calls.push_back("appAware"); };
    model.onConfigUpdated = [&](const KesraAppConfiguration& config) {
        calls.push_back("config " + std::to_string(config.historyCapacity));
    };
    model.onTelemetryUpdated = [&](const auto&, const auto&, const KesraAppConfiguration& config) {
        calls.push_back("telemetry " + std::to_string(config.historyCapacity));
    };

    model.updateConfig([](KesraAppConfiguration& config) {
        config.appAwareHUD.isEnabled = !config.appAwareHUD.isEnabled;
        config.historyCapacity = 100;
    });
    // "appAware" appears only because appAwareHUD.isEnabled flipped, and it comes first; both
    // later callbacks already see historyCapacity 100.
    EXPECT_EQ(calls, (std::vector<std::string>{"appAware", "config 100", "telemetry 100"}));

    calls.clear();
    // With no app-aware setting touched, the first call is absent and the other two keep their
    // order.
    model.updateConfig([](KesraAppConfiguration& config) { config.historyCapacity = 200; });
    EXPECT_EQ(calls, (std::vector<std::string>{"config 200", "telemetry 200"}));
}

TEST(KesraStudioViewModelConfig, TheLANPortalFollowsItsSwitchAndPort) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // lan records the portal's calls in order; a port placed in refusedPorts makes its start fail,
    // as used below.
    auto& lan = *harness.lan;

    // A port change while off stops the stopped server again and shows nothing.
    model.updateConfig([](KesraAppConfiguration& config) { config.lanPortalPort = 50001; });
    EXPECT_EQ(lan.calls, (std::vector<std::string>{"stop"}));
    EXPECT_FALSE(model.toastMessage());

    // On: started, primed with the current snapshot before it is marked active.
    lan.calls.clear();
    model.updateConfig([](KesraAppConfiguration& config) { config.lanPortalEnabled = true; });
    // The start uses the port chosen earlier while the portal was off; the update pushes the
    // current snapshot, which lastSnapshot then holds.
    EXPECT_EQ(lan.calls, (std::vector<std::string>{"start 50001", "update"}));
    EXPECT_EQ(lan.lastSnapshot, model.snapshot());
    EXPECT_TRUE(model.isLANPortalActive());

    // A port that can't be used: error toast, inactive, the setting stays on.
    lan.calls.clear();
    lan.refusedPorts.insert(50002);
    model.updateConfig([](KesraAppConfiguration& config) { config.lanPortalPort = 50002; });
    // Only a start is tried for the new port; because it is refused, no update follows and the
    // model stays inactive while the saved switch stays on.
    EXPECT_EQ(lan.calls, (std::vector<std::string>{"start 50002"}));
    EXPECT_FALSE(model.isLANPortalActive());
    EXPECT_TRUE(model.config().lanPortalEnabled);
    EXPECT_EQ(model.toastMessage(), "Address already in use");
    EXPECT_TRUE(model.toastIsError());

    lan.calls.clear();
    model.updateConfig([](KesraAppConfiguration& config) { config.lanPortalEnabled = false; });
    // Turning the switch off stops the server even though the last start failed.
    EXPECT_EQ(lan.calls, (std::vector<std::string>{"stop"}));
    EXPECT_FALSE(model.isLANPortalActive());
}

TEST(KesraStudioViewModelConfig, AsksForNotificationPermissionOnceAndOnlyAsAnInstalledApplication) {
    // Runs once as an installed app bundle and once without; the two off/on rounds show that a
    // second enable does not ask again.
    for (bool appBundle : {true, false}) {
        test::ViewModelHarness harness;
        auto& model = harness.make(appBundle);
        for (int round = 0; round < 2; ++round) {
            model.updateConfig([](KesraAppConfiguration& config) { config.alerts.systemNotificationsEnabled = false; });
            model.updateConfig([](KesraAppConfiguration& config) { config.alerts.systemNotificationsEnabled = true; });
        }
        // Streaming appBundle names the failing case in the message.
        EXPECT_EQ(harness.notificationService->authorizationRequests, appBundle ? 1u : 0u) << appBundle;
        EXPECT_EQ(harness.notificationService->hasRequestedAuth(), appBundle);
    }
}

TEST(KesraStudioViewModelConfig, ARulesHUDIsShownButTheUsersOwnHUDIsWhatIsSaved) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    const HUDSettings ownHUD = model.config().hud;
    HUDSettings ruleHUD = ownHUD;
    ruleHUD.isEnabled = !ownHUD.isEnabled;
    ruleHUD.opacity = 0.42;
    // Only the rule's identity is checked back here, through activeAppAwareRule.
    const AppHUDRule rule{UUID::random(), "Keynote", "com.apple.iWork.Keynote", AppHUDRuleAction::hideHUD(), true};
    int configCallbacks = 0;
    model.onConfigUpdated = [&](const KesraAppConfiguration&) { ++configCallbacks; };

    // An ordinary change shortly before: its save still writes that earlier value.
    model.updateConfig([](KesraAppConfiguration& config) { config.refreshIntervalSeconds = 2; });
    harness.queue->advance(100ms);
    // Applied 100 ms after the ordinary change, while that change's save is still pending.
    model.applyTransientAppAwareHUD(ruleHUD, rule);
    EXPECT_EQ(model.config().hud, ruleHUD);
    EXPECT_EQ(model.activeAppAwareRule(), rule);
    EXPECT_EQ(configCallbacks, 2);  // the HUD and the menu bar follow at once
    // 100 + 250 = 350 ms after the ordinary change, so its save runs now and writes ownHUD even
    // though ruleHUD is on show.
    harness.queue->advance(250ms);
    ASSERT_TRUE(std::filesystem::exists(harness.configFile()));
    EXPECT_EQ(KesraConfigStore(harness.configFile()).load().hud, ownHUD);

    // The rule's HUD alone is never saved.
    std::filesystem::remove(harness.configFile());
    model.applyTransientAppAwareHUD(ruleHUD, rule);
    harness.queue->advance(1s);
    EXPECT_FALSE(std::filesystem::exists(harness.configFile()));

    // A later ordinary change saves the document with the user's own HUD, not the rule's.
    model.updateConfig([](KesraAppConfiguration& config) { config.refreshIntervalSeconds = 3; });
    harness.queue->advance(1s);
    auto saved = KesraConfigStore(harness.configFile()).load();
    EXPECT_EQ(saved.refreshIntervalSeconds, 3);
    EXPECT_EQ(saved.hud, ownHUD);
    // The model keeps showing the rule's HUD while the saved document holds the user's own.
    EXPECT_EQ(model.config().hud, ruleHUD);

    // Back to the user's own HUD: later saves write whatever the HUD then is.
    model.applyTransientAppAwareHUD(ownHUD, std::nullopt);
    EXPECT_FALSE(model.activeAppAwareRule());
    model.updateConfig([](KesraAppConfiguration& config) { config.hud.opacity = 0.77; });
    harness.queue->advance(1s);
    saved = KesraConfigStore(harness.configFile()).load();
    EXPECT_EQ(saved.hud.opacity, 0.77);
    // isEnabled matches the user's own because ownHUD was shown again before the edit.
    EXPECT_EQ(saved.hud.isEnabled, ownHUD.isEnabled);
}

TEST(KesraStudioViewModelConfig, AFailedSaveIsDroppedAndTheNextChangeSavesTheWholeDocument) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // The settings file's place is taken by a folder: the write fails.
    std::filesystem::create_directories(harness.configFile() / "blocker");
    model.updateConfig([](KesraAppConfiguration& config) { config.refreshIntervalSeconds = 2; });
    harness.queue->advance(1s);
    // The failed save leaves the folder in place, and time alone does not retry it.
    EXPECT_TRUE(std::filesystem::is_directory(harness.configFile()));

    std::filesystem::remove_all(harness.configFile());
    model.updateConfig([](KesraAppConfiguration& config) { config.historyCapacity = 300; });
    harness.queue->advance(1s);
    const auto saved = KesraConfigStore(harness.configFile()).load();
    // The next save writes the full document, so the refresh interval from the dropped save is
    // kept as well.
    EXPECT_EQ(saved.refreshIntervalSeconds, 2);
    EXPECT_EQ(saved.historyCapacity, 300);
}

/// One change of the settings, and the time for its save to run.
void changeAndSave(test::ViewModelHarness& harness, double refreshInterval) {
    harness.viewModel->updateConfig([&](KesraAppConfiguration& config) { config.refreshIntervalSeconds = refreshInterval; });
    // One second is past the save delay, so the save has run when this returns.
    harness.queue->advance(1s);
}

TEST(KesraStudioViewModelConfig, EveryFailedSaveIsToldAndSavingAgainOnce) {
    struct Case {
        VexoLanguage language;
        const char* failurePrefix;
        const char* savedAgain;
    };
    // Toasts follow the chosen language while log lines stay in English, so each case checks both.
    for (const Case& c : {Case{VexoLanguage::en, "Settings could not be saved: ", "Settings saved again"},
                          Case{VexoLanguage::tr, "Ayarlar kaydedilemedi: ", "Ayarlar yeniden kaydedildi"}}) {
        SCOPED_TRACE(std::string(c.language.rawValue()));
        test::ViewModelHarness harness;
        auto& model = harness.make();
        model.setLanguage(c.language);
        // A folder in the settings file's place: no save can replace it, whoever runs the test.
        std::filesystem::create_directories(harness.configFile() / "inside");
        // The expected reason names the full settings path.
        const std::string folderReason = harness.configFile().string() + " is not a regular file";

        changeAndSave(harness, 2);
        EXPECT_EQ(model.toastMessage(), c.failurePrefix + folderReason);
        EXPECT_TRUE(model.toastIsError());
        EXPECT_EQ(harness.logLinesWith("error lifecycle: Settings could not be saved: " + folderReason), 1u);

        // The same cause again: each change that is not saved is told, so none is lost unsaid.
        harness.queue->advance(5s);
        // Same cause, new change: the toast is shown again and the count of matching log lines
        // rises from 1 to 2.
        changeAndSave(harness, 3);
        EXPECT_EQ(model.toastMessage(), c.failurePrefix + folderReason);
        EXPECT_TRUE(model.toastIsError());
        EXPECT_EQ(harness.logLinesWith("error lifecycle: Settings could not be saved: " + folderReason), 2u);
        // Changes in quick succession are one save, told once.
        harness.queue->advance(5s);
        // Three changes 100 ms apart fall inside one save delay, so a single failed save follows
        // and the count goes from 2 to 3.
        for (const double interval : {4.0, 5.0, 6.0}) {
            model.updateConfig([&](KesraAppConfiguration& config) { config.refreshIntervalSeconds = interval; });
            harness.queue->advance(100ms);
        }
        harness.queue->advance(1s);
        EXPECT_EQ(harness.logLinesWith("error lifecycle: Settings could not be saved: " + folderReason), 3u);

        // Another cause is told in its turn: a document that cannot be written as JSON.
        model.updateConfig(
            [](KesraAppConfiguration& config) { config.hud.scale = std::numeric_limits<double>::infinity(); });
        harness.queue->advance(1s);
        // A different reason gives a new toast and its own log text, which is counted from 1.
        EXPECT_EQ(model.toastMessage(), std::string(c.failurePrefix) + "non-finite number cannot be encoded");
        EXPECT_EQ(
            harness.logLinesWith("error lifecycle: Settings could not be saved: non-finite number cannot be encoded"),
            1u);

        // Saving works again: said once, then nothing more.
        std::filesystem::remove_all(harness.configFile());
        // With the folder gone and the scale finite again, the save succeeds; the recovery toast
        // is not an error and is logged once.
        model.updateConfig([](KesraAppConfiguration& config) { config.hud.scale = 1.0; });
        harness.queue->advance(1s);
        EXPECT_EQ(KesraConfigStore(harness.configFile()).load(), model.config());
        EXPECT_EQ(model.toastMessage(), c.savedAgain);
        EXPECT_FALSE(model.toastIsError());
        EXPECT_EQ(harness.logLinesWith("info lifecycle: Settings saved again"), 1u);
        harness.queue->advance(5s);
        changeAndSave(harness, 4);
        // A success that follows another success shows no toast, and the recovery line count stays
        // at 1.
        EXPECT_FALSE(model.toastMessage());
        EXPECT_EQ(harness.logLinesWith("info lifecycle: Settings saved again"), 1u);
    }
}

TEST(KesraStudioViewModelConfig, QuittingAfterAFailedSaveTriesOnceMore) {
    // In one case the folder is removed before quitting; in the other it stays.
    for (const bool causeRemoved : {true, false}) {
        SCOPED_TRACE(causeRemoved ? "cause removed" : "cause still there");
        test::ViewModelHarness harness;
        auto& model = harness.make();
        std::filesystem::create_directories(harness.configFile() / "inside");
        const std::string failure =
            "error lifecycle: Settings could not be saved: " + harness.configFile().string() + " is not a regular file";
        changeAndSave(harness, 2);
        EXPECT_EQ(harness.logLinesWith(failure), 1u);
        if (causeRemoved) std::filesystem::remove_all(harness.configFile());

        // Quitting retries the failed save at once, without advancing the queue.
        model.handleApplicationWillTerminate();
        if (causeRemoved) {
            EXPECT_EQ(KesraConfigStore(harness.configFile()).load(), model.config());
        } else {
            // If the cause remains, the folder survives and the same failure is logged a second
            // time.
            EXPECT_TRUE(std::filesystem::is_directory(harness.configFile() / "inside"));
            EXPECT_EQ(harness.logLinesWith(failure), 2u);
        }
        // In both cases the clean-termination line is the last one logged, after the retry.
        EXPECT_EQ(harness.logLines().back(), "info lifecycle: VexoKesra terminating cleanly");
    }
    // Without a failed save, quitting writes nothing that was already written.
    test::ViewModelHarness harness;
    auto& model = harness.make();
    changeAndSave(harness, 2);
    const auto written = std::filesystem::last_write_time(harness.configFile());
    // The 20 ms pause would let a rewrite on quit show up as a later modification time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    model.handleApplicationWillTerminate();
    EXPECT_EQ(std::filesystem::last_write_time(harness.configFile()), written);
}

TEST(KesraStudioViewModelConfig, WithEveryCopysNameTakenTheFolderIsNamedAndRemovingAnOldCopyHelps) {
    struct Case {
        VexoLanguage language;
        std::string toast;  // after the path of the settings file
    };
    const std::string folderPlaceholder = "<folder>";
    const Case cases[] = {
        {VexoLanguage::en,
         " is not a settings document and could not be moved aside: every name for a copy "
         "(config.json.invalid to config.json.invalid.10) is taken in <folder>; old copies there "
         "can be removed"},
        {VexoLanguage::tr,
         " bir ayar belgesi değil ve kenara alınamadı: <folder> klasöründe kopyalara ayrılan adların "
         "hepsi dolu (config.json.invalid ile config.json.invalid.10 arası); oradaki eski kopyalar "
         "silinebilir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language.rawValue()));
        test::ViewModelHarness harness;
        const auto file = harness.configFile();
        // The settings file holds text that is not a settings document, and every set-aside name
        // from 1 to setAsideCopies is taken, so the file cannot be moved aside.
        test::writeFile(file, "not a settings document");
        for (int number = 1; number <= AtomicFileWriter::setAsideCopies; ++number) {
            test::writeFile(AtomicFileWriter::setAsideCopy(file, number), "an earlier one");
        }
        auto& model = harness.make();
        model.setLanguage(c.language);
        const std::string folder = file.parent_path().string();
        // Puts the settings folder's path in place of the first "<folder>" in a toast text.
        const auto named = [&](std::string text) {
            return text.replace(text.find(folderPlaceholder), folderPlaceholder.size(), folder);
        };

        changeAndSave(harness, 2);
        const std::string prefix =
            c.language == VexoLanguage::en ? "Settings could not be saved: " : "Ayarlar kaydedilemedi: ";
        EXPECT_EQ(model.toastMessage(), prefix + file.string() + named(c.toast));
        // The log line uses the English text from cases[0] whatever the language.
        EXPECT_EQ(harness.logLinesWith("error lifecycle: Settings could not be saved: " + file.string() +
                                       named(cases[0].toast)),
                  1u);

        // An old copy removed: the file goes aside under that name and the settings are saved.
        std::filesystem::remove(AtomicFileWriter::setAsideCopy(file, 4));
        changeAndSave(harness, 3);
        EXPECT_EQ(savedRefreshInterval(file), 3);
        std::string kept;
        // A false result from FileContents::read means the read succeeded, as in the other checks;
        // the freed copy number 4 now holds the old file's text.
        EXPECT_FALSE(FileContents::read(AtomicFileWriter::setAsideCopy(file, 4), kept));
        EXPECT_EQ(kept, "not a settings document");
        EXPECT_EQ(model.toastMessage(),
                  c.language == VexoLanguage::en ? "Settings saved again" : "Ayarlar yeniden kaydedildi");
    }
}

TEST(KesraStudioViewModelConfig, AReadOnlyDataFolderOrAnUnreadableFileIsToldAsTheSystemsReason) {
    // Permission bits do not stop the superuser, so both saves would succeed and the test could
    // not fail as meant.
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
    struct Case {
        const char* name;
        std::function<void(const test::ViewModelHarness&)> block;
        std::function<void(const test::ViewModelHarness&)> unblock;
    };
    const Case cases[] = {
        {"read-only folder", [](const auto& h) { ::chmod(h.dir.path().c_str(), 0500); },
         [](const auto& h) { ::chmod(h.dir.path().c_str(), 0700); }},
        {"unreadable file",
         [](const auto& h) {
             // A file is saved first so that mode 0 has a file to lock; 0600 restores read and
             // write.
             KesraConfigStore(h.configFile()).save(KesraAppConfiguration::makeDefault());
             ::chmod(h.configFile().c_str(), 0);
         },
         [](const auto& h) { ::chmod(h.configFile().c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelHarness harness;
        auto& model = harness.make();
        c.block(harness);
        // In both cases the toast carries the system's message for the settings path.
        const std::string reason = harness.configFile().string() + ": Permission denied";
        changeAndSave(harness, 2);
        EXPECT_EQ(model.toastMessage(), "Settings could not be saved: " + reason);
        EXPECT_EQ(harness.logLinesWith("error lifecycle: Settings could not be saved: " + reason), 1u);
        c.unblock(harness);
        // After unblocking, the next change saves and the recovery toast is shown.
        changeAndSave(harness, 3);
        EXPECT_EQ(model.toastMessage(), "Settings saved again");
        EXPECT_EQ(KesraConfigStore(harness.configFile()).load().refreshIntervalSeconds, 3);
    }
}

}  // namespace
}  // namespace vexo
