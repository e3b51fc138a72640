#pragma once

#include <QColor>

#include "VexoKit/Design/VexoStyledButton.hpp"

namespace vexo {

/// A glass button (inactive look) whose label is a symbol followed by a title, as a labelled
/// icon reads: the symbol at the title's size, 5 points before the title (after it when the
/// layout runs right to left). Without a title it shows the symbol alone; without a symbol, the
/// title alone.
class VexoGlassSymbolButton : public VexoStyledButton {
public:
    static constexpr qreal kSymbolSpacing = 5;

    VexoGlassSymbolButton(const QString& symbolName, const QString& title, const QFont& font, QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    void setSymbolName(const QString& symbolName);
    /// The title (the button's text).
    void setTitle(const QString& title);

    /// The symbol's side for a font: its pixel size plus one.
    static int symbolSide(const QFont& font);
    /// The width and height of symbol and title side by side.
    static QSizeF contentSize(const QString& symbolName, const QString& title, const QFont& font);
    /// Draws symbol and title centred in `rect` in `color`.
    static void paintContent(QPainter& painter, const QRectF& rect, const QString& symbolName, const QString& title,
                             const QFont& font, const QColor& color, Qt::LayoutDirection direction);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
};

}  // namespace vexo
