#pragma once

#include <string>

#include <QColor>
#include <QString>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

class QWidget;
class QVBoxLayout;

namespace vexo {

class KesraBarMeterView;
class KesraFilledPanel;
class KesraTextLabel;
class VexoGlassCard;

/// The small pieces the hardware pages' cards share: the glass card around a column, the filled
/// figure tile, and the text styles the designs name.
struct HardwareCardParts {
    static QString qt(const std::string& text) { return QString::fromStdString(text); }

    /// A glass card (corner radius 14) around `content`, sized height-for-width.
    static VexoGlassCard* card(double padding, QWidget* content, QWidget* parent = nullptr);
    /// A widget whose height follows its width (cards, grids and wrapping rows).
    static void setHeightForWidth(QWidget* widget);
    /// A `surface1` tile of `radius` with a zero-margin column of `spacing` inside `padding`.
    static KesraFilledPanel* tile(double radius, double padding, double spacing, QVBoxLayout** column,
                                  QWidget* parent = nullptr);
    /// A one-line label that is never cut.
    static KesraTextLabel* fixedLabel(KesraFontDescriptor font, const QColor& color, QWidget* parent);

    static KesraFontDescriptor headline() { return {13, QFont::Bold}; }
    static KesraFontDescriptor title3(KesraFontDescriptor::Design design = KesraFontDescriptor::Design::monospacedDigits) {
        return {15, QFont::Bold, design};
    }
    static KesraFontDescriptor smallCaption(QFont::Weight weight = QFont::Normal,
                                      KesraFontDescriptor::Design design = KesraFontDescriptor::Design::standard) {
        return KesraFontDescriptor::caption2(weight, design);
    }
};

}  // namespace vexo
