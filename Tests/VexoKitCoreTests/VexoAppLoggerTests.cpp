/*
 * Tests the per-app logger: secret redaction, the JSON line it appends to its file, the mirror of
 * each message to the system journal, size-based rotation into numbered copies, reading recent
 * entries back, plain-text export, revealing the log in the desktop's file browser, the shared
 * logger kept per name, and two processes writing through rotation. The Recorder supplies a fixed
 * clock, a fixed UUID, a journal sink that keeps each message's fields and a fake workspace, so
 * output can be compared exactly. Loggers built without a Recorder use their default environment,
 * which the file-reading tests do not depend on.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// Version and build stamped on every entry and export line.
const VexoAppVersion kVersion{"1.2.0", "103"};

/// 2025-03-01T09:15:30.123456Z.
Date fixedNow() {
    using namespace std::chrono;
    // The microseconds let the tests show that timestamps are cut to milliseconds.
    return sys_days{year{2025} / 3 / 1} + hours{9} + minutes{15} + seconds{30} + microseconds{123456};
}

// Collects what the logger sends outside its file: the journal fields of each message, and the
// folders opened or files selected on the fake workspace.
struct Recorder {
    std::vector<std::vector<std::string>> journal;
    platform::FakeWorkspace workspace;

    VexoAppLogger::Environment environment() {
        // The journal lambda and the workspace pointer both refer to this Recorder, so it must
        // outlive any logger built from it.
        return {fixedNow, [] { return *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); },
                [this](const std::vector<std::string>& fields) { journal.push_back(fields); }, &workspace};
    }
};

std::string logText(const fs::path& file) {
    std::string text;
    // The read returns a false value on success, so the expectation fails the test when the file
    // cannot be read.
    EXPECT_FALSE(FileContents::read(file, text)) << file;
    return text;
}

// Splits on line feeds: a final line feed adds no empty line, an empty line inside the text is
// kept, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

TEST(VexoAppLogger, RedactsSecretsWithTheFourRules) {
    // Each row is an input and its expected output; key names must stand alone, so tokens is left
    // as it is, an empty quoted value stays empty, and a quoted value is redacted up to its
    // closing quote even across a semicolon.
    const std::vector<std::pair<std::string, std::string>> cases{
        // Bearer tokens: eight characters or more, any letter case of the word.
        {"Authorization: Bearer abcd1234", "Authorization: Bearer [REDACTED]"},
        {"Authorization: Bearer abc1234", "Authorization: Bearer abc1234"},
        {"BEARER\t\ta.b_c-d.e9 tail", "BEARER\t\t[REDACTED] tail"},
        // Vendor keys: whole words only.
        {"key sk-abcdefghij end", "key [REDACTED_KEY] end"},
        {"key sk-abcdefghi end", "key sk-abcdefghi end"},
        {"google AIzaSyA1234567890abc.", "google [REDACTED_KEY]."},
        {"google AIzaSyA1234567890ab", "google AIzaSyA1234567890ab"},
        // Key assignments: the value up to white space, comma, semicolon or a quote.
        {"password=x;", "password=[REDACTED];"},
        {"PassWord = hunter2, next", "PassWord = [REDACTED], next"},
        {"apikey=a1 api_key:a2 api-key: a3 API_KEY=a4", "apikey=[REDACTED] api_key:[REDACTED] api-key: [REDACTED] "
                                                        "API_KEY=[REDACTED]"},
        {"secret:abc def", "secret:[REDACTED] def"},
        {"token=abc'rest", "token=[REDACTED]'rest"},
        {"tokens: 5 used", "tokens: 5 used"},
        // JSON and quoted forms.
        {R"({"password": "hunter2", "user": "bob"})", R"({"password": "[REDACTED]", "user": "bob"})"},
        {R"({"api_key":"abc/def"})", R"({"api_key":"[REDACTED]"})"},
        {"token='abc' next", "token='[REDACTED]' next"},
        {"Secret = \"correct horse\", next", "Secret = \"[REDACTED]\", next"},
        {"password=\"\" token = 'a;b' x", "password=\"\" token = '[REDACTED]' x"},
        {"nothing to hide here", "nothing to hide here"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(VexoAppLogger::redactSecrets(input), expected) << input;
    }
}

TEST(VexoAppLogger, WritesOneSortedCompactJSONLinePerMessage) {
    TempDir dir;
    Recorder recorder;
    // A 1 MiB limit with five copies keeps this single line far from rotation.
    VexoAppLogger logger("VexoKesra", dir.path(), 1 << 20, 5, [] { return kVersion; }, recorder.environment());
    logger.info("GET /v1 said \"hi\"\twith Bearer abcdefgh12", "net/http password=x");

    // Keys are sorted, the line is compact, slashes are escaped, the timestamp is cut to
    // milliseconds, and redaction applies to the message but not to the category.
    EXPECT_EQ(logText(dir / "vexokesra.log"),
              R"({"build":"103","category":"net\/http password=x","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
              R"("level":"info","message":"GET \/v1 said \"hi\"\twith Bearer [REDACTED]",)"
              R"("timestamp":"2025-03-01T09:15:30.123Z","version":"1.2.0"})"
              "\n");
    ASSERT_EQ(recorder.journal.size(), 1u);
    // The journal message is the bracketed category followed by the message; info maps to priority
    // 6, and the subsystem ends in the lower-cased app name.
    EXPECT_EQ(recorder.journal[0],
              (std::vector<std::string>{"MESSAGE=[net/http password=x] GET /v1 said \"hi\"\twith Bearer [REDACTED]",
                                        "PRIORITY=6", "SUBSYSTEM=com.morvane.vexokesra", "CATEGORY=runtime"}));

    // Reading back removes the slash escapes.
    const auto entries = logger.recentEntries(10, VexoLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].category, "net/http password=x");
    EXPECT_EQ(entries[0].message, "GET /v1 said \"hi\"\twith Bearer [REDACTED]");
}

TEST(VexoAppLogger, MirrorsEveryLevelToTheJournalEvenWhenTheFileFails) {
    TempDir dir;
    // A regular file where the log folder should be makes creating the folder and every write fail
    // with ENOTDIR.
    writeFile(dir / "blocker", "a file where the log folder should be");
    Recorder recorder;
    VexoAppLogger logger("Vexo Test App", dir / "blocker" / "logs", 4096, 5, [] { return kVersion; },
                         recorder.environment());
    // The path and subsystem come from the name even though the folder cannot be made: letters are
    // lower-cased and spaces become hyphens.
    EXPECT_EQ(logger.currentLogFileURL(), dir / "blocker" / "logs" / "vexo-test-app.log");
    EXPECT_EQ(logger.journalSubsystem(), "com.morvane.vexo-test-app");

    // Each failed write prints one line to standard error naming the app and the system's error
    // text.
    testing::internal::CaptureStderr();
    logger.debug("d", "c");
    logger.info("i", "c");
    logger.warn("w", "c");
    logger.error("e", "c");
    const std::string failures = testing::internal::GetCapturedStderr();

    const std::string line =
        "[VexoAppLogger:Vexo Test App] write failed: " + std::generic_category().message(ENOTDIR) + "\n";
    EXPECT_EQ(failures, line + line + line + line);
    std::vector<std::string> priorities;
    for (const auto& fields : recorder.journal) {
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(fields[2], "SUBSYSTEM=com.morvane.vexo-test-app");
        priorities.push_back(fields[0] + " " + fields[1]);
    }
    // debug maps to priority 7, info to 6, and both warn and error to 3.
    EXPECT_EQ(priorities, (std::vector<std::string>{"MESSAGE=[c] d PRIORITY=7", "MESSAGE=[c] i PRIORITY=6",
                                                    "MESSAGE=[c] w PRIORITY=3", "MESSAGE=[c] e PRIORITY=3"}));
}

TEST(VexoAppLogger, RaisesSmallLimitsAndCreatesNothingUntilTheFirstLine) {
    TempDir dir;
    // Limits below the floors are raised, 100 bytes to 4096 and zero copies to one, and the folder
    // is not made at construction.
    VexoAppLogger logger("VexoKesra", dir / "logs", 100, 0, [] { return kVersion; });
    EXPECT_EQ(logger.maxFileBytes(), 4096u);
    EXPECT_EQ(logger.maxRotatedFiles(), 1);
    EXPECT_FALSE(fs::exists(dir / "logs"));
}

TEST(VexoAppLogger, RotatesAFullFileIntoNumberedCopiesAndDropsTheOldest) {
    TempDir dir;
    Recorder recorder;
    VexoAppLogger logger("VexoKesra", dir.path(), 4096, 5, [] { return kVersion; }, recorder.environment());
    const auto current = dir / "vexokesra.log";
    const auto copy = [&](int n) { return dir / ("vexokesra.log." + std::to_string(n)); };

    // One byte short of the threshold: the line is appended.
    writeFile(current, std::string(4095, 'x'));
    logger.info("appended", "test");
    EXPECT_FALSE(fs::exists(copy(1)));
    // The file grows past 4096 bytes: rotation happens only when a write finds the file already at
    // the limit.
    EXPECT_GT(fs::file_size(current), 4096u);

    // Six full files: each becomes copy 1 before the next line, the first one falls off.
    for (int generation = 1; generation <= 6; ++generation) {
        // At exactly 4096 bytes the next line first shifts the copies up by one and moves this
        // file to copy 1.
        writeFile(current, std::string(4096, static_cast<char>('0' + generation)));
        logger.info("line " + std::to_string(generation), "test");
        const auto now = lines(logText(current));
        ASSERT_EQ(now.size(), 1u);
        EXPECT_NE(now[0].find("line " + std::to_string(generation)), std::string::npos);
    }
    // After six generations copy n holds generation 7 - n: copy 1 is generation 6, copy 5 is
    // generation 2, and generation 1 was dropped.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(logText(copy(n)), std::string(4096, static_cast<char>('0' + 7 - n))) << "copy " << n;
    }
    EXPECT_FALSE(fs::exists(copy(6)));

    // clear removes the current file and every numbered copy, and the next line starts a new file.
    logger.clear();
    EXPECT_FALSE(fs::exists(current));
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(fs::exists(copy(n)));
    logger.info("again", "test");
    EXPECT_EQ(lines(logText(current)).size(), 1u);
}

TEST(VexoAppLogger, RecentEntriesReadOnlyTheCurrentFileNewestFirst) {
    TempDir dir;
    VexoAppLogger logger("VexoKesra", dir.path(), 4096, 5, [] { return kVersion; });
    constexpr std::array levels{VexoLogLevel::debug, VexoLogLevel::info, VexoLogLevel::warn, VexoLogLevel::error};
    std::string file;
    std::vector<std::string> expected;  // messages at warn or above, oldest first
    for (int i = 0; i < 300; ++i) {
        // Every tenth line is junk instead, alternating plain text and a JSON object without the
        // required fields followed by an empty line, which leaves 270 valid entries; levels cycle
        // with i % 4, so warn and error come when it is 2 or 3.
        if (i % 10 == 9) {
            file += i % 20 == 9 ? "not json at all\n" : R"({"id":"x","level":"info"})" "\n\n";
            continue;
        }
        const VexoLogEntry entry{"ID", "T", levels[i % 4], "c", "m" + std::to_string(i), "1", "2"};
        file += entry.jsonLine();
        if (entry.level >= VexoLogLevel::warn) expected.push_back(entry.message);
    }
    writeFile(dir / "vexokesra.log", file);
    writeFile(dir / "vexokesra.log.1", VexoLogEntry{"ID", "T", VexoLogLevel::error, "c", "copy", "1", "2"}.jsonLine());

    // The 120 newest at warn or above come newest first, and the entry in copy 1 is never read.
    const auto entries = logger.recentEntries(120, VexoLogLevel::warn);
    ASSERT_EQ(entries.size(), 120u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].message, expected[expected.size() - 1 - i]) << i;
    }
    EXPECT_EQ(logger.recentEntries(1000, VexoLogLevel::warn).size(), expected.size());
    // 270 is every valid entry in the current file; junk and empty lines are skipped.
    EXPECT_EQ(logger.recentEntries(1000, VexoLogLevel::debug).size(), 270u);

    // Either form of the slash reads; a file that is not UTF-8 as a whole reads as empty.
    writeFile(dir / "vexokesra.log", R"({"build":"2","category":"a/b","id":"I","level":"error","message":"x\/y",)"
                                     R"("timestamp":"T","version":"1"})");
    const auto slashes = logger.recentEntries(5, VexoLogLevel::error);
    ASSERT_EQ(slashes.size(), 1u);
    EXPECT_EQ(slashes[0].category + slashes[0].message, "a/bx/y");
    // One invalid byte anywhere makes the whole file read as no entries.
    writeFile(dir / "vexokesra.log", file + "\xff\n");
    EXPECT_TRUE(logger.recentEntries(5, VexoLogLevel::debug).empty());
    fs::remove(dir / "vexokesra.log");
    // A missing file also yields an empty list.
    EXPECT_TRUE(logger.recentEntries(5, VexoLogLevel::debug).empty());
}

TEST(VexoAppLogger, RecentEntriesReadOnlyTheEndOfALargeFile) {
    // 100 MB that no logger wrote, then two entries: they are read, and no more than twice a
    // shared logger's file (4 MiB) of the end.
    TempDir dir;
    VexoAppLogger logger("VexoKesra", dir.path(), 4096, 5, [] { return kVersion; });
    // The sparse bytes carry no entries; the line feed appended after them starts the two real
    // ones on a line of their own.
    test::writeSparseFile(dir / "vexokesra.log", 100'000'000);
    {
        std::ofstream out(dir / "vexokesra.log", std::ios::app | std::ios::binary);
        out << "\n"
            << VexoLogEntry{"ID", "T", VexoLogLevel::warn, "c", "first", "1", "2"}.jsonLine()
            << VexoLogEntry{"ID", "T", VexoLogLevel::error, "c", "last", "1", "2"}.jsonLine();
    }
    const auto before = test::bytesReadSoFar();
    const auto entries = logger.recentEntries(10, VexoLogLevel::debug);
    // The bound is the 4 MiB tail plus 4096 bytes of slack.
    EXPECT_LE(test::bytesReadSoFar() - before, 4u * 1024 * 1024 + 4096);  // and /proc/self/io
    ASSERT_EQ(entries.size(), 2u);
    // Entries come newest first.
    EXPECT_EQ(entries[0].message, "last");
    EXPECT_EQ(entries[1].message, "first");
}

TEST(VexoAppLogger, ExportsPlainTextOldestFirstWithoutAFinalLineFeed) {
    TempDir dir;
    Recorder recorder;
    VexoAppLogger logger("VexoKesra", dir.path(), 4096, 5, [] { return kVersion; }, recorder.environment());
    // An empty log exports as an empty string.
    EXPECT_EQ(logger.exportPlainText(250, VexoLogLevel::debug), "");
    logger.debug("hidden", "lifecycle");
    logger.info("started", "lifecycle");
    logger.error("fan write failed", "fan-control");
    // Each line is the timestamp, the upper-case level, v version # build, the category and the
    // message; debug is filtered out at info, and lines are joined without a final line feed.
    EXPECT_EQ(logger.exportPlainText(250, VexoLogLevel::info),
              "[2025-03-01T09:15:30.123Z] [INFO] [v1.2.0#103] [lifecycle] started\n"
              "[2025-03-01T09:15:30.123Z] [ERROR] [v1.2.0#103] [fan-control] fan write failed");
    // A limit of 1 keeps only the newest entry.
    EXPECT_EQ(logger.exportPlainText(1, VexoLogLevel::debug),
              "[2025-03-01T09:15:30.123Z] [ERROR] [v1.2.0#103] [fan-control] fan write failed");
}

TEST(VexoAppLogger, RevealsTheFileOrElseItsFolder) {
    TempDir dir;
    Recorder recorder;
    VexoAppLogger logger("VexoKesra", dir / "logs", 4096, 5, [] { return kVersion; }, recorder.environment());
    // With no log file yet, revealing creates the log folder and opens it.
    logger.revealInFinder();
    EXPECT_TRUE(fs::is_directory(dir / "logs"));
    EXPECT_EQ(recorder.workspace.openedFolders, std::vector<fs::path>{dir / "logs"});

    logger.info("x", "y");
    // Once the file exists, revealing selects the file instead.
    logger.revealInFinder();
    ASSERT_EQ(recorder.workspace.selected.size(), 1u);
    EXPECT_EQ(recorder.workspace.selected[0], std::vector<fs::path>{dir / "logs" / "vexokesra.log"});
}

TEST(VexoAppLogger, SharedLoggersAreOnePerExactName) {
    TempDir dir;
    // Shared loggers keep their files under XDG_DATA_HOME, here the temporary folder.
    const ScopedEnv data("XDG_DATA_HOME", dir.path().string());
    int asked = 0;
    const auto first = VexoAppLogger::shared("VexoKesra", [&] {
        ++asked;
        return kVersion;
    });
    // The same exact name returns the same logger and its second version provider is ignored; a
    // name that differs only in case gets its own logger and folder.
    const auto again = VexoAppLogger::shared("VexoKesra", [] { return VexoAppVersion{"9.9.9", "9"}; });
    const auto other = VexoAppLogger::shared("vexokesra");
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(first->currentLogFileURL(), dir / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log");
    EXPECT_EQ(other->currentLogFileURL(), dir / "Morvane" / "vexokesra" / "logs" / "vexokesra.log");
    // Shared loggers use 2 MiB files and five copies.
    EXPECT_EQ(first->maxFileBytes(), 2097152u);
    EXPECT_EQ(first->maxRotatedFiles(), 5);

    again->info("hello", "lifecycle");
    EXPECT_EQ(asked, 1);  // the first provider stays
    const auto entries = first->recentEntries(1, VexoLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].version + "#" + entries[0].build, "1.2.0#103");
    // Empties the shared logger's files before the temporary folder is removed.
    first->clear();
}

/// Two processes append to one file through many rotations: every line ends up in exactly one
/// file, in each writer's order.
TEST(VexoAppLogger, TwoProcessesAppendingThroughRotationLoseNoLine) {
    TempDir dir;
    constexpr int kLines = 10000;
    constexpr std::int64_t kCopies = 200;  // room for every line: only rotation can lose one
    // Small 64 KiB files force many rotations over 20000 lines, and the default environment means
    // no Recorder is involved.
    const auto makeLogger = [&] {
        return std::make_unique<VexoAppLogger>("VexoKesra", dir.path(), 64 * 1024, kCopies,
                                               [] { return kVersion; }, VexoAppLogger::Environment{});
    };
    std::vector<pid_t> children;
    for (const char* writer : {"A", "B"}) {
        // Each child builds its own logger after the fork and leaves with _exit, so no exit
        // handlers or static destructors of the test program run in the child.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const auto logger = makeLogger();
            for (int i = 0; i < kLines; ++i) logger->info(std::string(writer) + " " + std::to_string(i), "test");
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Both children must exit normally with status 0.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Copies are listed from the highest number down, so files run from oldest to newest.
    std::vector<fs::path> files;  // oldest first
    for (std::int64_t n = kCopies; n >= 1; --n) {
        const auto copy = dir / ("vexokesra.log." + std::to_string(n));
        if (fs::exists(copy)) files.push_back(copy);
    }
    files.push_back(dir / "vexokesra.log");
    // More than 20 files shows rotation happened many times during the run.
    EXPECT_GT(files.size(), 20u);

    // next holds the number each writer's next line must carry, so a line lost, doubled or out of
    // order breaks the sequence.
    std::map<std::string, int> next{{"A", 0}, {"B", 0}};
    for (const auto& file : files) {
        for (const auto& line : lines(logText(file))) {
            const auto entry = VexoLogEntry::fromJSONLine(line);
            ASSERT_TRUE(entry.has_value()) << line;
            const auto space = entry->message.find(' ');
            const std::string writer = entry->message.substr(0, space);
            ASSERT_EQ(entry->message.substr(space + 1), std::to_string(next[writer])) << "in " << file;
            ++next[writer];
        }
    }
    EXPECT_EQ(next["A"], kLines);
    EXPECT_EQ(next["B"], kLines);
}

}  // namespace
}  // namespace vexo
