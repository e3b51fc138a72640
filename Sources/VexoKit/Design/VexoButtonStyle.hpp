#pragma once

#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

class QPainter;
class QRectF;

namespace vexo {

/// How a styled button draws its label: font, padding, shape and the pressed look. The button
/// (`VexoStyledButton`) owns the state and asks its style to draw.
class VexoButtonStyle {
public:
    virtual ~VexoButtonStyle() = default;

    /// The label's font unless the button sets its own.
    virtual QFont font() const = 0;
    /// Left and right, then top and bottom padding around the label.
    virtual QMarginsF padding() const = 0;
    /// The radius of the rounded rectangle behind the label (and of the hit area).
    virtual qreal cornerRadius() const = 0;
    /// Seconds the pressed look takes to come and go; 0 changes it at once.
    virtual double pressDuration() const = 0;
    /// Draws the button into `bounds` with the pressed look at `pressAmount` (0 released, 1 pressed).
    virtual void paint(QPainter& painter, const QRectF& bounds, const QString& label, const QFont& labelFont,
                       double pressAmount) const = 0;

    /// The label's one-line size plus the padding.
    QSizeF sizeFor(const QString& label, const QFont& labelFont) const;
};

}  // namespace vexo
