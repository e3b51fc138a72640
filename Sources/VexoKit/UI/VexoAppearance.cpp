/*
 * Sets the application's look: the dark palette with the Fusion style, then the application font
 * at the body size in pixels, in the first preferred family that the font database lists.
 */
#include "VexoKit/UI/VexoAppearance.hpp"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "VexoKit/UI/VexoDarkPalette.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

QString VexoAppearance::interfaceFamily() {
    const QStringList installed = QFontDatabase::families();
    // List order decides: with both Inter and Helvetica Neue installed, Inter wins. The match
    // ignores case, and the list's own spelling is returned.
    for (const char* family : kPreferredFamilies) {
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) return QString::fromLatin1(family);
    }
    return {};
}

void VexoAppearance::apply(QApplication& application) {
    VexoDarkPalette::apply(application);
    QFont font = QApplication::font();
    // An empty family keeps the current font's family, so only the size changes.
    if (const QString family = interfaceFamily(); !family.isEmpty()) font.setFamily(family);
    font.setPixelSize(VexoFonts::pixelSize(kBodyPoints));
    application.setFont(font);
}

}  // namespace vexo
