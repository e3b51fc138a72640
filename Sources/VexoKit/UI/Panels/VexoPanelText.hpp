#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace vexo {

/// Labels of the kit's panels: plain text (never rich text, so text from outside shows as it
/// is), a font and a colour, without a background of their own.
struct VexoPanelText {
    enum class Wrap { none, words };

    static QLabel* label(const QString& text, const QFont& font, const QColor& color, Wrap wrap = Wrap::none,
                         QWidget* parent = nullptr);
    static void setColor(QLabel& label, const QColor& color);
    /// Puts the text of every label below `root` at the leading edge of `direction`, whatever
    /// script the text is in (English text in a right-to-left panel starts at the right).
    static void alignLabelsToLeadingEdge(QWidget& root, Qt::LayoutDirection direction);
    /// `color` with its alpha multiplied by `opacity`.
    static QColor withOpacity(QColor color, double opacity);
};

}  // namespace vexo
