/*
 * Builds the dark palette from a few shared colours and installs it with the Fusion style. The
 * window, base, text and highlight colours recur across roles, so tooltips, placeholders and
 * alternate rows match the main surfaces.
 */
#include "VexoKit/UI/VexoDarkPalette.hpp"

#include <QApplication>
#include <QStyleFactory>

namespace vexo {

QPalette VexoDarkPalette::palette() {
    const QColor window(30, 30, 34);
    const QColor base(22, 22, 26);
    const QColor text(235, 235, 240);
    const QColor disabledText(125, 125, 132);
    const QColor highlight(71, 230, 193);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(44, 44, 50));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 100, 124));
    p.setColor(QPalette::Link, QColor(92, 196, 255));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, QColor(10, 10, 12));
    p.setColor(QPalette::Light, QColor(70, 70, 78));
    p.setColor(QPalette::Midlight, QColor(56, 56, 62));
    p.setColor(QPalette::Mid, QColor(38, 38, 44));
    p.setColor(QPalette::Dark, QColor(16, 16, 20));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // setColor without a group set all groups above. Only the Disabled group of these three text
    // roles is overridden here, so active and inactive text stay bright.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    return p;
}

void VexoDarkPalette::apply(QApplication& application) {
    // If Fusion cannot be created, the current style stays, but the palette is still set.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(fusion);
    application.setPalette(palette());
}

}  // namespace vexo
