/*
 * Builds the small widgets the hardware cards share, partly by forwarding to the studio page
 * layout helpers and partly by making filled tiles and labels itself. Each factory parents its
 * widget to `parent` when one is given, so Qt deletes it with that parent; with a null parent the
 * caller owns it.
 */
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"

#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

VexoGlassCard* HardwareCardParts::card(double padding, QWidget* content, QWidget* parent) {
    return KesraStudioPageLayout::glassCard(padding, content, parent);
}

void HardwareCardParts::setHeightForWidth(QWidget* widget) {
    widget->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

// The tile's inner column is handed back through `column` so the caller can fill it, and null may
// be passed when it is not needed. Padding and spacing are cut to whole pixels, so a padding of
// 10.8 gives margins of 10.
KesraFilledPanel* HardwareCardParts::tile(double radius, double padding, double spacing, QVBoxLayout** column,
                                          QWidget* parent) {
    auto* panel = new KesraFilledPanel(VexoGlassTokens::surface1(), radius, parent);
    auto* layout = new QVBoxLayout(panel);
    const int margin = static_cast<int>(padding);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(static_cast<int>(spacing));
    if (column) *column = layout;
    return panel;
}

KesraTextLabel* HardwareCardParts::fixedLabel(KesraFontDescriptor font, const QColor& color, QWidget* parent) {
    // The label starts empty and its text is set later; with truncation off it keeps its full
    // text, as the header's "never cut" states.
    auto* label = new KesraTextLabel({}, font, color, parent);
    label->setTruncates(false);
    return label;
}

}  // namespace vexo
