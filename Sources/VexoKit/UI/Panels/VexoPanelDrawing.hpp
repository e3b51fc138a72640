#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace vexo {

/// Small drawing rules the suite panels share.
struct VexoPanelDrawing {
    /// The side of a system symbol set in a font of `points`: the symbol stands as tall as the
    /// font's line, 1.2 × its size, in whole pixels.
    static int symbolSide(double points);
    /// `color` with its alpha multiplied by `opacity`.
    static QColor withOpacity(const QColor& color, double opacity);
    /// `rect` placed from the other edge of a box `width` wide when `rightToLeft`.
    static QRectF mirrored(const QRectF& rect, qreal width, bool rightToLeft);
    /// The symbol centred in `rect` (a square of its side), in `color`.
    static void drawSymbol(QPainter& painter, const QString& symbolName, const QRectF& rect, const QColor& color);
    /// One line of text, vertically centred in `rect`, elided at the end when it does not fit.
    static void drawLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                         const QRectF& rect, Qt::Alignment horizontal = Qt::AlignLeft,
                         Qt::TextElideMode elide = Qt::ElideRight);
    /// `text` broken at word boundaries into at most `maxLines` lines of `width`; the last line
    /// ends in an ellipsis when text is left over.
    static QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);
    /// The one-line width of `text` in `font`.
    static qreal textWidth(const QString& text, const QFont& font);
    /// The line height of `font`.
    static qreal lineHeight(const QFont& font);
};

}  // namespace vexo
