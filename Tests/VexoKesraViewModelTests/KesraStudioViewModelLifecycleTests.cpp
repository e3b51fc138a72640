/*
 * Tests of the Kesra studio view model's lifecycle, each built on a fresh test::ViewModelHarness:
 * a fake sample source records every SampleOptions request, a manual queue moves time forward, and
 * every file lives under the harness directory. A test first prepares the state the model reads at
 * construction (a saved config, sample shaping, a background runner, blocked files), then calls
 * harness.make(), drains or advances the queue, and checks the snapshot, history, toasts, log
 * lines and files. Save failures are provoked by putting a folder where a file should be
 * (blockWithFolder), and recordToasts keeps the sequence of toasts that follows. Case and language
 * loops build a new harness on every pass, so no state carries between passes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

#include "VexoKesraCore/Services/FlightRecorderService.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// Counts newline characters, so a last line without a trailing newline is not counted.
// FileContents::read reports failure with a truthy result (success is asserted false further
// down), so a missing or unreadable file counts as zero lines.
std::size_t lineCount(const std::filesystem::path& file) {
    std::string text;
    if (FileContents::read(file, text)) return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Construction logs the start line and queues the first sample. Nothing is sampled until the queue
// runs.
TEST(KesraStudioViewModelLifecycle, StartsWithThePlaceholderThenShowsTheFirstSampleWithoutRecordingIt) {
    test::ViewModelHarness harness;
    harness.shape = [](SystemKesraSnapshot& sample) { sample.gpu.modelName = "Sampled GPU"; };
    // The model reads the harness's shape function, so it must be set before make().
    auto& model = harness.make();

    EXPECT_EQ(harness.logLines(),
              (std::vector<std::string>{"info lifecycle: VexoKesra started on Apple M2 (8 Core (4P + 4E))"}));
    // Until the first sample is applied the views show the placeholder.
    EXPECT_EQ(model.snapshot().gpu.modelName, "GPU");
    EXPECT_EQ(model.snapshot().healthReport.score, 100);
    EXPECT_FALSE(model.snapshot().battery.hasBattery);

    // Draining runs only the work already queued: the first sample is taken with full options and
    // applied, but the 350 ms turn stays pending.
    harness.queue->drain();
    ASSERT_EQ(harness.source->requests.size(), 1u);
    EXPECT_EQ(harness.source->requests[0], SystemKesraEngine::SampleOptions::full());
    EXPECT_EQ(model.snapshot().gpu.modelName, "Sampled GPU");
    // The first sample is shown but not added to history, so a session starts with zero recorded
    // samples.
    EXPECT_TRUE(model.history().empty());
    // Published to the suite all the same.
    EXPECT_TRUE(std::filesystem::exists(harness.suiteBus.statusFile(VexoSuiteApp::vexoKesra)));

    // The first turn comes 350 ms later and is recorded.
    harness.queue->advance(349ms);
    // At 349 ms the first turn is one millisecond short, so there is still only the initial
    // request.
    EXPECT_EQ(harness.source->requests.size(), 1u);
    // Reaching exactly 350 ms fires the turn. Its sample is the first one recorded, so history and
    // the session summary both count one.
    harness.queue->advance(1ms);
    EXPECT_EQ(harness.source->requests.size(), 2u);
    EXPECT_EQ(model.history().size(), 1u);
    EXPECT_EQ(model.sessionSummary().sampleCount, 1);
}

// Checks how the polling interval follows the config and window visibility, and that pause stops
// the loop but not explicit sample requests.
TEST(KesraStudioViewModelLifecycle, TurnsFollowTheIntervalAndPauseTakesNoSamples) {
    test::ViewModelHarness harness;
    auto config = KesraAppConfiguration::makeDefault();
    config.refreshIntervalSeconds = 1;
    // The interval is saved before make() because the model reads config.json only at
    // construction.
    KesraConfigStore(harness.configFile()).save(config);
    auto& model = harness.make();
    auto& requests = harness.source->requests;

    harness.queue->advance(350ms);  // first sample and the first turn
    ASSERT_EQ(requests.size(), 2u);
    // With a 1 s interval, 3 s yields three more turns: 2 + 3 = 5 requests. Each request asks for
    // 8 processes while the studio window is visible.
    harness.queue->advance(3s);  // Studio visible: every second
    EXPECT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests.back().processLimit, 8);

    harness.queue->advance(1s);
    // Enabling the HUD leaves something on screen other than the studio window. The expectations
    // below still see background options and the 2 s floor once the window is hidden.
    model.updateConfig([](KesraAppConfiguration& c) { c.hud.isEnabled = true; });
    // Nothing visible: background options and a 2 s floor.
    model.setStudioWindowVisible(false);
    const auto before = requests.size();
    harness.queue->advance(1s);  // the turn due now still waits the interval it was given
    harness.queue->advance(4s);
    // Worked count: the turn already due fires at +1 s with the interval it was scheduled with.
    // Later turns use the 2 s floor and fire at +3 s and +5 s, which gives three requests in the 5
    // s. Background requests ask for 5 processes.
    EXPECT_EQ(requests.size() - before, 3u);
    EXPECT_EQ(requests.back().processLimit, 5);

    // Pausing stops scheduling turns and shows a toast. The 20 s advance that follows must add no
    // request.
    model.togglePause();
    EXPECT_EQ(model.toastMessage(), "Live telemetry paused");
    const auto paused = requests.size();
    harness.queue->advance(20s);
    EXPECT_EQ(requests.size(), paused);
    const auto recorded = model.history().size();
    model.sampleNow();  // callers decide about the pause
    harness.queue->drain();
    EXPECT_EQ(requests.size(), paused + 1);
    EXPECT_EQ(requests.back().minProcessRefreshSeconds, 6);  // background ignores the full-process request
    // An explicit sample taken during the pause is still recorded in history.
    EXPECT_EQ(model.history().size(), recorded + 1);
}

// The source throws on its second and third calls. The test checks that the last good snapshot
// stays, that the loop reschedules after each failure, and that the run of failures is logged
// once.
TEST(KesraStudioViewModelLifecycle, ASampleSourceThatThrowsOnceKeepsTheSnapshotAndTheLoopGoesOn) {
    test::ViewModelHarness harness;
    // On a thread of its own, as on the worker: an exception leaving it would end the process.
    harness.runInBackground = [](std::function<void()> job) { std::thread(std::move(job)).join(); };
    int taken = 0;
    harness.source->next = [&](const SystemKesraEngine::SampleOptions&) {
        const int index = taken++;
        // Index 0 is the unrecorded first sample, indices 1 and 2 are the failing turns, and index
        // 3 is the first recorded success.
        if (index == 1 || index == 2) throw std::runtime_error("sensor bus gone");
        SystemKesraSnapshot sample = SystemKesraSnapshot::placeholder(harness.now());
        sample.gpu.modelName = "sample " + std::to_string(index);
        return sample;
    };
    auto& model = harness.make();
    harness.queue->drain();
    EXPECT_EQ(model.snapshot().gpu.modelName, "sample 0");

    harness.queue->advance(350ms);  // the first turn's sample fails
    // Two calls so far: the first sample and the failed first turn. The snapshot still shows
    // sample 0 and nothing was recorded.
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(model.snapshot().gpu.modelName, "sample 0");
    EXPECT_TRUE(model.history().empty());
    harness.queue->advance(model.pollingInterval());  // the next turn was scheduled: it fails again
    EXPECT_EQ(taken, 3);
    harness.queue->advance(model.pollingInterval());  // and then succeeds
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(model.snapshot().gpu.modelName, "sample 3");
    // History has one entry, not two, because sample 0 was the unrecorded first sample.
    EXPECT_EQ(model.history().size(), 1u);
    harness.queue->advance(model.pollingInterval());
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(model.history().size(), 2u);

    // One line for the run of failures.
    const auto lines = harness.logLines();
    // Two consecutive failures produce a single error line, not one per failed turn.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error sampling: Sampling failed: sensor bus gone"), 1);
}

TEST(KesraStudioViewModelLifecycle, SiblingStatusesDatedCenturiesAwayAreIgnoredFromTheFirstSample) {
    // Dates a file may hold more than 292 years from now: the first sample reads them without
    // overflow (the sanitized build ends the program on one) and takes none of them.
    for (const char* date : {"1700-01-01T00:00:00Z", "2400-01-01T00:00:00Z"}) {
        // A new harness per date, so the halt status and blackbox file of one pass never reach the
        // next.
        test::ViewModelHarness harness;
        const auto self = static_cast<std::int32_t>(::getpid());
        // The status is built with this process's pid and the harness clock, then only its
        // timestamp is replaced with the far date.
        Json halt = toJSON(VexoHaltLiveStatus{harness.now(), self, 1, 0, 0, {}, 0, {}, std::nullopt, 0, 0});
        halt["timestamp"] = date;
        test::writeFile(harness.suiteBus.statusFile(VexoSuiteApp::vexoHalt), halt.dump());
        Json blackbox = toJSON(BlackboxMinuteRecord{.id = UUID::random(), .timestamp = harness.now()});
        blackbox["timestamp"] = date;
        // One blackbox minute is written with the far date before the model starts, so loading at
        // start has to parse it.
        test::writeFile(harness.dir / "blackbox-24h.jsonl", blackbox.dump() + "\n");

        auto& model = harness.make();
        // 61 s is past the 60 s of samples after which a blackbox minute closes, so exactly one
        // new minute is recorded.
        harness.queue->advance(61s);
        EXPECT_FALSE(model.suiteHaltStatus()) << date;
        // The pre-written far-dated minute is not loaded. Only the minute recorded during the run
        // is present.
        EXPECT_EQ(model.blackboxRecords().size(), 1u) << date;  // only the minute just recorded
    }
}

TEST(KesraStudioViewModelLifecycle, FilesAndFoldersArePrivateWhateverTheUmask) {
    // With umask 0 nothing masks permission bits, so the 0700/0600 checks below hold only if every
    // file and folder is created with explicit private modes.
    test::ScopedUmask anyoneMayWrite(0);
    test::ViewModelHarness harness;
    harness.memraInstalled = true;  // the one-time migration writes a user default
    auto& model = harness.make();
    // The 61 s advance also closes one blackbox minute. The flight recording and the config change
    // then add flight-recordings.json and config.json.
    harness.queue->advance(61s);  // samples, a status, a blackbox minute, log lines
    model.startFlightRecording("run");
    harness.queue->advance(2s);
    model.stopFlightRecording();
    model.updateConfig([](KesraAppConfiguration& c) { c.refreshIntervalSeconds = 3; });
    harness.queue->advance(1s);  // the settings are saved

    std::size_t files = 0, folders = 0;
    // Walks every entry under the harness directory, so any file or folder made with wider bits
    // fails the test, whatever its name.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.dir.path())) {
        if (entry.is_directory()) {
            ++folders;
            EXPECT_EQ(test::permissionBits(entry.path()), 0700u) << entry.path();
        } else {
            ++files;
            EXPECT_EQ(test::permissionBits(entry.path()), 0600u) << entry.path();
        }
    }
    // Confirms the paths the steps above should have created, so the permission walk cannot pass
    // on an empty tree.
    for (const char* made : {"config.json", "blackbox-24h.jsonl", "flight-recordings.json", "logs",
                             "suite/vexokesra-live.json", "defaults"}) {
        EXPECT_TRUE(std::filesystem::exists(harness.dir / made)) << made;
    }
    EXPECT_GE(folders, 3u);
    EXPECT_GE(files, 5u);
}

// Checks that alerts are added newest first, capped at maxAlerts, and each fired alert raises a
// toast, a warning log line and a system notification.
TEST(KesraStudioViewModelLifecycle, NewAlertsGoFirstAreCappedAndAnnounced) {
    test::ViewModelHarness harness;
    auto config = KesraAppConfiguration::makeDefault();
    config.refreshIntervalSeconds = 10;
    config.alerts.alertsEnabled = true;
    config.alerts.cooldownSeconds = 5;
    config.alerts.systemNotificationsEnabled = true;
    KesraConfigStore(harness.configFile()).save(config);
    // Every sample reports 120 °C on the CPU. The 5 s cooldown is shorter than the 10 s interval,
    // so every recorded turn fires the alert again.
    harness.shape = [](SystemKesraSnapshot& sample) { sample.thermal.cpuAverageCelsius = 120; };
    auto& model = harness.make();

    // The 350 ms turn is the first recorded sample and raises the first alert.
    harness.queue->advance(350ms);
    ASSERT_EQ(model.alerts().size(), 1u);  // the unrecorded first sample raised none
    EXPECT_EQ(model.alerts()[0].kind, KesraAlertKind::highCPUTemperature);
    EXPECT_EQ(model.toastMessage(), model.alerts()[0].messageEN);
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(harness.logLines().back(), "warn alerts: Alert fired [highCPUTemperature]: " + model.alerts()[0].messageEN);
    // System notifications are enabled, so the alert is also delivered once through the
    // notification service.
    ASSERT_EQ(harness.notificationService->deliveries.size(), 1u);

    // 104 more turns at 10 s each give 105 alerts in all. The list keeps only maxAlerts of them,
    // while all 105 are delivered as notifications.
    harness.queue->advance(10s * 104);
    ASSERT_EQ(model.alerts().size(), KesraStudioViewModel::maxAlerts);
    // Newest first.
    EXPECT_GT(model.alerts().front().timestamp, model.alerts().back().timestamp);
    // The front alert carries the latest snapshot's timestamp, which confirms newest-first order.
    EXPECT_EQ(model.alerts().front().timestamp, model.snapshot().timestamp);
    EXPECT_EQ(harness.notificationService->deliveries.size(), 105u);
}

TEST(KesraStudioViewModelLifecycle, TheBlackboxClosesAMinuteAfterSixtySecondsOfSamples) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    const auto file = harness.dir / "blackbox-24h.jsonl";
    // At 59 s the first minute is still open, so neither the file nor the in-memory records hold
    // it.
    harness.queue->advance(59s);
    EXPECT_EQ(lineCount(file), 0u);
    EXPECT_TRUE(model.blackboxRecords().empty());
    // At 61 s the 60 s of samples are complete, and the minute is written as one line and kept in
    // memory.
    harness.queue->advance(2s);
    EXPECT_EQ(lineCount(file), 1u);
    EXPECT_EQ(model.blackboxRecords().size(), 1u);
}

/// Why a save fails with a folder in the file's place: no write can replace it, whoever runs the test.
std::string blockWithFolder(const std::filesystem::path& file) {
    // The file is removed first so that create_directories does not meet a regular file at that
    // path.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    // The returned text has the same form as a save failure, "path: message", so tests can look
    // for the exact failure line.
    return file.string() + ": " + std::make_error_code(std::errc::is_a_directory).message();
}

/// Keeps every toast the view model shows in `toasts`, in order.
void recordToasts(KesraStudioViewModel& model, std::vector<std::string>& toasts) {
    // The lambda captures the model and the vector by reference. It stores a toast only when one
    // is shown and it differs from the last stored one, so repeated stateChanged emissions for the
    // same toast add one entry.
    QObject::connect(&model, &KesraStudioViewModel::stateChanged, [&model, &toasts] {
        if (model.toastMessage() && (toasts.empty() || toasts.back() != *model.toastMessage())) {
            toasts.push_back(*model.toastMessage());
        }
    });
}

// Runs for both files and both interface languages: a blocked save shows and logs its failure each
// time it is asked for, and the first save that works again is announced once and writes
// everything kept in memory.
TEST(KesraStudioViewModelLifecycle, ABlackboxOrRecordingsSaveThatFailsIsToldOncePerCauseAndOnceWhenItWorksAgain) {
    struct Case {
        const char* file;
        const char* category;
        const char* subjectEN;
        // Performs one user-requested save. The blackbox case advances 5 s before capturing the
        // current minute, and the recording case records for 5 s before stopping.
        std::function<void(KesraStudioViewModel&, test::ViewModelHarness&)> save;
    };
    const Case files[] = {
        {"blackbox-24h.jsonl", "blackbox", "24h Blackbox",
         [](KesraStudioViewModel& model, test::ViewModelHarness& harness) {
             harness.queue->advance(5s);
             model.flushBlackboxNow();
         }},
        {"flight-recordings.json", "flight-recorder", "Flight recordings",
         [](KesraStudioViewModel& model, test::ViewModelHarness& harness) {
             model.startFlightRecording("Run");
             harness.queue->advance(5s);
             model.stopFlightRecording();
         }},
    };
    struct Language {
        VexoLanguage language;
        const char* failure;
        const char* savedAgain;
        // Only a prefix is stored, because the success toast of a recording continues with the
        // run's label.
        const char* success;  // the start of the command's own toast
    };
    const std::map<std::string, std::vector<Language>> languages{
        {"blackbox",
         {{VexoLanguage::en, "24h Blackbox could not be saved: ", "24h Blackbox saved again",
           "Captured current minute"},
          {VexoLanguage::tr, "24s Kara Kutu kaydedilemedi: ", "24s Kara Kutu yeniden kaydedildi", "Güncel dakika"}}},
        {"flight-recorder",
         {{VexoLanguage::en, "Flight recordings could not be saved: ", "Flight recordings saved again",
           "Saved recording: "},
          {VexoLanguage::tr, "Görev kayıtları kaydedilemedi: ", "Görev kayıtları yeniden kaydedildi",
           "Kayıt saklandı: "}}},
    };
    for (const Case& c : files) {
        for (const Language& l : languages.at(c.category)) {
            // The trace names the file and language, so a failure points at the right pass.
            SCOPED_TRACE(std::string(c.file) + " " + std::string(l.language.rawValue()));
            test::ViewModelHarness harness;
            auto& model = harness.make();
            model.setLanguage(l.language);
            std::vector<std::string> toasts;
            recordToasts(model, toasts);
            const auto file = harness.dir / c.file;
            // Log lines are built from the English subject whatever the interface language, as the
            // expected log text shows.
            const std::string logFailure = std::string("error ") + c.category + ": " + c.subjectEN + " could not be saved: ";
            const std::string logAgain = std::string("info ") + c.category + ": " + c.subjectEN + " saved again";
            // Counts toasts that begin with the command's success prefix, so a success shown and
            // then replaced by the failure is still caught.
            const auto successes = [&] {
                return std::count_if(toasts.begin(), toasts.end(),
                                     [&](const std::string& toast) { return toast.starts_with(l.success); });
            };

            // The command the user gave fails: only the failure is shown, never the success first.
            const std::string reason = blockWithFolder(file);
            // With a folder in the file's place, the first requested save fails. The toast is the
            // localized prefix followed by the "path: message" reason.
            c.save(model, harness);
            EXPECT_EQ(model.toastMessage(), l.failure + reason);
            EXPECT_TRUE(model.toastIsError());
            EXPECT_EQ(successes(), 0);
            EXPECT_EQ(harness.logLinesWith(logFailure + reason), 1u);

            // The same cause again: shown and logged again, since the user asked.
            harness.queue->advance(5s);
            // The list is cleared so the checks below see only the toasts of the second save.
            toasts.clear();
            c.save(model, harness);
            ASSERT_FALSE(toasts.empty());
            EXPECT_EQ(toasts.back(), l.failure + reason);
            EXPECT_EQ(successes(), 0);
            EXPECT_TRUE(model.toastIsError());
            // The same cause is logged a second time because the save was requested by the user,
            // not retried in the background.
            EXPECT_EQ(harness.logLinesWith(logFailure + reason), 2u);
            // A run that was not written is never logged as saved.
            const auto lines = harness.logLines();
            // No line may claim a flight recording was saved while its file could not be written.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& line) {
                                        return line.starts_with("info flight-recorder: Flight recording saved");
                                    }),
                      0);

            // Saving works again: said once, with everything kept in memory written, then nothing more.
            std::filesystem::remove(file);
            // With the folder gone, this save succeeds and shows the "saved again" notice instead
            // of the command's usual success toast. The notice is logged once.
            c.save(model, harness);
            EXPECT_EQ(model.toastMessage(), l.savedAgain);
            EXPECT_FALSE(model.toastIsError());
            EXPECT_EQ(harness.logLinesWith(logAgain), 1u);
            // A second working save shows the normal success toast and adds no further "saved
            // again" line.
            c.save(model, harness);
            EXPECT_TRUE(model.toastMessage() && model.toastMessage()->starts_with(l.success));
            EXPECT_EQ(harness.logLinesWith(logAgain), 1u);
            EXPECT_EQ(harness.logLinesWith(logFailure + reason), 2u);
            if (std::string(c.category) == "blackbox") {
                // Worked count: two failed saves and two working ones each produced a minute or a
                // run. All four were kept in memory and are on disk after the first working save.
                EXPECT_EQ(lineCount(file), 4u);
            } else {
                EXPECT_EQ(model.flightRuns().size(), 4u);
                EXPECT_EQ(FlightRecorderService(file).allRuns().size(), 4u);
            }
        }
    }
}

// A file found unusable at start whose copies' names are all taken cannot be moved aside, so it is
// not replaced: a capture or a recording the user asks for then says so, and where to make room,
// never that it was saved.
TEST(KesraStudioViewModelLifecycle, ASaveThatMayNotReplaceAnUnreadableFileShowsOnlyWhy) {
    // Checks a save when the file found at start cannot be read and cannot be moved aside. The
    // toast explains why and where room can be made, no success toast appears, and the file is
    // left in place.
    const struct {
        const char* file;
        const char* failure;
        const char* success;
        std::function<void(KesraStudioViewModel&, test::ViewModelHarness&)> save;
    } cases[] = {
        {"blackbox-24h.jsonl", "24h Blackbox could not be saved: ", "Captured current minute",
         [](KesraStudioViewModel& model, test::ViewModelHarness& harness) {
             harness.queue->advance(5s);
             model.flushBlackboxNow();
         }},
        {"flight-recordings.json", "Flight recordings could not be saved: ", "Saved recording: ",
         [](KesraStudioViewModel& model, test::ViewModelHarness& harness) {
             model.startFlightRecording("Run");
             harness.queue->advance(5s);
             model.stopFlightRecording();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::ViewModelHarness harness;
        const auto file = harness.dir / c.file;
        // A folder with content takes the file's place, so reading it fails at start and it cannot
        // simply be replaced.
        std::filesystem::create_directories(file / "inner");  // unreadable whoever runs the test
        // Every set-aside copy name from 1 to setAsideCopies is filled, so the unusable file has
        // nowhere to be moved. write returns a falsy value on success.
        for (int number = 1; number <= AtomicFileWriter::setAsideCopies; ++number) {
            ASSERT_FALSE(AtomicFileWriter::write(AtomicFileWriter::setAsideCopy(file, number), "earlier", 0600));
        }
        auto& model = harness.make();
        std::vector<std::string> toasts;
        recordToasts(model, toasts);
        c.save(model, harness);
        EXPECT_TRUE(model.toastIsError());
        ASSERT_TRUE(model.toastMessage());
        // The toast begins with the localized failure and the file's path, and ends by naming the
        // folder where old copies can be removed.
        EXPECT_TRUE(model.toastMessage()->starts_with(std::string(c.failure) + file.string() + ": "))
            << *model.toastMessage();
        EXPECT_TRUE(model.toastMessage()->ends_with(" is taken in " + file.parent_path().string() +
                                                    "; old copies there can be removed"))
            << *model.toastMessage();
        EXPECT_EQ(std::count_if(toasts.begin(), toasts.end(),
                                [&](const std::string& toast) { return toast.starts_with(c.success); }),
                  0);
        // The unreadable folder and its content are still there after the failed save.
        EXPECT_TRUE(std::filesystem::is_directory(file / "inner"));
    }
}

// A recordings file built to be exactly as large as a start may read. Adding one more run would
// push it over the limit, so the save is refused. The test checks the English and Turkish toasts
// and the English log line.
TEST(KesraStudioViewModelLifecycle, RecordingsTooLargeToWriteAreRefusedInTheInterfacesLanguage) {
    struct Case {
        VexoLanguage language;
        std::string failure;  // after the file's path and before the size
        std::string rest;
    };
    const Case cases[] = {
        {VexoLanguage::en, "Flight recordings could not be saved: |: the recordings take ",
         " bytes, more than the 4 MiB a start reads; the file is left as it was"},
        {VexoLanguage::tr, "Görev kayıtları kaydedilemedi: |: görev kayıtları ",
         " bayt tutuyor, bir açılışın okuduğu 4 MiB'tan fazla; dosya olduğu gibi bırakıldı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language.rawValue()));
        test::ViewModelHarness harness;
        // One run whose label an older build took so long that its file just fits what a start reads.
        const auto file = harness.dir / "flight-recordings.json";
        // The run is made in a separate file so that nothing is written to flight-recordings.json
        // before the test writes it.
        FlightRecorderService elsewhere(harness.dir / "elsewhere.json");
        elsewhere.start("old", {harness.now(), harness.steadyNow()});
        elsewhere.ingest(SystemKesraSnapshot::placeholder(harness.now()), harness.steadyNow());
        auto old = *elsewhere.stop(harness.steadyNow() + 1s);
        // bare is the pretty-printed size with the three-character label "old". A label of
        // maxFileBytes − bare + 3 characters therefore makes the file exactly maxFileBytes. For
        // example, with bare = 500 the label has maxFileBytes − 497 characters and the file has
        // 500 − 3 + maxFileBytes − 497 = maxFileBytes bytes.
        const auto bare = toJSON(std::vector{old}).dump(2).size();
        old.label = std::string(FlightRecorderService::maxFileBytes - bare + 3, 'x');
        ASSERT_FALSE(AtomicFileWriter::write(file, toJSON(std::vector{old}).dump(2), 0600));
        auto& model = harness.make();
        model.setLanguage(c.language);
        // A second run is recorded after the full file was loaded, so saving both would exceed the
        // limit.
        model.startFlightRecording("New");
        harness.queue->advance(5s);
        model.stopFlightRecording();

        ASSERT_TRUE(model.toastMessage());
        const std::string toast = *model.toastMessage();
        // The "|" in each expected failure marks where the file's path goes. The size in bytes is
        // left unchecked between the start and the end of the toast.
        const auto bar = c.failure.find('|');
        const std::string start = c.failure.substr(0, bar) + file.string() + c.failure.substr(bar + 1);
        EXPECT_TRUE(toast.starts_with(start)) << toast;
        EXPECT_TRUE(toast.ends_with(c.rest)) << toast;
        EXPECT_TRUE(model.toastIsError());
        // The log keeps the English words.
        const auto lines = harness.logLines();
        // Whatever the interface language, the last log line has the English wording.
        EXPECT_TRUE(lines.back().starts_with("error flight-recorder: Flight recordings could not be saved: " +
                                             file.string() + ": the recordings take "))
            << lines.back();
    }
}

// Files larger than a start reads are skipped at start, with one toast in the current language.
// They are then moved aside to copy 1, not overwritten, by the next saves.
TEST(KesraStudioViewModelLifecycle, AFileTooLargeToReadIsToldAtTheStartInTheInterfacesLanguageAndKept) {
    const std::string settingsEN =
        "<dir>/config.json is larger than the 4 MiB a start reads: the default settings are in use; the file is "
        "kept, and moved aside rather than overwritten at the next save";
    const std::string recordingsEN =
        "<dir>/flight-recordings.json is larger than the 4 MiB a start reads: no flight recordings are shown; the "
        "file is kept, and moved aside rather than overwritten at the next save";
    const std::string settingsTR =
        "<dir>/config.json bir açılışın okuduğu 4 MiB'tan büyük: varsayılan ayarlar kullanılıyor; dosya korunuyor ve "
        "bir sonraki kayıtta üzerine yazılmadan kenara alınacak";
    const std::string recordingsTR =
        "<dir>/flight-recordings.json bir açılışın okuduğu 4 MiB'tan büyük: görev kaydı gösterilmiyor; dosya "
        "korunuyor ve bir sonraki kayıtta üzerine yazılmadan kenara alınacak";
    struct Case {
        bool settings;
        bool recordings;
        VexoLanguage language;
        std::string toast;
    };
    const Case cases[] = {
        {true, false, VexoLanguage::en, settingsEN},
        {false, true, VexoLanguage::en, recordingsEN},
        {true, true, VexoLanguage::en, settingsEN + ". " + recordingsEN},
        {true, true, VexoLanguage::tr, settingsTR + ". " + recordingsTR},
        {false, false, VexoLanguage::en, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.settings) + std::to_string(c.recordings) + std::string(c.language.rawValue()));
        test::ViewModelHarness harness;
        // The language is set before make() because the oversize toast is composed while the model
        // starts.
        VexoLanguage::setCurrent(c.language);
        const auto settings = harness.configFile();
        const auto recordings = harness.dir / "flight-recordings.json";
        // 20 000 000 bytes is well above the 4 MiB a start reads. The sparse files avoid writing
        // that much data.
        constexpr std::uintmax_t size = 20'000'000;
        if (c.settings) test::writeSparseFile(settings, size);
        if (c.recordings) test::writeSparseFile(recordings, size);
        auto& model = harness.make();
        std::string expected = c.toast;
        // Every "<dir>" placeholder is replaced with the harness directory, so the expected text
        // carries the real paths.
        for (auto at = expected.find("<dir>"); at != std::string::npos; at = expected.find("<dir>"))
            expected.replace(at, 5, harness.dir.path().string());
        // With neither file oversized, no toast is shown at start.
        if (expected.empty()) {
            EXPECT_FALSE(model.toastMessage());
            continue;
        }
        EXPECT_EQ(model.toastMessage(), expected);
        EXPECT_TRUE(model.toastIsError());
        // Told once: it is gone after its time, and nothing tells it again.
        harness.queue->advance(10s);
        // After 10 s the start toast has gone and was not shown again.
        EXPECT_FALSE(model.toastMessage());

        // The files are kept whole: moved aside by the saves that follow, never overwritten.
        model.updateConfig([](KesraAppConfiguration& config) { config.refreshIntervalSeconds = 3; });
        // A recording is saved after the settings change, so both oversized files meet a save.
        model.startFlightRecording("After");
        harness.queue->advance(5s);
        model.stopFlightRecording();
        // The new settings and the single new run are readable from the original paths, so the
        // saves went into fresh files there.
        EXPECT_EQ(KesraConfigStore(settings).load().refreshIntervalSeconds, 3);
        EXPECT_EQ(FlightRecorderService(recordings).allRuns().size(), 1u);
        if (c.settings) {
            // Set-aside copy 1 keeps the full 20 000 000-byte original.
            EXPECT_EQ(std::filesystem::file_size(AtomicFileWriter::setAsideCopy(settings, 1)), size);
        }
        if (c.recordings) {
            EXPECT_EQ(std::filesystem::file_size(AtomicFileWriter::setAsideCopy(recordings, 1)), size);
        }
    }
}

// The live status file is written on every turn. Each cause of failure is logged once and each
// recovery once, and the user never gets a toast about it.
TEST(KesraStudioViewModelLifecycle, ALiveStatusThatCannotBeWrittenIsLoggedOncePerCauseAndOnceWhenItIsAgain) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    std::vector<std::string> toasts;
    recordToasts(model, toasts);
    const auto file = harness.suiteBus.statusFile(VexoSuiteApp::vexoKesra);
    const std::string failure = "error suite: Live status could not be saved: ";
    const std::string again = "info suite: Live status saved again";
    harness.queue->advance(5s);
    // After 5 s the status file exists as a regular file, so blocking it below replaces a real
    // file.
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    const std::string folderReason = blockWithFolder(file);
    // Many turns fail during 20 s, but the same cause produces a single log line.
    harness.queue->advance(20s);
    EXPECT_EQ(harness.logLinesWith(failure + folderReason), 1u);
    std::filesystem::remove(file);
    harness.queue->advance(20s);
    EXPECT_EQ(harness.logLinesWith(again), 1u);
    // After the recovery the suite bus can read a status for the latest snapshot's timestamp.
    EXPECT_TRUE(harness.suiteBus.readKesraStatus(model.snapshot().timestamp, 18));

    // Another cause is told in its turn, and working again once more.
    if (::geteuid() != 0) {
        // Skipped when running as root, since root ignores permission bits. Here the folder keeps
        // read and execute but loses write, so creating the status file fails with permission
        // denied, a cause different from the folder.
        std::filesystem::permissions(file.parent_path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        harness.queue->advance(20s);
        // Write permission is restored before the next 20 s, so that interval logs the second
        // recovery.
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
        const std::string deniedReason =
            file.string() + ": " + std::make_error_code(std::errc::permission_denied).message();
        EXPECT_EQ(harness.logLinesWith(failure + deniedReason), 1u);
        harness.queue->advance(20s);
        EXPECT_EQ(harness.logLinesWith(again), 2u);
    }
    // The user never saw a file of the suite's in a toast.
    EXPECT_EQ(std::count_if(toasts.begin(), toasts.end(),
                            [](const std::string& toast) { return toast.find("Live status") != std::string::npos; }),
              0);
}

// A blocked blackbox minute is logged while sampling and written with the next minute once the
// path is free. At quit, both failing saves are logged before the final lifecycle line.
TEST(KesraStudioViewModelLifecycle, AMinuteOrARunThatCannotBeSavedIsLoggedWhileSamplingAndAtQuitBeforeTheLastLine) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    const auto blackbox = harness.dir / "blackbox-24h.jsonl";
    const auto recordings = harness.dir / "flight-recordings.json";

    // The minute that closes while sampling.
    const std::string blackboxReason = blockWithFolder(blackbox);
    // The minute closes and stays in memory although its save failed, and the failure is logged
    // once.
    harness.queue->advance(61s);
    EXPECT_EQ(model.blackboxRecords().size(), 1u);
    const std::string blackboxFailure = "error blackbox: 24h Blackbox could not be saved: " + blackboxReason;
    EXPECT_EQ(harness.logLinesWith(blackboxFailure), 1u);
    std::filesystem::remove(blackbox);
    // Another 60 s closes a second minute. The save now works and writes both minutes: two lines.
    harness.queue->advance(60s);
    EXPECT_EQ(harness.logLinesWith("info blackbox: 24h Blackbox saved again"), 1u);
    EXPECT_EQ(lineCount(blackbox), 2u);

    // Both files fail at quit: each failure is in the log before the last line.
    blockWithFolder(blackbox);
    // Both paths are blocked again before quitting. The flight recording is still open when
    // terminate runs.
    const std::string recordingsReason = blockWithFolder(recordings);
    model.startFlightRecording("Quit");
    harness.queue->advance(5s);
    model.handleApplicationWillTerminate();
    const auto lines = harness.logLines();
    ASSERT_GE(lines.size(), 3u);
    // Order at quit: the recordings failure, then the blackbox failure, then the clean termination
    // line as the very last entry.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{
                  "error flight-recorder: Flight recordings could not be saved: " + recordingsReason,
                  blackboxFailure,
                  "info lifecycle: VexoKesra terminating cleanly",
              }));
}

// Quitting writes the open blackbox minute, removes the live status, stops the LAN portal, writes
// one "allow" charge control because charging was paused and restoreOnQuit is set, and saves a
// pending config change without a second write later.
TEST(KesraStudioViewModelLifecycle, QuittingGivesTheMachineBackAndKeepsAChangeMadeJustBefore) {
    test::ViewModelHarness harness;
    auto config = KesraAppConfiguration::makeDefault();
    config.lanPortalEnabled = true;
    config.chargeLimit.restoreOnQuit = true;
    KesraConfigStore(harness.configFile()).save(config);
    // Every sample reports hardware charging paused, which is the state restoreOnQuit undoes at
    // quit.
    harness.shape = [](SystemKesraSnapshot& sample) { sample.batteryCells.hardwareChargingPaused = true; };
    auto& model = harness.make();
    harness.queue->advance(5s);
    const auto statusFile = harness.suiteBus.statusFile(VexoSuiteApp::vexoKesra);
    ASSERT_TRUE(std::filesystem::exists(statusFile));

    model.updateConfig([](KesraAppConfiguration& c) { c.refreshIntervalSeconds = 7; });
    // Only 100 ms pass, so the debounced save of the change is still pending when quitting.
    harness.queue->advance(100ms);
    // Earlier portal calls are cleared so only what terminate does is checked.
    harness.lan->calls.clear();
    model.handleApplicationWillTerminate();

    // The open minute is written, the status file removed, the portal stopped, charging allowed.
    EXPECT_EQ(lineCount(harness.dir / "blackbox-24h.jsonl"), 1u);
    EXPECT_FALSE(std::filesystem::exists(statusFile));
    EXPECT_EQ(harness.lan->calls, (std::vector<std::string>{"stop"}));
    // Exactly one charge write: the allow action with false as its second value.
    ASSERT_EQ(harness.chargeWrites.size(), 1u);
    EXPECT_EQ(harness.chargeWrites[0].first, ChargeControlAction::allow);
    EXPECT_FALSE(harness.chargeWrites[0].second);
    // The change 0.1 s before quitting is on disk, and the debounced save does not write again.
    EXPECT_EQ(KesraConfigStore(harness.configFile()).load().refreshIntervalSeconds, 7);
    EXPECT_EQ(harness.logLines().back(), "info lifecycle: VexoKesra terminating cleanly");
    // The modification time is taken after quitting. It must not change when the pending debounced
    // save would have run.
    const auto written = std::filesystem::last_write_time(harness.configFile());
    harness.queue->advance(1s);
    EXPECT_EQ(std::filesystem::last_write_time(harness.configFile()), written);
}

// Samples are published to subscribers on the worker and applied on the main queue. A sample still
// running on the worker when the model is destroyed is not published.
TEST(KesraStudioViewModelLifecycle, ASubscriberSeesTheSamplesTheViewModelAppliesAndNoneOnceItIsGone) {
    test::ViewModelHarness harness;
    std::vector<std::function<void()>> waiting;  // the worker, run by hand
    // The jobs are moved out before they run, so a job queued while running waits for the next
    // call. The moved-from vector is cleared so it is surely empty.
    const auto runWorker = [&waiting] {
        auto jobs = std::move(waiting);
        waiting.clear();
        for (auto& job : jobs) job();
    };
    // Background jobs are only stored, so the test decides when the worker runs.
    harness.runInBackground = [&waiting](std::function<void()> job) { waiting.push_back(std::move(job)); };
    int taken = 0;
    // Each sample is named after the order in which it was taken, so the order of seen and applied
    // can be compared.
    harness.shape = [&taken](SystemKesraSnapshot& sample) { sample.gpu.modelName = "sample " + std::to_string(taken++); };
    auto& model = harness.make();
    std::vector<std::string> seen;
    std::vector<std::string> applied;
    model.subscribeToSamples([&seen](const HardwareProfile& profile, const SystemKesraSnapshot& sample) {
        EXPECT_EQ(profile.chipName, "Apple M2");
        seen.push_back(sample.gpu.modelName);
    });
    model.onTelemetryUpdated = [&applied](const SystemKesraSnapshot& sample, const auto&, const auto&) {
        applied.push_back(sample.gpu.modelName);
    };

    // Runs the first sample on the worker, then drains the main queue to apply it.
    runWorker();
    harness.queue->drain();
    EXPECT_TRUE(model.history().empty());  // the first sample is shown, not recorded
    harness.queue->advance(350ms);
    // Requested while the turn's sample is still stored, so two jobs wait for the worker.
    model.sampleNow();  // asked while the turn's sample is still on the worker
    runWorker();
    // Three samples reached subscribers, but only the first was applied, because the main queue
    // has not yet run the work posted for the other two.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(applied.size(), 1u);  // published on the worker, applied on the main thread
    harness.queue->drain();
    // Both the turn's sample and the explicit one are recorded after draining.
    EXPECT_EQ(model.history().size(), 2u);
    harness.queue->advance(model.pollingInterval());  // the turn scheduled after the turn's sample
    runWorker();
    harness.queue->drain();
    // All four samples are applied in the order taken, and subscribers saw the same sequence.
    EXPECT_EQ(applied, (std::vector<std::string>{"sample 0", "sample 1", "sample 2", "sample 3"}));
    EXPECT_EQ(seen, applied);
    EXPECT_EQ(model.snapshot().gpu.modelName, "sample 3");

    // A sample still on the worker when the view model goes is never published.
    harness.queue->advance(model.pollingInterval());
    // One turn's job is stored and waits for the worker when the model goes.
    ASSERT_EQ(waiting.size(), 1u);
    harness.viewModel.reset();
    // The job still runs and takes the fifth sample, but nothing is published after the model was
    // destroyed.
    runWorker();
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(seen.size(), 4u);
}

// With the other app installed, the HUD and tray metric lists gain virtualMemory once. A user
// default is set and the lists are saved, and a later start does not migrate again.
TEST(KesraStudioViewModelLifecycle, MigratesTheMetricListsOnceWhenVexoMemraIsInstalled) {
    using M = KesraMetricKind;
    test::ViewModelHarness harness;
    harness.memraInstalled = true;
    auto config = KesraAppConfiguration::makeDefault();
    // The HUD list has memory twice, so the expected result shows where the entry goes when memory
    // repeats.
    config.hud.enabledMetrics = {M::cpu, M::memory, M::temperature, M::memory};
    config.tray.enabledMetrics = {M::cpu, M::power};
    KesraConfigStore(harness.configFile()).save(config);

    auto& model = harness.make();
    // Worked lists: in the HUD virtualMemory is placed right after the first memory. The tray list
    // has no memory, so virtualMemory is appended at the end.
    const std::vector<M> hud{M::cpu, M::memory, M::virtualMemory, M::temperature, M::memory};
    const std::vector<M> tray{M::cpu, M::power, M::virtualMemory};
    EXPECT_EQ(model.config().hud.enabledMetrics, hud);
    EXPECT_EQ(model.config().tray.enabledMetrics, tray);
    EXPECT_TRUE(model.isVexoMemraInstalled());
    // The migration flag is stored in the standard user defaults under the model's key.
    EXPECT_TRUE(UserDefaults::standard()->boolean(KesraStudioViewModel::migrationDefaultsKey));
    const auto saved = KesraConfigStore(harness.configFile()).load();
    EXPECT_EQ(saved.hud.enabledMetrics, hud);
    EXPECT_EQ(saved.tray.enabledMetrics, tray);

    // Never again, even after the lists lost the entry.
    harness.viewModel.reset();
    // The unmigrated config is saved again. The next model keeps it as is because the flag is
    // already set.
    KesraConfigStore(harness.configFile()).save(config);
    EXPECT_EQ(harness.make().config().hud.enabledMetrics, config.hud.enabledMetrics);
}

TEST(KesraStudioViewModelLifecycle, TheMigrationNeverReplacesASettingsFileThatDidNotDecode) {
    test::ViewModelHarness harness;
    harness.memraInstalled = true;
    // Truncated JSON with a string where a number is expected, so the settings file does not
    // decode.
    test::writeFile(harness.configFile(), "{\"refreshIntervalSeconds\": \"soon\"");
    auto& model = harness.make();
    // The migration still runs and sets its flag even though the settings did not decode.
    EXPECT_TRUE(UserDefaults::standard()->boolean(KesraStudioViewModel::migrationDefaultsKey));
    std::string text;
    // The undecodable file keeps its exact text: the migration did not save over it.
    ASSERT_FALSE(FileContents::read(harness.configFile(), text));
    EXPECT_EQ(text, "{\"refreshIntervalSeconds\": \"soon\"");
    // The migrated lists stay in the running document.
    const auto& metrics = model.config().hud.enabledMetrics;
    // The running config still holds the migrated entry, though it was not written to disk.
    EXPECT_NE(std::find(metrics.begin(), metrics.end(), KesraMetricKind::virtualMemory), metrics.end());
}

TEST(KesraStudioViewModelLifecycle, ALANPortInUseAtStartLeavesThePortalOffWithAToast) {
    test::ViewModelHarness harness;
    auto config = KesraAppConfiguration::makeDefault();
    config.lanPortalEnabled = true;
    config.lanPortalPort = 50005;
    KesraConfigStore(harness.configFile()).save(config);
    // The portal is made by the harness: refuse the port before the view model starts it.
    harness.refusedLANPorts = {50005};
    // The harness refuses the configured port, so starting the portal fails during construction.
    auto& model = harness.make();
    EXPECT_FALSE(model.isLANPortalActive());
    // The failure's text is shown as the toast and the portal stays inactive.
    EXPECT_EQ(model.toastMessage(), "Address already in use");
    harness.queue->advance(2s);
    // The start is tried once with port 50005, and 2 s later there has been no retry.
    EXPECT_EQ(harness.lan->calls, (std::vector<std::string>{"start 50005"}));
}

}  // namespace
}  // namespace vexo
