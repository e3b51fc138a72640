/*
 * Checks that JSONText::dump writes valid UTF-8 exactly as nlohmann's dump does, both compact (-1)
 * and indented (2). Where the strings are not UTF-8, nlohmann's dump throws type_error, but
 * JSONText::dump replaces the bad bytes with U+FFFD and writes anyway. The fixture then drives
 * each kit writer with ill-formed text: the telemetry and command buses, the model registry's sync
 * record, the credits manager's account file and request body, the AI client's prompts,
 * UserDefaults and a log line. It reads each output back and finds every replacement at its JSON
 * pointer.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "CreditsTestSupport.hpp"
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "VexoKit/Cloud/VexoAIClient.hpp"
#include "VexoKit/Cloud/VexoAIModelRegistry.hpp"
#include "VexoKit/System/VexoLogEntry.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/System/VexoSuiteTelemetryBus.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/JSONText.hpp"
#include "VexoKitCoreTests/SuiteRecordsTestSupport.hpp"

namespace vexo {
namespace {

TEST(JSONText, ValidTextIsWrittenAsNlohmannWritesIt) {
    const Json document = Json::parse(R"({"b": ["Café", "😀", {"x": null}], "a": 1.5, "c": "\u0001"})");
    for (const int indent : {-1, 2}) EXPECT_EQ(JSONText::dump(document, indent), document.dump(indent));
}

TEST(JSONText, TextThatIsNotUTF8IsWrittenWithReplacementsNotRefused) {
    Json document = Json::object();
    // A lone \xE9 is not a UTF-8 sequence; the next line adds a four-byte sequence cut after three
    // bytes and an \xFF in a key, so keys are repaired as well as values.
    document["name"] = "Caf\xE9";
    document["list"] = Json::array({"ok", "cut \xF0\x9F\x98", Json::object({{"k\xFF", "v"}})});
    document["number"] = 7;
    // This throw confirms the document really holds invalid text that a plain dump refuses.
    EXPECT_THROW((void)document.dump(), Json::type_error);

    const std::string text = JSONText::dump(document, 2);
    EXPECT_TRUE(UTF8::isValid(text));
    const Json read = Json::parse(text);
    EXPECT_EQ(read["name"], "Caf\uFFFD");
    EXPECT_EQ(read["list"][0], "ok");
    // The truncated three-byte tail becomes a single U+FFFD, not three.
    EXPECT_EQ(read["list"][1], "cut \uFFFD");
    EXPECT_EQ(read["list"][2], Json::object({{"k\uFFFD", "v"}}));
    EXPECT_EQ(read["number"], 7);
}

// Every JSON text the kit writes or sends goes through the one repairing dump: a name or a free
// text that is not UTF-8 costs neither the file nor the request.
class JSONTextWritersTest : public test::CreditsTest {
protected:
    /// The body of the last request the stub gateway received for `path`; empty when none came.
    std::string bodySentTo(std::string_view path) const {
        // Scanning from newest to oldest makes the last matching request win.
        const auto seen = gateway_.requests();
        for (auto request = seen.rbegin(); request != seen.rend(); ++request) {
            if (request->path == path) return request->body;
        }
        return {};
    }

    // The telemetry and command buses share this center.
    platform::FakeDistributedNotificationCenter center_;
};

TEST_F(JSONTextWritersTest, TextThatIsNotUTF8IsWrittenWithReplacementsByEveryWriter) {
    using Pointer = Json::json_pointer;
    // The read result is ignored: a missing file gives empty text, which the loop reports as
    // "nothing was written".
    const auto fileText = [](const std::filesystem::path& file) {
        std::string text;
        (void)FileContents::read(file, text);
        return text;
    };
    const VexoSuiteTelemetryBus telemetry{folder_ / "Suite", center_};
    const VexoSuiteCommandBus commands{folder_ / "Suite", center_};
    // The ETag header carries the invalid byte; the registry keeps it in sync-meta.json.
    gateway_.route("GET", "/models.json",
                   test::StubResponse::json(200, test::catalogDocument({test::catalogModel("m")}).dump())
                       .withHeader("ETag", "\"Caf\xE9\""));
    gateway_.route("PUT", "/v1/app-budgets", test::StubResponse::json(200, R"({"budget":{"app":"x"}})"));
    gateway_.route("POST", "/api/chat", test::StubResponse::json(200, R"({"message":{"content":"ok"}})"));

    struct Case {
        const char* writer;
        /// Writes a document holding text that is not UTF-8; gives the text written or sent.
        std::function<std::string()> write;
        /// Where the text is found in the document read back, and what it reads as.
        std::vector<std::pair<Pointer, std::string>> repaired;
    };
    const std::vector<Case> cases{
        {"telemetry bus: a status naming applications",
         [&] {
             // "Caf\xE9" in the name list and "\xFF" are expected back at unresponsiveAppNames/1
             // and activeFocusProfileName.
             VexoHaltLiveStatus halt{
                 test::kRecordNoon, test::kSelfPID, 300, 1, 2, {"Xcode", "Caf\xE9"}, 1, {}, "\xFF", 0, 0};
             telemetry.publishHaltStatus(halt);
             return fileText(telemetry.statusFile(VexoSuiteApp::vexoHalt));
         },
         {{Pointer("/unresponsiveAppNames/1"), "Caf\uFFFD"}, {Pointer("/activeFocusProfileName"), "\uFFFD"}}},
        {"command bus: target name and payload",
         [&] {
             const VexoSuiteCommandEnvelope envelope{*UUID::parse("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
                                                     test::kRecordNoon,
                                                     VexoSuiteApp::vexoMemra,
                                                     VexoSuiteApp::vexoKesra,
                                                     VexoSuiteCommandKind::kesraToggleHUD,
                                                     4242,
                                                     "Caf\xE9",
                                                     "cut \xF0\x9F\x98"};
             EXPECT_TRUE(commands.enqueue(envelope));
             return fileText(commands.pendingFile(VexoSuiteApp::vexoKesra));
         },
         {{Pointer("/targetName"), "Caf\uFFFD"}, {Pointer("/payload"), "cut \uFFFD"}}},
        {"model registry: the sync record keeps the catalogue's ETag",
         [&] {
             VexoAIModelRegistry registry(folder_ / "AI", gateway_.url("/models.json"), session_);
             EXPECT_TRUE(registry.syncIfNeeded(true).updated);
             return fileText(folder_ / "AI" / "sync-meta.json");
         },
         {{Pointer("/etag"), "\"Caf\uFFFD\""}}},
        {"credits manager: the account file",
         [&] {
             manager_->saveToken("token\xFF");
             return fileText(primaryFile());
         },
         {{Pointer() / tokenKey(), "token\uFFFD"}}},
        {"credits manager: a request body",
         [&] {
             (void)manager_->saveAppBudget("Caf\xE9", 10.0, std::nullopt, std::nullopt, std::string("t"));
             return bodySentTo("/v1/app-budgets");
         },
         {{Pointer("/app"), "Caf\uFFFD"}}},
        {"AI client: the prompts",
         [&] {
             const VexoAIClient client(session_, manager_, {});
             const VexoAIConfig local{VexoAIProvider::ollamaLocal, gateway_.url("/api/chat"), "llama3.2"};
             // "\xC0\xAF" is an overlong two-byte form that UTF-8 forbids; each of its bytes is
             // expected to become its own U+FFFD.
             EXPECT_EQ(client.complete("\xC0\xAF", "Caf\xE9", local, std::nullopt), "ok");
             return bodySentTo("/api/chat");
         },
         {{Pointer("/messages/0/content"), "\uFFFD\uFFFD"}, {Pointer("/messages/1/content"), "Caf\uFFFD"}}},
        {"user defaults",
         [&] {
             UserDefaults defaults("writers", folder_ / "writers-defaults");
             // "\xED\xA0\x80" encodes a UTF-16 surrogate, which UTF-8 forbids, so three
             // replacements are expected. set is expected to return false here, yet the file still
             // holds the repaired value.
             EXPECT_FALSE(defaults.set("name", "\xED\xA0\x80-Caf\xE9"));
             return fileText(defaults.filePath());
         },
         {{Pointer("/name"), "\uFFFD\uFFFD\uFFFD-Caf\uFFFD"}}},
        {"log line",
         [&] {
             return VexoLogEntry{"1B4E28BA-2FA1-11D2-883F-0016D3CCA427",
                                 "2025-03-01T09:15:30.123Z",
                                 VexoLogLevel::info,
                                 "Caf\xE9",
                                 "see /tmp/\xFF",
                                 "1.0",
                                 "100"}
                 .jsonLine();
         },
         {{Pointer("/category"), "Caf\uFFFD"}, {Pointer("/message"), "see /tmp/\uFFFD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        std::string text;
        // No writer may throw on bad text, which is the point of routing them all through the
        // repairing dump.
        EXPECT_NO_THROW(text = c.write());
        if (text.empty()) {
            ADD_FAILURE() << "nothing was written";
            continue;
        }
        EXPECT_TRUE(UTF8::isValid(text)) << text;
        // With no callback and exceptions off, bad text parses to a discarded value instead of
        // throwing, so the is_object check fails cleanly.
        const Json read = Json::parse(text, nullptr, false);
        EXPECT_TRUE(read.is_object()) << text;
        for (const auto& [where, expected] : c.repaired) {
            // A pointer that is missing compares null against the expected string, so the failure
            // names that pointer.
            EXPECT_EQ(read.contains(where) ? read.at(where) : Json(), expected) << where.to_string();
        }
    }
}

}  // namespace
}  // namespace vexo
