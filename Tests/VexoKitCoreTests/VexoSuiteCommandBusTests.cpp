/*
 * Exercises the file-based command bus, in which each target app has one pending-command JSON file
 * in a commands folder and a notification wakes that app. Tests cover path and notification
 * naming, compact envelope encoding and strict decoding, and the inclusive age window. They also
 * check that peek leaves files in place while consume removes them, that oversized, linked and
 * foreign-owned files are refused, that the folder is created with mode 0700, and that concurrent
 * consumers take a command once. The last test forks a second process to show a wake-up crossing a
 * real session bus.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "KitTestSupport.hpp"
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "Support/ChildProcess.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

// Used only with fixed, well-formed ISO 8601 literals, so the parsed value is taken without a
// check.
Date at(const char* text) {
    return *parseISO8601(text);
}

// A fixed identifier keeps encoded text comparable byte for byte. The source is always vexoMemra,
// and only the target, time and kind vary.
VexoSuiteCommandEnvelope memraEnvelope(VexoSuiteApp target, Date timestamp,
                                       VexoSuiteCommandKind kind = VexoSuiteCommandKind::kesraToggleHUD) {
    return {*UUID::parse("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
            timestamp,
            VexoSuiteApp::vexoMemra,
            target,
            kind,
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

// Returns the file's text, or an empty string if it cannot be read.
std::string fileText(const fs::path& file) {
    std::string text;
    FileContents::read(file, text);
    return text;
}

class VexoSuiteCommandBusTest : public ::testing::Test {
protected:
    test::TempDir base;
    platform::FakeDistributedNotificationCenter center;
    // Rooting the bus at the temporary directory keeps every command file under base/Commands, and
    // the fake center records each post for inspection.
    VexoSuiteCommandBus bus{base.path(), center};
    const fs::path kesraFile = base / "Commands/vexokesra-cmd.json";
};

TEST_F(VexoSuiteCommandBusTest, FoldersFileNamesAndNotificationNames) {
    EXPECT_EQ(bus.commandsDirectory(), base / "Commands");
    EXPECT_EQ(bus.pendingFile(VexoSuiteApp::vexoKesra), kesraFile);
    EXPECT_EQ(bus.pendingFile(VexoSuiteApp::vexoMemra), base / "Commands/vexomemra-cmd.json");
    EXPECT_EQ(VexoSuiteCommandBus::notificationName(VexoSuiteApp::vexoKesra), "com.morvane.suite.command.vexokesra");

    // With no base path, the commands folder is derived from XDG_DATA_HOME plus a fixed subpath.
    test::ScopedEnv data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(VexoSuiteCommandBus(std::nullopt, center).commandsDirectory(),
              "/data/home/Morvane/SuiteTelemetry/Commands");

    bus.postWakeUp(VexoSuiteApp::vexoHalt);
    using Posted = platform::FakeDistributedNotificationCenter::Posted;
    EXPECT_EQ(center.posted(), (std::vector<Posted>{Posted{"com.morvane.suite.command.vexohalt", ""}}));
}

TEST_F(VexoSuiteCommandBusTest, EnvelopeJSONForm) {
    const auto minimal =
        memraEnvelope(VexoSuiteApp::vexoHalt, at("2026-12-12T21:05:09Z") + std::chrono::milliseconds(750),
                      VexoSuiteCommandKind::haltAllFrozen);
    const std::string text = VexoSuiteCommandBus::encode(minimal);
    // Compact, exactly the five required keys, upper-case identifier, whole seconds with "Z".
    EXPECT_EQ(text, R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","kind":"haltAllFrozen","sourceApp":"VexoMemra",)"
                    R"("targetApp":"VexoHalt","timestamp":"2026-12-12T21:05:09Z"})");
    auto back = VexoSuiteCommandBus::decode(text);
    ASSERT_TRUE(back);
    auto expected = minimal;
    // Decoding returns the truncated timestamp, so the expected value is truncated too.
    expected.timestamp = at("2026-12-12T21:05:09Z");
    EXPECT_EQ(*back, expected);

    auto full = expected;
    full.targetPID = 4242;
    full.targetName = "Safari";
    full.payload = "toggle";
    // With all three optional fields set, the object has the five required keys plus three more,
    // eight in all.
    EXPECT_EQ(Json::parse(VexoSuiteCommandBus::encode(full)).size(), 8u);
    EXPECT_EQ(VexoSuiteCommandBus::decode(VexoSuiteCommandBus::encode(full)), full);
}

TEST_F(VexoSuiteCommandBusTest, EnvelopeDecodingTable) {
    const std::string head = R"({"id":"1b4e28ba-2fa1-11d2-883f-0016d3cca427","targetApp":"VexoKesra",)";
    struct Case {
        const char* what;
        std::string json;
        bool reads;
    };
    // Decoding accepts a lower-case identifier, explicit nulls and unknown keys. It rejects a
    // missing sourceApp, kind and app names with the wrong capitalization, fractional seconds, a
    // zone other than "Z", a fractional PID and a PID of 2^32, which does not fit in 32 bits.
    const Case cases[] = {
        {"lower-case identifier",
         head + R"("sourceApp":"VexoMemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00Z"})", true},
        {"null optionals and an unknown key",
         head +
             R"("sourceApp":"VexoMemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00Z","targetPID":null,"payload":null,"extra":1})",
         true},
        {"no sourceApp", head + R"("kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00Z"})", false},
        {"unknown kind",
         head + R"("sourceApp":"VexoMemra","kind":"KesraToggleHUD","timestamp":"2026-12-12T12:00:00Z"})", false},
        {"unknown application",
         head + R"("sourceApp":"vexomemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00Z"})", false},
        {"fractional seconds",
         head + R"("sourceApp":"VexoMemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00.5Z"})", false},
        {"other zone",
         head + R"("sourceApp":"VexoMemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T15:00:00+03:00"})", false},
        {"fractional process id",
         head +
             R"("sourceApp":"VexoMemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00Z","targetPID":12.5})",
         false},
        {"process id beyond 32 bits",
         head +
             R"("sourceApp":"VexoMemra","kind":"kesraToggleHUD","timestamp":"2026-12-12T12:00:00Z","targetPID":4294967296})",
         false},
        {"not JSON", "{", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VexoSuiteCommandBus::decode(c.json).has_value(), c.reads) << c.what;
    }
}

// The command was sent at 12:00:00 with a 25 s limit. Reading at 12:00:25 or at 11:59:35, when the
// send time lies 25 s ahead, is accepted. At 11:59:34 the gap is 26 s and it is refused. A NaN
// limit accepts nothing.
TEST_F(VexoSuiteCommandBusTest, TheAgeLimitHoldsInBothDirectionsInclusively) {
    const Date sent = at("2026-12-12T12:00:00Z");
    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoKesra, sent)));
    EXPECT_TRUE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, at("2026-12-12T12:00:25Z"), 25));
    EXPECT_TRUE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, at("2026-12-12T11:59:35Z"), 25));
    EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, at("2026-12-12T11:59:34Z"), 25));
    EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, sent, std::nan("")));
    EXPECT_TRUE(fs::exists(kesraFile)) << "peek never removes";

    EXPECT_EQ(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, at("2026-12-12T12:00:25Z"), 25),
              memraEnvelope(VexoSuiteApp::vexoKesra, sent));
    EXPECT_FALSE(fs::exists(kesraFile));

    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoKesra, sent)));
    // Read 26 s after sending, the command is too old, and consuming deletes it anyway.
    EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, at("2026-12-12T12:00:26Z"), 25));
    EXPECT_FALSE(fs::exists(kesraFile)) << "a stale command is discarded";
    EXPECT_EQ(fs::directory_iterator(base / "Commands"), fs::directory_iterator{}) << "nothing left behind";
}

// Three unusable files: a valid envelope for the wrong target, text that is not JSON, and JSON
// missing required keys. Peek must leave each file byte for byte, while consume must delete it.
TEST_F(VexoSuiteCommandBusTest, ConsumeDiscardsWhatItCannotUseAndPeekKeepsIt) {
    const Date now = at("2026-12-12T12:00:00Z");
    const std::string wrongTarget = VexoSuiteCommandBus::encode(memraEnvelope(VexoSuiteApp::vexoMemra, now));
    for (const std::string& contents : {wrongTarget, std::string("not json"), std::string(R"({"id":"x"})")}) {
        test::writeFile(kesraFile, contents);
        EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, now, 25));
        EXPECT_EQ(fileText(kesraFile), contents);
        EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25));
        EXPECT_FALSE(fs::exists(kesraFile)) << contents;
    }
}

TEST_F(VexoSuiteCommandBusTest, CommandsOfAnyDateAndSizeAreJudgedSafely) {
    const Date now = at("2026-12-12T12:00:00Z");
    // 1700 parses and lies more than 292 years away; 2400 is beyond a Date. Neither is taken,
    // and nothing overflows on the way (the sanitized build checks).
    for (const char* date : {"1700-01-01T00:00:00Z", "2400-01-01T00:00:00Z"}) {
        Json json = Json::parse(VexoSuiteCommandBus::encode(memraEnvelope(VexoSuiteApp::vexoKesra, now)));
        json["timestamp"] = date;
        // The encoded envelope is edited so that only its timestamp is out of range.
        test::writeFile(kesraFile, json.dump());
        EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, now, 25)) << date;
        EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25)) << date;
        EXPECT_FALSE(fs::exists(kesraFile)) << date;
    }

    // 100 MB in the command's place: refused without being read, and taken away.
    test::writeSparseFile(kesraFile, 100'000'000);
    const auto before = test::bytesReadSoFar();
    EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, now, 25));
    EXPECT_TRUE(fs::exists(kesraFile));
    EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25));
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);
    EXPECT_EQ(fs::directory_iterator(base / "Commands"), fs::directory_iterator{}) << "nothing left behind";

    // A command padded to the limit is still one.
    Json padded = Json::parse(VexoSuiteCommandBus::encode(memraEnvelope(VexoSuiteApp::vexoKesra, now)));
    // The right side runs before the key is inserted, so dump() measures the envelope without a
    // payload. Adding the key brings 13 extra characters: a comma, the quoted key, a colon and the
    // two quotes around the value. The padding therefore lands exactly on maxCommandFileBytes.
    padded["payload"] = std::string(VexoSuiteCommandBus::maxCommandFileBytes - padded.dump().size() - 13, 'p');
    ASSERT_EQ(padded.dump().size(), VexoSuiteCommandBus::maxCommandFileBytes);
    test::writeFile(kesraFile, padded.dump());
    EXPECT_TRUE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25));
}

TEST_F(VexoSuiteCommandBusTest, OneSlotPerTargetAndAPrivateFolderMadeOnFirstWrite) {
    const Date now = at("2026-12-12T12:00:00Z");
    EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoHalt, now, 25));
    EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoHalt, now, 25));
    // Neither peek nor consume creates the commands folder when nothing is pending.
    EXPECT_FALSE(fs::exists(base / "Commands")) << "reading creates nothing";

    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoHalt, now, VexoSuiteCommandKind::haltAllFrozen)));
    // A second command for the same target overwrites the first, so only haltOpenCrosshair is
    // consumed.
    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoHalt, now, VexoSuiteCommandKind::haltOpenCrosshair)));
    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoMemra, now, VexoSuiteCommandKind::memraThawAll)));
    EXPECT_EQ(bus.consumePendingCommand(VexoSuiteApp::vexoHalt, now, 25)->kind,
              VexoSuiteCommandKind::haltOpenCrosshair);
    EXPECT_EQ(bus.consumePendingCommand(VexoSuiteApp::vexoMemra, now, 25)->kind, VexoSuiteCommandKind::memraThawAll);

    struct stat info {};
    ASSERT_EQ(::stat((base / "Commands").c_str(), &info), 0);
    // Only the owner may read, write or enter the folder the first write creates.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(VexoSuiteCommandBusTest, AFailedWriteReportsFalse) {
    // A regular file in the folder's place makes writing fail, and enqueue reports false.
    test::writeFile(base / "Commands", "a file where the folder should be");
    EXPECT_FALSE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoKesra, at("2026-12-12T12:00:00Z"))));
}

TEST_F(VexoSuiteCommandBusTest, ALinkInPlaceOfTheCommandIsRefusedAndLeftAlone) {
    const Date now = at("2026-12-12T12:00:00Z");
    // Enqueuing for another target creates the commands folder, so the link can be placed inside
    // it.
    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoHalt, now)));
    const auto elsewhere = base / "elsewhere.json";
    test::writeFile(elsewhere, VexoSuiteCommandBus::encode(memraEnvelope(VexoSuiteApp::vexoKesra, now)));
    // The link leads to a valid command for vexoKesra, so refusing it can depend only on its being
    // a link.
    fs::create_symlink(elsewhere, kesraFile);

    EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, now, 25));
    EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25));
    EXPECT_TRUE(fs::is_symlink(kesraFile));
    EXPECT_TRUE(fs::exists(elsewhere));
}

TEST_F(VexoSuiteCommandBusTest, AFileOfAnotherUserIsRefusedAndLeftAlone) {
    if (!test::canChangeUser()) GTEST_SKIP() << "needs root to act as another user";
    const Date now = at("2026-12-12T12:00:00Z");
    // Enqueuing for another target creates the commands folder the file is later moved into.
    ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoHalt, now)));
    // The other user writes a well-formed command in a folder it may write, then it is put in place.
    test::TempDir drop;
    // The drop folder is opened to all users so the unprivileged user can create a file in it.
    fs::permissions(drop.path(), fs::perms::all);
    const std::string text = VexoSuiteCommandBus::encode(memraEnvelope(VexoSuiteApp::vexoKesra, now));
    ASSERT_TRUE(test::runAsNobody([&] {
        std::ofstream(drop / "cmd.json") << text;
        return fs::file_size(drop / "cmd.json") == text.size();
    }));
    // Renaming keeps the file's owner, so a well-formed command owned by another user sits in
    // vexoKesra's slot. Both calls must refuse it and leave its text unchanged.
    fs::rename(drop / "cmd.json", kesraFile);

    EXPECT_FALSE(bus.peekPendingCommand(VexoSuiteApp::vexoKesra, now, 25));
    EXPECT_FALSE(bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25));
    EXPECT_EQ(fileText(kesraFile), text);
}

TEST_F(VexoSuiteCommandBusTest, TwoConsumersNeverBothTakeOneCommand) {
    const Date now = at("2026-12-12T12:00:00Z");
    // One hundred rounds each race two threads on a single command, and every round must end with
    // exactly one of them taking it.
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(bus.enqueue(memraEnvelope(VexoSuiteApp::vexoKesra, now)));
        std::atomic<int> taken{0};
        auto consumer = [&] {
            if (bus.consumePendingCommand(VexoSuiteApp::vexoKesra, now, 25)) ++taken;
        };
        std::thread a(consumer);
        std::thread b(consumer);
        a.join();
        b.join();
        ASSERT_EQ(taken.load(), 1) << "round " << round;
    }
}

TEST(VexoSuiteCommandBusSignal, AWakeUpPostedInOneProcessReachesAListenerInAnother) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session bus";
    // The poster is forked before the listener starts its delivery thread, so it holds one thread.
    int go[2];
    // The pipe holds the child back until the parent's observer is active, so the wake-up cannot
    // be posted before anyone listens.
    ASSERT_EQ(::pipe(go), 0);
    const pid_t poster = ::fork();
    ASSERT_GE(poster, 0);
    if (poster == 0) {
        ::close(go[1]);
        char byte = 0;
        // A failed read means the parent went away, and the distinct exit code 2 makes the wait
        // below fail.
        if (::read(go[0], &byte, 1) != 1) ::_exit(2);
        platform::LinuxDistributedNotificationCenter center;
        VexoSuiteCommandBus(std::nullopt, center).postWakeUp(VexoSuiteApp::vexoKesra);
        ::_exit(0);
    }
    ::close(go[0]);

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::string, std::string>> received;
    platform::LinuxDistributedNotificationCenter center;
    auto observation = center.addObserver(VexoSuiteCommandBus::notificationName(VexoSuiteApp::vexoKesra),
                                          [&](const std::string& name, const std::string& object) {
                                              std::lock_guard lock(mutex);
                                              received.emplace_back(name, object);
                                              arrived.notify_all();
                                          });
    ASSERT_TRUE(observation.isActive());
    // Releases the child only after the observer is active.
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    // The child must exit with status 0, which means its post returned.
    EXPECT_TRUE(test::waitSucceeded(poster));

    std::unique_lock lock(mutex);
    // Waits up to 30 s for delivery. The predicate also covers a notification that arrived before
    // this wait began.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(30), [&] { return !received.empty(); }));
    EXPECT_EQ(received.front(), std::make_pair(std::string("com.morvane.suite.command.vexokesra"), std::string()));
}

}  // namespace
}  // namespace vexo
