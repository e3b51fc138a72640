/*
 * Exercises the release-log reader, which parses a JSON-lines file into records, and the record
 * type's decoding, encoding, localisation fallbacks and derived strings. load skips blank,
 * non-JSON, non-object and wrongly typed lines. It can keep one app's records, comparing names
 * without regard to case, and returns the records last line first. Each test writes its log into a
 * temporary directory, and the last test reads the log shipped in Resources.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/System/VexoReleaseLogReader.hpp"

namespace vexo {
namespace {

using test::TempDir;
using test::writeFile;

// Flattens records to "app toVersion" strings so a whole result list, order included, can be
// compared in one assertion.
std::vector<std::string> toVersions(const std::vector<VexoReleaseLogRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.app + " " + r.toVersion);
    return out;
}

TEST(VexoReleaseLogReader, KeepsOneAppsRecordsInReverseFileOrder) {
    TempDir dir;
    writeFile(dir / "release-log.jsonl",
              R"({"app":"VexoKesra","toVersion":"1.0.0"})"
              "\n"
              "not json\n"
              "\n"
              "   \n"
              R"(  {"app":"VexoMemra","toVersion":"2.0.0"}  )"
              "\n"
              R"([1,2])"
              "\n"
              R"({"app":"VexoKesra","toVersion":"1.1.0","toBuild":"104"})"
              "\n"
              R"({"app":"VEXOKESRA","toVersion":"1.2.0"})");
    const auto file = dir / "release-log.jsonl";
    // Filtering on the lower-cased name keeps both the mixed-case and the upper-case spellings and
    // drops the other app. The 1.1.0 line is rejected because its toBuild is a string, while the
    // object padded with spaces is still read.
    EXPECT_EQ(toVersions(VexoReleaseLogReader::load(file, "vexokesra")),
              (std::vector<std::string>{"VEXOKESRA 1.2.0", "VexoKesra 1.0.0"}));
    EXPECT_EQ(toVersions(VexoReleaseLogReader::load(file, std::nullopt)),
              (std::vector<std::string>{"VEXOKESRA 1.2.0", "VexoMemra 2.0.0", "VexoKesra 1.0.0"}));

    // loadBundled reads release-log.jsonl from the folder given as the bundle's path and filters
    // it by app, so only the one matching record remains.
    const VexoBundle bundle{Json::object(), dir.path()};
    EXPECT_EQ(VexoReleaseLogReader::loadBundled("VexoMemra", bundle).size(), 1u);
    EXPECT_TRUE(VexoReleaseLogReader::loadBundled("VexoMemra", VexoBundle{Json::object(), dir / "none"}).empty());
    EXPECT_TRUE(VexoReleaseLogReader::load(dir / "missing.jsonl", std::nullopt).empty());
    // One undecodable line makes the whole file read as empty, even though its first line is valid
    // on its own.
    writeFile(dir / "bad.jsonl", "{\"app\":\"VexoKesra\"}\n{\"app\":\"\xC3\"}\n");
    EXPECT_TRUE(VexoReleaseLogReader::load(dir / "bad.jsonl", std::nullopt).empty());
}

TEST(VexoReleaseLogReader, DecodesWithDefaultsAndRejectsWrongTypes) {
    TempDir dir;
    writeFile(dir / "log.jsonl", "{}\n"
                                 R"({"toBuild":null,"summary_i18n":null,"details":null})"
                                 "\n"
                                 R"({"fromBuild":"3"})"
                                 "\n"
                                 R"({"details":"one line"})"
                                 "\n"
                                 R"({"summary_i18n":{"tr":5}})"
                                 "\n"
                                 R"({"details_i18n":{"tr":"x"}})"
                                 "\n"
                                 R"({"fromBuild":2.5})"
                                 "\n"
                                 R"({"app":7})"
                                 "\n");
    // Only the first two lines survive, because an empty object and explicit nulls both fall back
    // to defaults. Each other line is rejected for one wrong type: a string build number, a string
    // where details needs a list, a number inside a localised map, a details_i18n entry that is
    // not a list, a fractional build and a numeric app.
    const auto records = VexoReleaseLogReader::load(dir / "log.jsonl", std::nullopt);
    ASSERT_EQ(records.size(), 2u);
    const VexoReleaseLogRecord defaults;
    EXPECT_EQ(records[0], defaults);
    EXPECT_EQ(records[1], defaults);
    EXPECT_EQ(defaults.fromVersion + " " + defaults.toVersion, "0.0.0 1.0.0");
    EXPECT_EQ(defaults.fromBuild, 0);
    EXPECT_EQ(defaults.toBuild, 100);
    EXPECT_EQ(defaults.bumpKind + " " + defaults.section, "patch Changed");
    // A named app matches neither defaulted record, while an empty filter string still returns
    // both.
    EXPECT_TRUE(VexoReleaseLogReader::load(dir / "log.jsonl", "VexoKesra").empty());
    EXPECT_EQ(VexoReleaseLogReader::load(dir / "log.jsonl", "").size(), 2u);

    // Encoding writes all thirteen keys and reads back the same record.
    VexoReleaseLogRecord record;
    record.app = "VexoKesra";
    record.detailsI18n["tr"] = {"bir"};
    const Json json = toJSON(record);
    EXPECT_EQ(json.size(), 13u);
    EXPECT_TRUE(json.contains("summary_i18n") && json.contains("details_i18n"));
    EXPECT_EQ(fromJSON<VexoReleaseLogRecord>(json), record);
}

TEST(VexoReleaseLogRecord, ChoosesLocalizedTextsWithFallbacks) {
    VexoReleaseLogRecord record;
    record.summary = "plain";
    record.details = {"plain detail"};
    EXPECT_EQ(record.localizedSummary(VexoLanguage::tr), "plain");
    EXPECT_EQ(record.localizedDetails(VexoLanguage::tr), std::vector<std::string>{"plain detail"});

    // Localised texts win over the plain ones once the maps are set, but an empty entry counts as
    // missing, so the empty tr summary and tr details fall back to the en texts.
    record.summaryI18n = {{"en", "english"}, {"tr", ""}, {"pt-BR", "brasil"}, {"zh-Hans", "jian"}};
    record.detailsI18n = {{"en", {"english detail"}}, {"tr", {}}, {"pt-BR", {"brasil detail"}}};
    EXPECT_EQ(record.localizedSummary(VexoLanguage::tr), "english");
    EXPECT_EQ(record.localizedDetails(VexoLanguage::tr), std::vector<std::string>{"english detail"});
    // ptPT has no entry of its own and takes pt-BR, zhHant takes zh-Hans, and languages without
    // any entry, such as de, fall back to en.
    EXPECT_EQ(record.localizedSummary(VexoLanguage::ptPT), "brasil");
    EXPECT_EQ(record.localizedDetails(VexoLanguage::ptPT), std::vector<std::string>{"brasil detail"});
    EXPECT_EQ(record.localizedSummary(VexoLanguage::zhHant), "jian");
    EXPECT_EQ(record.localizedSummary(VexoLanguage::de), "english");
    EXPECT_EQ(record.localizedSummary(VexoLanguage::en), "english");

    record.timestamp = "2026-12-14T08:30:00Z";
    record.toVersion = "1.2.0";
    record.toBuild = 103;
    // shortDate keeps the first ten characters of the timestamp, which is its date part, and a
    // seven-character timestamp comes back whole. Characters are counted, not bytes.
    EXPECT_EQ(record.shortDate(), "2026-12-14");
    record.app = "VexoKesra";
    // id joins timestamp, app, toVersion and toBuild with hyphens.
    EXPECT_EQ(record.id(), "2026-12-14T08:30:00Z-VexoKesra-1.2.0-103");
    record.timestamp = "2026-12";
    EXPECT_EQ(record.shortDate(), "2026-12");
    record.timestamp = "e\xCC\x81\xC3\xA9" "2345678901";  // a combining accent stays with its letter
    EXPECT_EQ(record.shortDate(), "e\xCC\x81\xC3\xA9" "23456789");
}

TEST(VexoReleaseLogReader, TheShippedReleaseLogReads) {
    // The path climbs from the fixtures folder to the shipped Resources log, so this fails if that
    // file stops decoding or holds no record for its app.
    const auto records = VexoReleaseLogReader::load(VEXO_FIXTURES_DIR "/../../Resources/release-log.jsonl", "VexoKesra");
    ASSERT_FALSE(records.empty());
    EXPECT_FALSE(records.front().localizedSummary(VexoLanguage::tr).empty());
}

}  // namespace
}  // namespace vexo
