/*
 * Shows Qt's save-file dialog over the active window, filtered to CSV or JSON by content type and
 * prefilled with the default name, and turns the name chosen into a path; cancelling gives no
 * path.
 */
#include "VexoKesraApp/Shell/QtKesraSaveDialog.hpp"

#include <QApplication>
#include <QFileDialog>

namespace vexo {

std::optional<std::filesystem::path> QtKesraSaveDialog::run(ContentType contentType, const std::string& defaultName) {
    const QString filter = contentType == ContentType::commaSeparatedText ? QStringLiteral("CSV (*.csv)")
                                                                          : QStringLiteral("JSON (*.json)");
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString::fromStdString(defaultName), filter);
    // Qt returns an empty name when the dialog is cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace vexo
