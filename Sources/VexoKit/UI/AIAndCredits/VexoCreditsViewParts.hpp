#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace vexo {

/// Small pieces the credits views share: symbol and text labels, the divider, and the row of a
/// warning icon beside an error text.
struct VexoCreditsViewParts {
    /// A system symbol as tall as a line of a `points` font, in `colour`.
    static QLabel* symbol(const QString& symbolName, double points, const QColor& colour, QWidget* parent = nullptr);
    /// Plain text (never rich text) in `font` and `colour`; `wraps` breaks it at words.
    static QLabel* text(const QString& text, const QFont& font, const QColor& colour, bool wraps = false,
                        QWidget* parent = nullptr);
    /// A 1-point horizontal line in `borderSubtle`.
    static QWidget* divider(QWidget* parent = nullptr);
    /// The error row: "exclamationmark.triangle.fill" in `warning`, 11 points big and 1 point lower,
    /// and the message in `textPrimary`, `textPoints` big and wrapping, 6 points apart, top-aligned.
    static QWidget* errorRow(const QString& message, double textPoints, QWidget* parent = nullptr);
    /// The size of the error row's icon, whatever the size of its text.
    static constexpr double errorIconPoints = 11;
    /// `colour` with its alpha multiplied by `opacity`.
    static QColor withOpacity(const QColor& colour, double opacity);
};

}  // namespace vexo
