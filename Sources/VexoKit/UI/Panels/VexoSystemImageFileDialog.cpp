/*
 * Shows Qt's file-open dialog, limited to existing image files and allowing several at once, and
 * returns the chosen paths. The name filter is built from a short list of extensions, each in
 * lower and upper case.
 */
#include "VexoKit/UI/Panels/VexoSystemImageFileDialog.hpp"

#include <QFileDialog>
#include <QStringList>

namespace vexo {

QString VexoSystemImageFileDialog::nameFilter() {
    QStringList patterns;
    // Each extension adds two patterns, e.g. "png" gives "*.png *.PNG", so the six extensions make
    // twelve and the filter reads "Images (*.png *.PNG *.jpg *.JPG …)".
    for (const char* extension : {"png", "jpg", "jpeg", "jpe", "webp", "gif"}) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(extension)
                 << QStringLiteral("*.") + QString::fromLatin1(extension).toUpper();
    }
    return QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

std::optional<std::vector<std::filesystem::path>> VexoSystemImageFileDialog::chooseImages(QWidget* parent,
                                                                                       const QString& title) {
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(nameFilter());
    // Cancel or close gives nullopt, which callers can tell apart from a returned list.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::filesystem::path> files;
    // toStdString converts each selected name to UTF-8 before it becomes a path.
    for (const QString& file : dialog.selectedFiles()) files.emplace_back(file.toStdString());
    return files;
}

}  // namespace vexo
