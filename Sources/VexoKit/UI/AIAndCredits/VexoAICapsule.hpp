#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

namespace vexo {

/// One line of text on a capsule: the AI settings card's badges, chips and the active-model
/// label. The text is inset by the padding, the capsule filled and, when given, edged 1 point
/// inside. A capsule given less room than it asks for cuts its text short with an ellipsis.
class VexoAICapsule : public QWidget {
public:
    VexoAICapsule(const QString& text, const QFont& font, const QColor& textColor, const QColor& fill,
                  std::optional<QColor> edge, qreal horizontalPadding, qreal verticalPadding, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QColor textColor() const { return textColor_; }
    QColor fill() const { return fill_; }
    void setText(const QString& text);
    void setColors(const QColor& textColor, const QColor& fill, std::optional<QColor> edge);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The size a capsule of `text` asks for: the text's one-line size and the padding, in whole
    /// points.
    static QSize idealSize(const QString& text, const QFont& font, qreal horizontalPadding, qreal verticalPadding);
    /// Draws a capsule into `bounds` as the widget draws itself.
    static void paint(QPainter& painter, const QRectF& bounds, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& fill, const std::optional<QColor>& edge,
                      qreal horizontalPadding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    QColor textColor_;
    QColor fill_;
    std::optional<QColor> edge_;
    qreal horizontalPadding_;
    qreal verticalPadding_;
};

}  // namespace vexo
