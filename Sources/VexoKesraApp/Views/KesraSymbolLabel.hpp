#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "VexoKesraApp/Views/KesraCachedSymbol.hpp"
#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

/// A system symbol followed by a text, both in one colour, the symbol sized to the font; the
/// text is cut with an ellipsis when the layout gives the label less than its width. Without a
/// text it is the symbol alone. Right to left, the symbol stands on the right.
class KesraSymbolLabel : public QWidget {
public:
    KesraSymbolLabel(const QString& symbolName, const QString& text, KesraFontDescriptor font, const QColor& color,
                     QWidget* parent = nullptr);

    const QString& symbolName() const { return symbolName_; }
    const QString& text() const { return text_; }
    const QColor& color() const { return color_; }
    void setSymbolName(const QString& symbolName);
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setFontDescriptor(KesraFontDescriptor font);
    /// False holds the label at its full width.
    void setTruncates(bool truncates);

    /// The symbol's side for a font: its pixel size × 1.2, rounded.
    static int symbolSide(const QFont& font);
    /// The gap between symbol and text: 0.45 × the pixel size, rounded.
    static int symbolSpacing(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    QString symbolName_;
    QString text_;
    KesraFontDescriptor fontDescriptor_;
    QFont font_;
    QColor color_;
    bool truncates_ = true;
    KesraCachedSymbol symbol_;
};

}  // namespace vexo
