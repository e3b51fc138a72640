#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace vexo {

/// One line of text in a font and colour that is cut with an ellipsis when the room is short,
/// never wrapped. It asks for its full width but accepts less. Clicks pass through to its parent.
class KesraTextLine : public QWidget {
public:
    explicit KesraTextLine(QWidget* parent = nullptr);
    KesraTextLine(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setFont(const QFont& font);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    /// Leading, centred or trailing within its width (leading follows the layout direction).
    void setAlignment(Qt::Alignment alignment);
    /// Whether the text was cut at the last paint's width.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Measures the text in its font, once per change of either.
    void measure();

    QString text_;
    QFont font_;
    double advance_ = 0;
    double lineHeight_ = 0;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeading;
};

}  // namespace vexo
