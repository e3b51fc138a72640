// The export and blackbox commands of KesraStudioViewModel: the formats belong to the exporter
// and the blackbox store; these ask where to save, write the file atomically and report.

#include <ctime>
#include <exception>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Services/TelemetryExporter.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

std::string KesraStudioViewModel::exportFileStamp(Date date) {
    // tzset is called so that localtime_r uses the current time zone. tm_year counts from 1900 and
    // tm_mon from 0, hence the +1900 and +1. The result is digits in the form YYYYMMDD-HHMMSS.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    ::tzset();
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return CLocaleFormat::printf("%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, local.tm_sec);
}

void KesraStudioViewModel::exportFile(KesraSaveDialog::ContentType type, const std::string& defaultName,
                                      const std::function<std::string()>& makeContent, std::string_view successEN,
                                      std::string_view successTR) {
    // Without a dialog, a cancelled dialog or an empty path, nothing is written and no toast is
    // shown.
    if (!saveDialog_) return;
    const auto location = saveDialog_->run(type, defaultName);
    if (!location || location->empty()) return;
    // The content is read once the user has confirmed: the file holds the data of this moment.
    std::string content;
    // If the content builder throws, its message is shown as an error and no file is written.
    try {
        content = makeContent();
    } catch (const std::exception& error) {
        showToast(error.what(), true);
        return;
    }
    // A returned error is shown and the success toast is skipped.
    if (const auto error = AtomicFileWriter::write(*location, content)) {
        showToast(error.message(), true);
        return;
    }
    // The success toast names only the file, not its folder.
    const std::string file = location->filename().string();
    showToast(vexoText(std::string(successEN) + file, std::string(successTR) + file, language_), false);
}

void KesraStudioViewModel::exportHistoryCSV() {
    // The name's stamp is taken before the dialog opens, while the content is built after it
    // closes. The JSON export calls now() again, so the time inside the file can differ from the
    // stamp in its name.
    exportFile(KesraSaveDialog::ContentType::commaSeparatedText, "VexoKesra-" + exportFileStamp(now()) + ".csv",
               [this] { return TelemetryExporter::makeCSV(history_, config_.temperatureUnit); }, "Exported CSV: ",
               "CSV dışa aktarıldı: ");
}

void KesraStudioViewModel::exportHistoryJSON() {
    exportFile(KesraSaveDialog::ContentType::json, "VexoKesra-" + exportFileStamp(now()) + ".json",
               [this] { return TelemetryExporter::makeJSON(hardwareProfile_, history_, now()); }, "Exported JSON: ",
               "JSON dışa aktarıldı: ");
}

void KesraStudioViewModel::exportBlackboxJSON() {
    exportFile(KesraSaveDialog::ContentType::json, "VexoKesra-Blackbox-" + exportFileStamp(now()) + ".json",
               [this] { return blackboxStore_->exportJSON(); }, "Exported Blackbox JSON: ",
               "Kara Kutu JSON aktarıldı: ");
}

void KesraStudioViewModel::flushBlackboxNow() {
    // Pending data is flushed before the view is refreshed, so the refresh reads what was just
    // written. The save outcome is then passed to reportSave whether it succeeded or failed.
    blackboxStore_->flushPending();
    refreshBlackboxViewData();
    // A minute that could not be written is told as such, never as captured.
    const auto failure = blackboxStore_->lastSaveError();
    if (!failure) {
        showToast(vexoText("Captured current minute into 24h Blackbox", "Güncel dakika 24s Kara Kutu'ya kaydedildi",
                           language_),
                  false);
    }
    reportSave(blackboxSave_, failure, true);
}

void KesraStudioViewModel::clearBlackboxHistory() {
    // The view data is refreshed right after clearing, so the Blackbox page shows the empty
    // history.
    blackboxStore_->clear();
    refreshBlackboxViewData();
    showToast(vexoText("24h Blackbox history cleared", "24 saatlik Kara Kutu geçmişi temizlendi", language_), false);
}

}  // namespace vexo
