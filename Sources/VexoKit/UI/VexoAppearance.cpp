#include "VexoKit/UI/VexoAppearance.hpp"

#include <QApplication>
#include <QFont>

#include "VexoKit/UI/VexoDarkPalette.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

void VexoAppearance::apply(QApplication& application) {
    VexoDarkPalette::apply(application);
    QFont font = QApplication::font();
    font.setPixelSize(VexoFonts::pixelSize(kBodyPoints));
    application.setFont(font);
}

}  // namespace vexo
