#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

namespace vexo {

/// Plain text in one font and colour, broken at word boundaries over at most `maxLines` lines
/// (0: as many as it needs), the last one cut with an ellipsis when text is left over. Its
/// height follows its width; the lines start at the leading edge of the layout direction.
class VexoAIWrappedText : public QWidget {
public:
    VexoAIWrappedText(const QString& text, const QFont& font, const QColor& color, int maxLines,
                      QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    /// The lines shown at `width`.
    QStringList lines(qreal width) const;

    /// Draws `lines` one under the other from the top of `bounds`, each a line of `font` high, at
    /// the edge `horizontal` names.
    static void drawLines(QPainter& painter, const QStringList& lines, const QFont& font, const QColor& color,
                          const QRectF& bounds, Qt::Alignment horizontal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    QColor color_;
    int maxLines_;
};

}  // namespace vexo
