/*
 * Exercises the bridge that turns a suite command envelope into a command-line tool invocation and
 * then runs that tool. Table tests cover the pure helpers: mapping a kind plus its PID, name and
 * payload to an argument vector, normalizing toggle words, splitting a path from a query, and
 * reducing tool output to one summary line. Fixture-based tests place fake tools in a temporary
 * home to check the executable search order, verbatim argument passing, reporting of exit codes
 * and signals, the watchdog and the not-found result. The data-changed notification is checked
 * against a fake notification center.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "SuiteToolFixture.hpp"
#include "VexoKit/System/VexoSuiteCLIBridge.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"

namespace vexo {

// Lets GoogleTest print a transport by its description in failure messages; it sits in namespace
// vexo so argument-dependent lookup finds it.
void PrintTo(const VexoSuiteCommandTransport& transport, std::ostream* out) {
    *out << transport.description();
}

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using OptionalText = std::optional<std::string>;

// Builds a fresh envelope that always comes from vexoKesra and is addressed to owningApp(kind),
// the app that owns the kind. Each call gets a random identifier and the current time, so tests
// compare only what the bridge derives from it.
VexoSuiteCommandEnvelope envelope(VexoSuiteCommandKind kind, std::optional<std::int32_t> pid = std::nullopt,
                                  OptionalText name = {}, OptionalText payload = {}) {
    return {UUID::random(),
            std::chrono::system_clock::now(),
            VexoSuiteApp::vexoKesra,
            owningApp(kind),
            kind,
            pid,
            std::move(name),
            std::move(payload)};
}

// The PID, name and payload are each used only where a kind consumes them. Smart offload ignores
// all three. Freeze needs a PID above 1 and appends the trimmed name only when it is not blank.
// Kill-tree prefers a usable PID, then the trimmed name, then the trimmed payload. Window, overlay
// and own-app kinds have no tool.
TEST(VexoSuiteCLIBridge, MapsThisProductsKindsToTheirToolArguments) {
    struct Case {
        const char* what;
        VexoSuiteCommandEnvelope envelope;
        std::optional<VexoSuiteCLIInvocation> expected;
    };
    // Shorthands that pair an argument list with the sibling app whose tool should receive it.
    const auto memra = [](Strings arguments) { return VexoSuiteCLIInvocation{VexoSuiteApp::vexoMemra, arguments}; };
    const auto halt = [](Strings arguments) { return VexoSuiteCLIInvocation{VexoSuiteApp::vexoHalt, arguments}; };
    const std::vector<Case> cases{
        {"smart offload", envelope(VexoSuiteCommandKind::memraSmartOffload, 4242, "x", "y"),
         memra({"offload", "--mode", "gentle", "--json"})},
        {"thaw all", envelope(VexoSuiteCommandKind::memraThawAll), memra({"thaw", "--all", "--json"})},
        {"freeze, no name", envelope(VexoSuiteCommandKind::memraFreezePID, 4242), memra({"freeze", "4242", "--json"})},
        {"freeze, name with blanks", envelope(VexoSuiteCommandKind::memraFreezePID, 4242, "  Safari Web Content \n"),
         memra({"freeze", "4242", "--json", "--name", "Safari Web Content"})},
        {"freeze, blank name", envelope(VexoSuiteCommandKind::memraFreezePID, 4242, " \t"),
         memra({"freeze", "4242", "--json"})},
        {"freeze, PID 2", envelope(VexoSuiteCommandKind::memraFreezePID, 2), memra({"freeze", "2", "--json"})},
        {"freeze, PID 1", envelope(VexoSuiteCommandKind::memraFreezePID, 1, "init"), std::nullopt},
        {"freeze, no PID", envelope(VexoSuiteCommandKind::memraFreezePID, std::nullopt, "Mail"), std::nullopt},
        {"kill frozen", envelope(VexoSuiteCommandKind::haltAllFrozen), halt({"kill-frozen", "--json"})},
        {"tree by PID over name", envelope(VexoSuiteCommandKind::haltProcessTree, 4242, "Mail"),
         halt({"kill-tree", "4242", "--json"})},
        {"tree by name over payload", envelope(VexoSuiteCommandKind::haltProcessTree, 1, " Mail ", "Notes"),
         halt({"kill-tree", "Mail", "--json"})},
        {"tree by payload", envelope(VexoSuiteCommandKind::haltProcessTree, std::nullopt, std::nullopt, " Notes "),
         halt({"kill-tree", "Notes", "--json"})},
        {"tree with nothing", envelope(VexoSuiteCommandKind::haltProcessTree, 0, "  ", ""), std::nullopt},
        {"window kind", envelope(VexoSuiteCommandKind::memraOpenDiskLab, 4242), std::nullopt},
        {"overlay kind", envelope(VexoSuiteCommandKind::haltToggleQuickHUD), std::nullopt},
        {"own kind", envelope(VexoSuiteCommandKind::kesraToggleHUD), std::nullopt},
    };
    // Each case is labelled with its description, so a mismatch names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(VexoSuiteCLIBridge::invocation(c.envelope), c.expected) << c.what;
}

// Walks every enumerated kind with all optional fields filled, so any kind that can map at all
// does map. Every mapped kind must be headless and must target its owning app, and the totals pin
// how many kinds map and how many of those request JSON output.
TEST(VexoSuiteCLIBridge, FortyOneHeadlessKindsHaveAToolAndThirtyOneAskForJSON) {
    int mapped = 0;
    int json = 0;
    for (const auto& c : EnumTraits<VexoSuiteCommandKind>::cases) {
        // With every value present each mapped kind yields its full argument list.
        const auto invocation = VexoSuiteCLIBridge::invocation(envelope(c.value, 4242, "Name", "Payload"));
        // Kinds without a tool mapping are skipped and count toward neither total.
        if (!invocation) continue;
        ++mapped;
        EXPECT_TRUE(isHeadlessFeature(c.value)) << c.raw;
        EXPECT_EQ(invocation->targetApp, owningApp(c.value)) << c.raw;
        const auto& arguments = invocation->arguments;
        if (std::find(arguments.begin(), arguments.end(), "--json") != arguments.end()) ++json;
    }
    EXPECT_EQ(mapped, 41);
    EXPECT_EQ(json, 31);
}

// Covers the other siblings' argument shapes. The question kind uses the trimmed payload, then the
// name, and builds nothing if both are missing. Compress takes the name over the payload. Focus
// start always passes a fixed duration. Capture and playback carry no JSON flag. Keep-awake runs
// its payload through toggle normalization. Find-files needs a "path :: query" payload, and its
// two halves are trimmed.
TEST(VexoSuiteCLIBridge, OtherSiblingsShapesWithoutTheirValue) {
    struct Case {
        VexoSuiteCommandKind kind;
        OptionalText name;
        OptionalText payload;
        std::optional<Strings> expected;
    };
    const std::vector<Case> cases{
        {VexoSuiteCommandKind::sageAskQuestion, std::nullopt, " why? ", Strings{"ask", "why?", "--json"}},
        {VexoSuiteCommandKind::sageAskQuestion, "Topic", std::nullopt, Strings{"ask", "Topic", "--json"}},
        {VexoSuiteCommandKind::sageAskQuestion, std::nullopt, std::nullopt, std::nullopt},
        {VexoSuiteCommandKind::packCompressFiles, "/tmp/a", "/tmp/b", Strings{"compress", "/tmp/a", "--json"}},
        {VexoSuiteCommandKind::seekIndexFolders, std::nullopt, std::nullopt, Strings{"index", "--json"}},
        {VexoSuiteCommandKind::hushStartFocus, std::nullopt, std::nullopt, Strings{"focus", "start", "25", "--json"}},
        {VexoSuiteCommandKind::snapCaptureWindow, std::nullopt, std::nullopt, Strings{"capture", "--screen"}},
        {VexoSuiteCommandKind::rouseKeepAwake, std::nullopt, "Enabled", Strings{"awake", "on", "--json"}},
        {VexoSuiteCommandKind::meloTogglePlayback, std::nullopt, std::nullopt, Strings{"playback", "toggle"}},
        {VexoSuiteCommandKind::seekFindFiles, std::nullopt, "~/Documents :: report",
         Strings{"find", "~/Documents", "report", "--json"}},
        {VexoSuiteCommandKind::seekFindFiles, std::nullopt, "report", std::nullopt},
    };
    for (const auto& c : cases) {
        // The PID is left empty so that only the name and payload can drive the mapping.
        const auto invocation = VexoSuiteCLIBridge::invocation(envelope(c.kind, std::nullopt, c.name, c.payload));
        // Only the argument vector is compared; an unmapped kind becomes an empty optional on both
        // sides.
        const auto arguments = invocation ? std::optional(invocation->arguments) : std::nullopt;
        EXPECT_EQ(arguments, c.expected) << rawValue(c.kind);
    }
}

// Matching ignores case. "on", "enable", "enabled", "true" and "1" become "on", and the matching
// negative words and "0" become "off". Anything else, including "yes", an empty string and a
// missing payload, falls back to "toggle".
TEST(VexoSuiteCLIBridge, NormalizesToggleActions) {
    const std::vector<std::pair<OptionalText, const char*>> cases{
        {"on", "on"},      {"EnAbLeD", "on"},  {"TRUE", "on"},           {"1", "on"},      {"enable", "on"},
        {"Off", "off"},    {"disable", "off"}, {"DISABLED", "off"},      {"false", "off"}, {"0", "off"},
        {"yes", "toggle"}, {"", "toggle"},     {std::nullopt, "toggle"},
    };
    for (const auto& [payload, expected] : cases) {
        EXPECT_EQ(VexoSuiteCLIBridge::normalizeToggleAction(payload), expected) << payload.value_or("(none)");
    }
}

// A JSON object payload supplies the path from "path" before "file" and the query from "sql"
// before "query", both trimmed. A non-string value yields nothing. Text that is not JSON is split
// at the first "::" and both sides are trimmed. When that split gives no path, the name becomes
// the path and the whole untrimmed payload becomes the query. Without a payload, or without a path
// from either source, the result is empty.
TEST(VexoSuiteCLIBridge, ParsesAPathAndAQuery) {
    using Pair = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        OptionalText payload;
        OptionalText name;
        Pair expected;
    };
    const std::vector<Case> cases{
        {R"({"file": " /data/app.db ", "query": " SELECT 1 "})", std::nullopt, std::pair("/data/app.db", "SELECT 1")},
        {R"({"path": "/a.db", "file": "/b.db", "sql": "q1", "query": "q2"})", std::nullopt, std::pair("/a.db", "q1")},
        // "path" is a string, so "file" is not consulted even though "path" is blank.
        {R"({"path": " ", "file": "/b.db", "sql": "q"})", "Name",
         std::pair("Name", R"({"path": " ", "file": "/b.db", "sql": "q"})")},
        {R"({"file": 7, "query": "q"})", std::nullopt, std::nullopt},
        {R"({broken :: json)", std::nullopt, std::pair("{broken", "json")},
        {"  /data/app.db  ::  SELECT a::text FROM t ", std::nullopt,
         std::pair("/data/app.db", "SELECT a::text FROM t")},
        {" :: SELECT 1", "notes.db", std::pair("notes.db", " :: SELECT 1")},
        {"SELECT 1", "notes.db", std::pair("notes.db", "SELECT 1")},
        {"SELECT 1", std::nullopt, std::nullopt},
        {std::nullopt, "notes.db", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VexoSuiteCLIBridge::parsePathAndSQL(c.payload, c.name), c.expected) << c.payload.value_or("(none)");
    }
}

// Object output is searched for "summary", then "message", then "error", and the first non-empty
// string is returned untrimmed. An array becomes "<binary>: N item(s)". Otherwise, after a
// non-zero exit the first non-blank line of standard error is used, then the first line of
// standard output. After success only standard output counts. With no text at all, a fixed
// completed or exited-with-code sentence is built from the binary name.
TEST(VexoSuiteCLIBridge, ExtractsOneSummaryLine) {
    struct Case {
        const char* what;
        std::string stdout;
        std::string stderr;
        const char* binary;
        std::int32_t exitCode;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"keys in order, empty ones skipped", R"({"error": "e", "summary": "", "message": "  Thawed 3 apps "})", "",
         "vexomemra-cli", 0, "  Thawed 3 apps "},
        {"summary first", R"({"error": "e", "message": "m", "summary": "s"})", "", "vexomemra-cli", 1, "s"},
        {"error last", R"({"error": "No such process", "summary": 5})", "", "vexohalt-cli", 1, "No such process"},
        {"array", R"([{"pid": 1}, {"pid": 2}, {"pid": 3}])", "ignored", "vexohalt-cli", 0, "vexohalt-cli: 3 item(s)"},
        {"object without text: first line", "{\"ok\": true}", "", "vexohalt-cli", 0, "{\"ok\": true}"},
        {"standard error after a failure", "", "\n   Frozen app not found   \nsecond line", "vexohalt-cli", 3,
         "Frozen app not found"},
        {"standard output when the failure says nothing", "partial\nrest", "", "vexohalt-cli", 3, "partial"},
        {"standard error ignored on success", "done", "warning", "vexohalt-cli", 0, "done"},
        {"JSON scalar is text", "42", "", "vexohalt-cli", 0, "42"},
        {"carriage return and form feed", "\t \r\n\f  first  \rsecond", "", "vexohalt-cli", 0, "first"},
        {"line separator", " \xE2\x80\xA8 first\xE2\x80\xA9second", "", "vexohalt-cli", 0, "first"},
        {"next line", "\xC2\x85 first", "", "vexohalt-cli", 0, "first"},
        {"nothing, success", "", "", "vexomemra-cli", 0, "vexomemra-cli completed."},
        {"nothing, failure", "", "", "vexomemra-cli", 2, "vexomemra-cli exited with code 2."},
        {"blank failure", "", "  ", "vexomemra-cli", 143, "vexomemra-cli exited with code 143."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VexoSuiteCLIBridge::extractSummary(c.stdout, c.stderr, c.binary, c.exitCode), c.expected) << c.what;
    }
}

// The observer is registered for vexoMemra alone, so a post for vexoHalt must not reach it. The
// notification is posted with an empty object string.
TEST(VexoSuiteCLIBridge, DataChangedNotification) {
    platform::FakeDistributedNotificationCenter center;
    // An empty base path is enough because this test only uses the notification center.
    VexoSuiteCommandBus bus(std::nullopt, center);
    int calls = 0;
    auto observation = bus.observeDataChanged(VexoSuiteApp::vexoMemra, [&] { ++calls; });
    EXPECT_EQ(VexoSuiteCLIBridge::dataChangedNotificationName(VexoSuiteApp::vexoMemra),
              "com.morvane.suite.datachanged.vexomemra");
    VexoSuiteCLIBridge::postDataChanged(VexoSuiteApp::vexoMemra, center);
    VexoSuiteCLIBridge::postDataChanged(VexoSuiteApp::vexoHalt, center);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.posted().front(),
              (platform::FakeDistributedNotificationCenter::Posted{"com.morvane.suite.datachanged.vexomemra", ""}));
}

class VexoSuiteCLIBridgeToolTest : public test::SuiteToolFixture {};

// Each new tool is written to a location that ranks higher than the previous one, so the result
// moves up the search order. The ranking runs from ~/.local/bin through the app bundle's
// Resources/bin, Helpers and MacOS folders, with extra folders passed by the caller ranked
// highest. Within one folder the "-cli" name wins over the plain name.
TEST_F(VexoSuiteCLIBridgeToolTest, FindsTheToolInSearchOrder) {
    const auto extra = home / "extra";
    const auto bundle = home / "Applications/VexoMemra.app/Contents";
    const auto local = home / ".local/bin";
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra), std::nullopt);
    EXPECT_FALSE(isCLIAvailable(VexoSuiteApp::vexoMemra));

    writeTool(local / "vexomemra", "");
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra), local / "vexomemra");
    writeTool(local / "vexomemra-cli", "");
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra), local / "vexomemra-cli");
    writeTool(bundle / "Resources/bin/vexomemra", "");
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra), bundle / "Resources/bin/vexomemra");
    writeTool(bundle / "Helpers/vexomemra-cli", "");
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra), bundle / "Helpers/vexomemra-cli");
    writeTool(bundle / "MacOS/vexomemra", "");
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra), bundle / "MacOS/vexomemra");
    writeTool(extra / "vexomemra", "");
    // The caller-supplied folder ranks above every built-in location.
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra, {extra.string()}), extra / "vexomemra");

    // Not executable: skipped. A relative folder is never searched.
    test::writeFile(home / "first/vexomemra-cli", "#!/bin/sh\n");
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra, {(home / "first").string(), extra.string()}),
              extra / "vexomemra");
    const fs::path previous = fs::current_path();
    fs::current_path(home.path());
    // The working directory is home, so "extra" would resolve to a folder that does hold a tool.
    // The relative entry is still ignored, and the bundle's MacOS tool is found instead.
    EXPECT_EQ(cliExecutableURL(VexoSuiteApp::vexoMemra, {"extra"}), bundle / "MacOS/vexomemra");
    // Restores the working directory so later tests do not depend on this one.
    fs::current_path(previous);
    EXPECT_TRUE(isCLIAvailable(VexoSuiteApp::vexoMemra));
    // Only vexoMemra tools were written, so nothing is found for vexoHalt.
    EXPECT_FALSE(isCLIAvailable(VexoSuiteApp::vexoHalt));
}

// The fake tool records its arguments, prints padded JSON and writes to standard error. The
// expected result shows both streams trimmed, the transport named after the binary found and the
// summary taken from the JSON "summary" key. The timeout argument is 45 seconds throughout.
TEST_F(VexoSuiteCLIBridgeToolTest, RunsTheMappedToolWithAnArgumentVector) {
    installTool("vexohalt-cli", R"(echo '  {"summary": "Ended 4 processes"}  '; echo ' careful ' >&2)");
    const auto result = VexoSuiteCLIBridge::runCLI(
        envelope(VexoSuiteCommandKind::haltProcessTree, std::nullopt, "Web Content; rm -rf ~ $(id)"), {}, 45);
    ASSERT_TRUE(result);
    EXPECT_EQ(recordedArguments(), (Strings{"kill-tree", "Web Content; rm -rf ~ $(id)", "--json"}));
    EXPECT_EQ(*result, (VexoSuiteCommandResult{true, 0, R"({"summary": "Ended 4 processes"})", "careful",
                                               VexoSuiteCommandTransport::cli("vexohalt-cli"), "Ended 4 processes"}));

    installTool("vexohalt-cli", R"(echo '[{"pid": 501}, {"pid": 502}, {"pid": 503}]')");
    EXPECT_EQ(VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::haltAllFrozen), {}, 45)->summary,
              "vexohalt-cli: 3 item(s)");
    EXPECT_EQ(recordedArguments(), (Strings{"kill-frozen", "--json"}));

    // No mapping, or no tool: no result (the bus then tries the file route).
    EXPECT_EQ(VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::haltInspectPID, 4242), {}, 45), std::nullopt);
    // This kind does map, but no vexoMemra tool is installed in this home.
    EXPECT_EQ(VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::memraThawAll), {}, 45), std::nullopt);
}

// A failing tool still returns a result. Standard error loses only its outer whitespace, so
// interior line breaks and spaces remain, while the summary is the first non-blank line, trimmed.
TEST_F(VexoSuiteCLIBridgeToolTest, AFailingToolReportsItsCodeAndItsFirstErrorLine) {
    installTool("vexomemra-cli", "printf '\\n   Pool is busy  \\nretry later\\n' >&2; exit 3");
    const auto result =
        VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::memraFreezePID, 4242, "Mail"), {}, 45);
    ASSERT_TRUE(result);
    EXPECT_EQ(recordedArguments(), (Strings{"freeze", "4242", "--json", "--name", "Mail"}));
    EXPECT_FALSE(result->succeeded);
    EXPECT_EQ(result->exitCode, 3);
    EXPECT_EQ(result->stderr, "Pool is busy  \nretry later");
    EXPECT_EQ(result->summary, "Pool is busy");

    // A tool that exits with code 5 and prints nothing gets the generic exit-code summary.
    installTool("vexomemra-cli", "exit 5");
    EXPECT_EQ(VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::memraThawAll), {}, 45)->summary,
              "vexomemra-cli exited with code 5.");
    // A tool killed by SIGKILL is reported as failed, with the signal number, 9, as its code.
    installTool("vexomemra-cli", "kill -KILL $$");
    const auto killed = VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::memraThawAll), {}, 45);
    EXPECT_FALSE(killed->succeeded);
    EXPECT_EQ(killed->summary, "vexomemra-cli exited with code 9.");
}

TEST_F(VexoSuiteCLIBridgeToolTest, TheWatchdogEndsAToolAfterAtLeastOneSecond) {
    // The tool would sleep a minute; a watchdog that fired late, or not at all, shows within the bound.
    const auto tool = installTool("vexomemra-cli", "exec sleep 60");
    const auto start = std::chrono::steady_clock::now();
    // Although the timeout asked for is 0.2 s, the elapsed time must be at least about a second. A
    // cancelled run reports exit code -1, empty standard output and the same cancellation text as
    // both standard error and summary.
    const auto result = VexoSuiteCLIBridge::runExecutable(tool, {"thaw"}, 0.2);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(950));
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    EXPECT_EQ(result,
              (VexoSuiteCommandResult{false, -1, "", "Operation cancelled.",
                                      VexoSuiteCommandTransport::cli("vexomemra-cli"), "Operation cancelled."}));

    // A quick tool is not waited for beyond its own run: not for its watchdog's 45 s.
    installTool("vexomemra-cli", "echo ok");
    const auto quickStart = std::chrono::steady_clock::now();
    // installTool returns the same path each time, so `tool` now runs the quick script.
    EXPECT_TRUE(VexoSuiteCLIBridge::runExecutable(tool, {}, 45).succeeded);
    EXPECT_LT(std::chrono::steady_clock::now() - quickStart, std::chrono::seconds(15));
}

TEST_F(VexoSuiteCLIBridgeToolTest, AToolThatCannotStartOrIsMissing) {
    // The file is first created as a tool and then given a first line naming an interpreter that
    // does not exist. The search finds it, but the process cannot start.
    const auto tool = home / ".local/bin/vexohalt-cli";
    writeTool(tool, "");
    test::writeFile(tool, "#!/nonexistent/interpreter\n");
    const auto result = VexoSuiteCLIBridge::runCLI(envelope(VexoSuiteCommandKind::haltAllFrozen), {}, 45);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->succeeded);
    // A launch failure uses exit code -1, like a cancelled run, and puts its message in both
    // standard error and summary.
    EXPECT_EQ(result->exitCode, -1);
    EXPECT_EQ(result->transport, VexoSuiteCommandTransport::cli("vexohalt-cli"));
    EXPECT_FALSE(result->summary.empty());
    EXPECT_EQ(result->stderr, result->summary);

    // runRawCLI takes arguments directly and, when no tool exists, returns the not-found result in
    // English instead of an empty optional.
    EXPECT_EQ(VexoSuiteCLIBridge::runRawCLI(VexoSuiteApp::vexoMemra, {"status"}, {}, 45),
              VexoSuiteCommandResult::cliNotFound(VexoSuiteApp::vexoMemra, VexoLanguage::en));
    installTool("vexomemra", "echo '[]'");
    // The plain-named tool is the only one installed, so the item-count summary uses "vexomemra"
    // and the arguments arrive exactly as given.
    EXPECT_EQ(VexoSuiteCLIBridge::runRawCLI(VexoSuiteApp::vexoMemra, {"status", "--json"}, {}, 45).summary,
              "vexomemra: 0 item(s)");
    EXPECT_EQ(recordedArguments(), (Strings{"status", "--json"}));
}

}  // namespace
}  // namespace vexo
