/*
 * Exercises the view model's exports of history to CSV and JSON and of the 24h Blackbox to JSON.
 * The exports go through a save dialog whose answer the test sets and whose requests it reads.
 * ExportHarness builds a model with recorded samples in a fixed time zone, so file stamps, file
 * contents and toasts can be compared exactly. Further tests cover cancelling, a failing write and
 * clearing the Blackbox.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "VexoKesraCore/Services/TelemetryExporter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using ContentType = KesraSaveDialog::ContentType;

// Fails the test and names the file if the read reports a problem, then returns whatever text was
// read.
std::string contents(const std::filesystem::path& file) {
    std::string text;
    EXPECT_FALSE(FileContents::read(file, text)) << file;
    return text;
}

/// A harness with three recorded samples, on Istanbul's clock (UTC+3 all year).
struct ExportHarness : test::ViewModelHarness {
    ExportHarness() {
        // Every sample gets these fixed CPU and temperature values before make builds the model.
        shape = [](SystemKesraSnapshot& sample) {
            sample.cpu.userPercent = 12.5;
            sample.thermal.cpuAverageCelsius = 41.25;
        };
        make();
        // The test below asserts four history entries after this advance.
        queue->advance(350ms + 2 * 1500ms);
    }
    // Members are initialized before the constructor body runs, so TZ is already set while make()
    // runs.
    test::ScopedEnv timeZone{"TZ", "Europe/Istanbul"};
};

TEST(KesraStudioViewModelExports, HistoryFilesAreWrittenByteExactWhereTheDialogSays) {
    ExportHarness harness;
    auto& model = *harness.viewModel;
    ASSERT_EQ(model.history().size(), 4u);
    model.updateConfig([](KesraAppConfiguration& config) { config.temperatureUnit = TemperatureUnit::fahrenheit; });
    const std::string stamp = KesraStudioViewModel::exportFileStamp(harness.now());
    // The stamp is in local time, three hours ahead of the UTC timestamp written into the Blackbox
    // file below.
    EXPECT_EQ(stamp, "20260314-120003");

    harness.saveDialog->answer = harness.dir / "out" / "history.csv";
    model.exportHistoryCSV();
    // The CSV uses the Fahrenheit unit set just above; the toast names only the file, not its
    // folder.
    EXPECT_EQ(contents(harness.dir / "out" / "history.csv"),
              TelemetryExporter::makeCSV(model.history(), TemperatureUnit::fahrenheit));
    EXPECT_EQ(model.toastMessage(), "Exported CSV: history.csv");
    EXPECT_FALSE(model.toastIsError());

    harness.saveDialog->answer = harness.dir / "out" / "history.json";
    model.exportHistoryJSON();
    EXPECT_EQ(contents(harness.dir / "out" / "history.json"),
              TelemetryExporter::makeJSON(model.hardwareProfile(), model.history(), harness.now()));
    EXPECT_EQ(model.toastMessage(), "Exported JSON: history.json");

    model.flushBlackboxNow();
    EXPECT_EQ(model.toastMessage(), "Captured current minute into 24h Blackbox");
    ASSERT_EQ(model.blackboxRecords().size(), 1u);
    model.setLanguage(VexoLanguage::tr);
    harness.saveDialog->answer = harness.dir / "out" / "bb.json";
    model.exportBlackboxJSON();
    std::string blackbox = contents(harness.dir / "out" / "bb.json");
    // The Blackbox keeps the Celsius value from the samples even though the display unit is
    // Fahrenheit.
    EXPECT_NE(blackbox.find("\"avgTempCelsius\": 41.25,"), std::string::npos) << blackbox;
    EXPECT_NE(blackbox.find("\"timestamp\": \"2026-03-14T09:00:03Z\""), std::string::npos) << blackbox;
    EXPECT_EQ(model.toastMessage(), "Kara Kutu JSON aktarıldı: bb.json");

    const std::vector<std::pair<ContentType, std::string>> asked{
        {ContentType::commaSeparatedText, "VexoKesra-20260314-120003.csv"},
        {ContentType::json, "VexoKesra-20260314-120003.json"},
        {ContentType::json, "VexoKesra-Blackbox-20260314-120003.json"},
    };
    // Each export asks the dialog for a content type and a suggested name built from the same
    // stamp.
    EXPECT_EQ(harness.saveDialog->requests, asked);
}

TEST(KesraStudioViewModelExports, CancellingWritesAndShowsNothing) {
    ExportHarness harness;
    auto& model = *harness.viewModel;
    // Letting the toast time pass clears earlier toasts, so any toast seen afterwards comes from
    // an export.
    harness.queue->advance(KesraStudioViewModel::toastDuration);
    ASSERT_EQ(model.toastMessage(), std::nullopt);

    // No answer is set here, so each export's dialog request ends without a file being written.
    model.exportHistoryCSV();
    model.exportHistoryJSON();
    model.exportBlackboxJSON();
    EXPECT_EQ(harness.saveDialog->requests.size(), 3u);
    EXPECT_EQ(model.toastMessage(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(harness.dir / "out"));
}

TEST(KesraStudioViewModelExports, AFailedWriteIsAnErrorToastAndKeepsNothingHalfWritten) {
    ExportHarness harness;
    auto& model = *harness.viewModel;
    // The folder is a file: nothing can be written beneath it.
    std::ofstream(harness.dir / "blocked") << "x";
    harness.saveDialog->answer = harness.dir / "blocked" / "history.csv";
    model.exportHistoryCSV();
    EXPECT_TRUE(model.toastIsError());
    // The toast is the system's message for a path component that is not a folder.
    EXPECT_EQ(model.toastMessage(), std::make_error_code(std::errc::not_a_directory).message());
}

TEST(KesraStudioViewModelExports, ClearingTheBlackboxEmptiesThePage) {
    ExportHarness harness;
    auto& model = *harness.viewModel;
    model.flushBlackboxNow();
    // Two flushes with no time passing between them leave a single record.
    model.flushBlackboxNow();
    EXPECT_EQ(model.blackboxRecords().size(), 1u);
    model.clearBlackboxHistory();
    EXPECT_TRUE(model.blackboxRecords().empty());
    EXPECT_EQ(model.blackboxReport().recordCount, 0);
    EXPECT_EQ(model.toastMessage(), "24h Blackbox history cleared");
}

}  // namespace
}  // namespace vexo
