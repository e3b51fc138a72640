/*
 * Tests KesraConfigStore against a real temporary folder: where the settings file lives, how load
 * and loadChecked turn a missing, partial, broken or oversized file into a configuration without
 * touching it, and how save writes pretty sorted JSON. They also cover how save moves an
 * unreadable file aside under a free numbered name with a log line, and how it refuses documents a
 * later load would not read. SetUp gives each test a fresh folder, and the fixture helpers write
 * and read files byte for byte. They also list every path under that folder, so a test can prove
 * no stray temporary file or copy was left. Many comparisons go through withoutCurveIDs so that
 * two separately built documents can be compared.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TelemetryFileTestSupport.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKesraCoreTests/ConfigurationTestSupport.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using testing::withoutCurveIDs;

// Fixture owning one temporary root per test; root_ is set in SetUp and emptied with all its
// contents in TearDown.
class KesraConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing six X's in place, so the pattern must be a writable
        // buffer; the ASSERT stops the test when no folder could be made.
        std::string pattern = (fs::path(::testing::TempDir()) / "config-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // A test may strip permission bits, so owner rights are added back to the root before
        // remove_all walks it; the error_code overloads keep teardown from throwing.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    // The location most tests give the store; invalidPath is the name the first moved-aside copy
    // receives.
    fs::path configPath() const { return root_ / "VexoKesra" / "config.json"; }
    fs::path invalidPath() const { return root_ / "VexoKesra" / "config.json.invalid"; }

    // Creates the parent folders first, then writes in binary mode so byte-exact comparisons with
    // read hold.
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // Every file and folder under the root, relative to it, e.g. {"VexoKesra",
    // "VexoKesra/config.json"}; tests use it to prove nothing else, such as a temporary file or
    // copy, exists.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            names.insert(fs::relative(entry.path(), root_).string());
        }
        return names;
    }

    fs::path root_;
};

TEST_F(KesraConfigStoreTest, DefaultLocationIsTheProductFolderOfApplicationSupport) {
    // XDG_DATA_HOME points at the root only while the store is constructed, then is restored or
    // unset; the later checks therefore show the default path was fixed at construction.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    const KesraConfigStore store;
    if (previous != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(store.configURL(), root_ / "VexoKesra" / "config.json");
    // A path given to the constructor is used as it is.
    EXPECT_EQ(KesraConfigStore(root_ / "elsewhere.json").configURL(), root_ / "elsewhere.json");
    // Constructing a store creates no folder or file.
    EXPECT_TRUE(listing().empty());
}

TEST_F(KesraConfigStoreTest, AMissingOrDecodedFileMayBeReplaced) {
    const KesraConfigStore store(configPath());
    // A missing file counts as usable, so a save may replace it.
    EXPECT_TRUE(store.loadChecked().isUsable);
    auto settings = KesraAppConfiguration::makeDefault();
    settings.refreshIntervalSeconds = 4;
    store.save(settings);
    const auto checked = store.loadChecked();
    EXPECT_TRUE(checked.isUsable);
    EXPECT_EQ(checked.configuration.refreshIntervalSeconds, 4);
}

TEST_F(KesraConfigStoreTest, FreshSystemLoadsTheFreshDocumentAndCreatesNothing) {
    const KesraConfigStore store(configPath());
    const KesraAppConfiguration loaded = store.load();
    // With no file, load returns the fresh document, which differs from the default one only in
    // the tray choice, and writes nothing.
    EXPECT_EQ(withoutCurveIDs(loaded), withoutCurveIDs(KesraAppConfiguration::makeFreshDocument()));
    // One tray item per metric; everything else as in the default document.
    EXPECT_TRUE(loaded.tray.useSeparateItems);
    auto expected = withoutCurveIDs(KesraAppConfiguration::makeDefault());
    expected.tray.useSeparateItems = true;
    EXPECT_EQ(withoutCurveIDs(loaded), expected);
    EXPECT_TRUE(listing().empty());
}

TEST_F(KesraConfigStoreTest, AStoredDocumentKeepsItsTrayChoice) {
    const KesraConfigStore store(configPath());
    struct Case {
        const char* file;
        bool separate;
    };
    // Each stored file lacks the other keys; useSeparateItems is only true when the file says so,
    // because missing values come from the default document and a null tray counts as missing.
    const std::vector<Case> cases{
        {R"({"tray": {"useSeparateItems": false}})", false},
        {R"({"tray": {"useSeparateItems": true}})", true},
        // A stored document reads its missing keys from the default document, not the fresh one.
        {R"({"tray": {"style": "compactInline"}})", false},
        {R"({"tray": null})", false},
        {R"({"historyCapacity": 600})", false},
    };
    // The same file is overwritten for each case, so each load sees only that case's text.
    for (const auto& c : cases) {
        write(configPath(), c.file);
        EXPECT_EQ(store.load().tray.useSeparateItems, c.separate) << c.file;
    }
}

TEST_F(KesraConfigStoreTest, SaveWritesPrettySortedJSONThatReadsBack) {
    const KesraConfigStore store(configPath());
    auto configuration = KesraAppConfiguration::makeDefault();
    configuration.hud.customOriginX = 10;
    configuration.appAwareHUD.rules = AppAwareHUDSettings::recommendedStarterRules();
    configuration.automation.rules = AutomationSettings::recommendedStarterRules();
    store.save(configuration);  // the folder is created
    EXPECT_EQ(store.load(), configuration);

    const std::string text = read(configPath());
    // The file is exactly the encoder's output with two-space indentation, so the store adds
    // nothing around it.
    EXPECT_EQ(text, toJSON(configuration).dump(2));
    EXPECT_NE(text.find("\n  \"alerts\": {\n    \"alertsEnabled\""), std::string::npos);

    // Keys are in ascending order in every object of the file.
    const auto ordered = nlohmann::ordered_json::parse(text);
    std::vector<std::string> top;
    for (const auto& item : ordered.items()) top.push_back(item.key());
    EXPECT_EQ(top,
              (std::vector<std::string>{"alerts", "appAwareHUD", "automation", "chargeCoach", "chargeLimit",
                                        "collapseHeavyCharts", "fanControl", "hideDockIcon", "historyCapacity", "hud",
                                        "lanPortalEnabled", "lanPortalPort", "memoryDisplayFormat", "networkMonitor",
                                        "refreshIntervalSeconds", "startMinimized", "temperatureUnit", "tray"}));
    std::size_t objects = 0;
    // Recurses through every object and array; the strict EXPECT_LT also rejects a repeated key,
    // and the empty starting key sorts below any nonempty one.
    const std::function<void(const nlohmann::ordered_json&)> checkSorted = [&](const nlohmann::ordered_json& j) {
        if (j.is_object()) {
            ++objects;
            std::string last;
            for (const auto& item : j.items()) {
                EXPECT_LT(last, item.key()) << j.dump();
                last = item.key();
                checkSorted(item.value());
            }
        } else if (j.is_array()) {
            for (const auto& e : j) checkSorted(e);
        }
    };
    checkSorted(ordered);
    EXPECT_GT(objects, 30u);  // groups, rules, keyed actions and curve points were all visited

    // A second save leaves the second document, with no temporary file behind.
    configuration.historyCapacity = 42;
    store.save(configuration);
    EXPECT_EQ(store.load().historyCapacity, 42);
    // Only the folder and the file remain, so replacing the file left no temporary file behind.
    EXPECT_EQ(listing(), (std::set<std::string>{"VexoKesra", "VexoKesra/config.json"}));
}

TEST_F(KesraConfigStoreTest, LoadIsTolerantWhereTheDocumentIsAndLeavesTheFileAlone) {
    const KesraConfigStore store(configPath());
    const auto d = withoutCurveIDs(KesraAppConfiguration::makeDefault());

    // Given keys override the default, the other keys of a partly given group keep their default
    // values, and a null group counts as absent.
    write(configPath(), R"({"hud": {"opacity": 0.5}, "alerts": {"soundAlertEnabled": true}, "tray": null})");
    auto expected = d;
    expected.hud.opacity = 0.5;
    expected.alerts.soundAlertEnabled = true;
    EXPECT_EQ(withoutCurveIDs(store.load()), expected);

    // Null values at top level and inside a group fall back to the default, giving back the
    // default document.
    write(configPath(), R"({"historyCapacity": null, "chargeCoach": null, "hud": {"isEnabled": null}})");
    EXPECT_EQ(withoutCurveIDs(store.load()), d);
}

TEST_F(KesraConfigStoreTest, AnUnreadableDocumentGivesTheWholeFreshDocumentAndIsNotTouched) {
    const KesraConfigStore store(configPath());
    // Unreadable files yield the fresh document, not the default one.
    const auto d = withoutCurveIDs(KesraAppConfiguration::makeFreshDocument());
    const std::string id = UUID::random().uuidString();
    // Each file also holds valid non-default settings, which are lost with the rest.
    const std::string keep = R"("refreshIntervalSeconds": 3, "hud": {"opacity": 0.5}, )";
    // Empty text, a non-object, truncated JSON, a wrong value type, a port above 65535 and the two
    // nested documents each make the whole file unreadable, so the valid keep settings are dropped
    // with it.
    const std::vector<std::string> files = {
        "",
        "null",
        "[1, 2]",
        "{\"hud\": {\"opacity\": 0.5}",
        "{" + keep + R"("historyCapacity": "600"})",
        "{" + keep + R"("lanPortalPort": 70000})",
        "{" + keep + R"("chargeCoach": {"isEnabled": true}})",
        "{" + keep + R"("fanControl": {"mode": "customCurve", "curvePoints": [{"id": ")" + id +
            R"(", "temperatureCelsius": 60}]}})",
    };
    for (const auto& text : files) {
        write(configPath(), text);
        // Identical contents, modification time and inode before and after show that load and
        // loadChecked neither rewrote nor replaced the file.
        struct stat before {};
        ASSERT_EQ(::stat(configPath().c_str(), &before), 0);
        EXPECT_EQ(withoutCurveIDs(store.load()), d) << text;
        EXPECT_FALSE(store.loadChecked().isUsable) << text;
        struct stat after {};
        ASSERT_EQ(::stat(configPath().c_str(), &after), 0);
        EXPECT_EQ(read(configPath()), text);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(listing(), (std::set<std::string>{"VexoKesra", "VexoKesra/config.json"})) << text;
    }
}

TEST_F(KesraConfigStoreTest, EachUnreadableFileIsMovedAsideUnderAFreeNameBeforeASaveAndTheMoveIsLogged) {
    const test::TempDir log;
    const KesraConfigStore store(configPath(), testing::logIn(log.path()));
    const std::string broken = R"({"refreshIntervalSeconds": 3, "lanPortalPort": 70000})";
    write(configPath(), broken);
    ::chmod(configPath().c_str(), 0640);
    // Loading alone moves nothing aside.
    auto loaded = store.load();
    EXPECT_FALSE(fs::exists(invalidPath()));

    loaded.historyCapacity = 900;
    // The save renames the broken file to config.json.invalid, then writes the new document.
    store.save(loaded);
    EXPECT_EQ(read(invalidPath()), broken);
    EXPECT_EQ(fs::status(invalidPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(store.load(), loaded);

    // The next save replaces a readable file: the kept copy stays as it was.
    loaded.historyCapacity = 901;
    store.save(loaded);
    EXPECT_EQ(read(invalidPath()), broken);
    EXPECT_EQ(store.load().historyCapacity, 901);

    // A second unreadable file goes beside the first, which stays.
    write(configPath(), "not json");
    // "not json" loads as the fresh document, and the save moves it to the next free name,
    // .invalid.2, since .invalid is already taken.
    store.save(store.load());
    EXPECT_EQ(read(invalidPath()), broken);
    EXPECT_EQ(read(testing::setAsideCopy(configPath(), 2)), "not json");
    EXPECT_EQ(listing(), (std::set<std::string>{"VexoKesra", "VexoKesra/config.json", "VexoKesra/config.json.invalid",
                                                "VexoKesra/config.json.invalid.2"}));
    // One warning per move, naming the file and where it went.
    EXPECT_EQ(testing::logLinesIn(log.path()),
              (std::vector<std::string>{
                  "warn lifecycle: config.json is not a settings document; it was moved aside to config.json.invalid",
                  "warn lifecycle: config.json is not a settings document; it was moved aside to config.json.invalid.2",
              }));
}

TEST_F(KesraConfigStoreTest, AFileAboveTheCapIsNoDocumentAndIsMovedAsideUnread) {
    const test::TempDir log;
    const KesraConfigStore store(configPath(), testing::logIn(log.path()));
    // A document padded with spaces to the cap reads; one more byte and it is not read at all.
    const std::string document = R"({"historyCapacity": 10})";
    // Padded with spaces to exactly maxFileBytes bytes: the document's length plus maxFileBytes
    // minus that length; one more space makes it too large.
    write(configPath(), document + std::string(KesraConfigStore::maxFileBytes - document.size(), ' '));
    const auto atCap = store.loadChecked();
    EXPECT_TRUE(atCap.isUsable);
    EXPECT_FALSE(atCap.isTooLarge);
    EXPECT_EQ(atCap.configuration.historyCapacity, 10);

    write(configPath(), document + std::string(KesraConfigStore::maxFileBytes - document.size() + 1, ' '));
    const auto aboveCap = store.loadChecked();
    EXPECT_FALSE(aboveCap.isUsable);
    // isTooLarge tells the size case apart from other unreadable files, while the configuration is
    // still the fresh document.
    EXPECT_TRUE(aboveCap.isTooLarge);
    EXPECT_EQ(withoutCurveIDs(aboveCap.configuration), withoutCurveIDs(KesraAppConfiguration::makeFreshDocument()));

    // 150 MB: neither the load nor the save reads it; the save moves it aside whole.
    fs::remove(configPath());
    // A sparse file reports the full size without its bytes taking disk space.
    test::writeSparseFile(configPath(), 150'000'000);
    const auto before = test::bytesReadSoFar();
    EXPECT_FALSE(store.loadChecked().isUsable);
    store.save(KesraAppConfiguration::makeDefault());
    // The read counter grows by less than 1,000,000 bytes across load and save, so the 150,000,000
    // bytes were never read.
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);
    // The copy keeps the full size, so the file was moved whole rather than copied or cut.
    EXPECT_EQ(fs::file_size(invalidPath()), 150'000'000u);
    EXPECT_TRUE(store.loadChecked().isUsable);
    EXPECT_EQ(testing::logLinesIn(log.path()),
              std::vector<std::string>{
                  "warn lifecycle: config.json is not a settings document; it was moved aside to config.json.invalid"});
}

/// The largest settings document the application can write: both rule lists at their most, and
/// every text a user gives (or the desktop reports) at its limit in the characters that take the
/// most room in the file.
KesraAppConfiguration largestDocument() {
    auto document = KesraAppConfiguration::makeDefault();
    // Fills both rule lists to maxRules with every text at its limit via widestText; the doubles
    // near ±1e±300 are written with many digits each.
    for (std::size_t i = 0; i < AppAwareHUDSettings::maxRules; ++i) {
        document.appAwareHUD.rules.push_back(AppHUDRule{UUID::random(), testing::widestText(AppHUDRule::appNameLimit),
                                                        testing::widestText(AppHUDRule::bundleIdentifierLimit),
                                                        AppHUDRuleAction::applyPreset(HUDPreset::macBookNotchWings),
                                                        true});
    }
    for (std::size_t i = 0; i < AutomationSettings::maxRules; ++i) {
        document.automation.rules.push_back(AutomationRule::make(
            UUID::random(), testing::widestText(AutomationRule::nameLimit), true,
            AutomationTriggerKind::highCPUTemperature, -1.2345678901234567e-300, 1.2345678901234567e+300,
            1.2345678901234567e+300,
            AutomationActionKind::runShortcut(testing::widestText(AutomationActionKind::shortcutNameLimit))));
    }
    return document;
}

TEST_F(KesraConfigStoreTest, TheLargestDocumentTheSettingsCanHoldIsWrittenAndReadBackWhole) {
    const KesraConfigStore store(configPath());
    const auto document = largestDocument();
    store.save(document);
    const auto size = fs::file_size(configPath());
    RecordProperty("bytes", std::to_string(size));
    // Even the largest document must stay below half the cap; the size is also recorded as a test
    // property in the report.
    EXPECT_LT(size, KesraConfigStore::maxFileBytes / 2);
    const auto loaded = store.loadChecked();
    EXPECT_TRUE(loaded.isUsable);
    EXPECT_EQ(loaded.configuration, document);
}

TEST_F(KesraConfigStoreTest, ADocumentAStartWouldNotReadIsNotWrittenAndAnOlderBuildsLongTextsAreKept) {
    const KesraConfigStore store(configPath());
    store.save(KesraAppConfiguration::makeDefault());
    const std::string before = read(configPath());

    // An older build took a rule's name as long as the text field let it: 32,767 characters.
    const std::string longName = testing::olderBuildsLongestName();
    auto document = KesraAppConfiguration::makeDefault();
    // 45 rules with such names push the encoded document over the limit that save enforces.
    for (int i = 0; i < 45; ++i) {
        document.appAwareHUD.rules.push_back(
            AppHUDRule{UUID::random(), longName, "", AppHUDRuleAction::hideHUD(), true});
    }
    try {
        store.save(document);
        // Reached only if save returned; the message gives the size that was written.
        ADD_FAILURE() << "a document of " << toJSON(document).dump(2).size() << " bytes was written";
    } catch (const KesraConfigStore::SaveError& error) {
        // The save is refused with errc::file_too_large and a reason, in English and in Turkish,
        // that starts with the path and byte count and says the file was left alone.
        EXPECT_EQ(error.code(), std::errc::file_too_large);
        EXPECT_TRUE(error.reason().starts_with(configPath().string() + ": the settings take 44")) << error.reason();
        EXPECT_TRUE(error.reason().ends_with(" bytes, more than the 4 MiB a start reads; the file is left as it was"))
            << error.reason();
        EXPECT_TRUE(
            error.reasonTR().ends_with(" bayt tutuyor, bir açılışın okuduğu 4 MiB'tan fazla; dosya olduğu gibi "
                                       "bırakıldı"))
            << error.reasonTR();
    }
    // The earlier file is unchanged and nothing was moved aside.
    EXPECT_EQ(read(configPath()), before);
    EXPECT_FALSE(fs::exists(invalidPath()));

    // Forty such rules fit the file: they are written and read back as they are, not cut.
    document.appAwareHUD.rules.resize(40);
    store.save(document);
    EXPECT_EQ(store.load(), document);
}

TEST_F(KesraConfigStoreTest, WithEveryNameTakenAnUnreadableFileIsNeitherMovedNorReplaced) {
    const KesraConfigStore store(configPath());
    write(configPath(), "not json");
    // Takes every set-aside name, from 1 to setAsideCopies, with a distinct text.
    for (int number = 1; number <= AtomicFileWriter::setAsideCopies; ++number) {
        write(testing::setAsideCopy(configPath(), number), "earlier " + std::to_string(number));
    }
    try {
        store.save(KesraAppConfiguration::makeDefault());
        ADD_FAILURE() << "the save replaced the file";
    } catch (const KesraConfigStore::SaveError& error) {
        // Where the copies are, and what frees a name, in both languages.
        const std::string folder = configPath().parent_path().string();
        // The reason names the first and last copy names and the folder, and says removing old
        // copies frees a name.
        EXPECT_EQ(error.reason(), configPath().string() +
                                      " is not a settings document and could not be moved aside: every name for a "
                                      "copy (config.json.invalid to config.json.invalid.10) is taken in " +
                                      folder + "; old copies there can be removed");
        EXPECT_EQ(error.reasonTR(), configPath().string() + " bir ayar belgesi değil ve kenara alınamadı: " + folder +
                                        " klasöründe kopyalara ayrılan adların hepsi dolu (config.json.invalid ile "
                                        "config.json.invalid.10 arası); oradaki eski kopyalar silinebilir");
    }
    // Neither the broken file nor any copy changed.
    EXPECT_EQ(read(configPath()), "not json");
    for (int number = 1; number <= AtomicFileWriter::setAsideCopies; ++number) {
        EXPECT_EQ(read(testing::setAsideCopy(configPath(), number)), "earlier " + std::to_string(number));
    }
}

TEST_F(KesraConfigStoreTest, ReplacingAReadableFileKeepsNoCopy) {
    const KesraConfigStore store(configPath());
    // An unknown key does not make the file unreadable, so it counts as readable and the save
    // replaces it without keeping a copy.
    write(configPath(), R"({"historyCapacity": 10, "futureSetting": true})");
    auto loaded = store.load();
    EXPECT_EQ(loaded.historyCapacity, 10);
    store.save(loaded);
    EXPECT_FALSE(fs::exists(invalidPath()));
}

TEST_F(KesraConfigStoreTest, TextFromOutsideThatIsNotUTF8IsSavedWithReplacementsAndReadsBack) {
    // What a desktop may hand over as an application's name: ISO 8859-1 bytes, or UTF-8 cut
    // inside a character.
    const KesraConfigStore store(configPath());
    auto configuration = KesraAppConfiguration::makeDefault();
    // Each lone ISO 8859-1 byte such as \xE9, and each cut multibyte sequence such as the three
    // bytes \xF0\x9F\x98, becomes one U+FFFD.
    configuration.appAwareHUD.rules = {
        AppHUDRule{UUID::random(), "Caf\xE9 Cr\xE8me", "Caf\xE9", AppHUDRuleAction::hideHUD(), true},
        AppHUDRule{UUID::random(), "Wide \xF0\x9F\x98", "wide.\xF0\x9F\x98", AppHUDRuleAction::hideHUD(), true},
    };
    // Invalid UTF-8 does not make save throw, and the written file is valid UTF-8.
    ASSERT_NO_THROW(store.save(configuration));
    EXPECT_TRUE(UTF8::isValid(read(configPath())));
    const auto loaded = store.loadChecked();
    ASSERT_TRUE(loaded.isUsable);
    const auto& rules = loaded.configuration.appAwareHUD.rules;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].appName, "Caf\uFFFD Cr\uFFFDme");
    EXPECT_EQ(rules[0].bundleIdentifier, "Caf\uFFFD");
    EXPECT_EQ(rules[1].appName, "Wide \uFFFD");
    EXPECT_EQ(rules[1].bundleIdentifier, "wide.\uFFFD");
    // The rest of the document as it was.
    configuration.appAwareHUD.rules = {};
    auto rest = loaded.configuration;
    rest.appAwareHUD.rules = {};
    EXPECT_EQ(rest, configuration);
}

TEST_F(KesraConfigStoreTest, FailedSavesWriteNothing) {
    const KesraConfigStore store(configPath());
    write(configPath(), "broken");

    auto configuration = KesraAppConfiguration::makeDefault();
    // Infinity has no JSON form, so encoding throws before the broken file is moved aside or
    // replaced.
    configuration.hud.scale = std::numeric_limits<double>::infinity();
    EXPECT_THROW(store.save(configuration), JSONEncodingError);
    EXPECT_EQ(read(configPath()), "broken");
    EXPECT_FALSE(fs::exists(invalidPath()));

    // A folder that cannot be created: a plain file stands where it should be.
    write(root_ / "blocked", "x");
    // The folder cannot be created where a plain file stands, and the save fails with
    // filesystem_error.
    EXPECT_THROW(KesraConfigStore(root_ / "blocked" / "config.json").save(KesraAppConfiguration::makeDefault()),
                 fs::filesystem_error);

    // A folder in place of the settings file: loading gives the fresh document, saving fails.
    const KesraConfigStore folderStore(root_ / "folder" / "config.json");
    // A folder stands at the file path: load falls back to the fresh document, and save throws
    // without removing the folder or its contents.
    fs::create_directories(root_ / "folder" / "config.json" / "inside");
    EXPECT_EQ(withoutCurveIDs(folderStore.load()), withoutCurveIDs(KesraAppConfiguration::makeFreshDocument()));
    EXPECT_THROW(folderStore.save(KesraAppConfiguration::makeDefault()), fs::filesystem_error);
    EXPECT_TRUE(fs::is_directory(root_ / "folder" / "config.json" / "inside"));
}

TEST_F(KesraConfigStoreTest, AFileThatCannotBeReadIsNeitherLoadedNorReplaced) {
    // The superuser ignores permission bits, so the unreadable file would still be read.
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
    const KesraConfigStore store(configPath());
    write(configPath(), R"({"historyCapacity": 5})");
    ::chmod(configPath().c_str(), 0);
    EXPECT_EQ(store.load().historyCapacity, 600);
    EXPECT_THROW(store.save(KesraAppConfiguration::makeDefault()), fs::filesystem_error);
    ::chmod(configPath().c_str(), 0600);
    EXPECT_EQ(read(configPath()), R"({"historyCapacity": 5})");
}

}  // namespace
}  // namespace vexo
