#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace vexo {

/// One line of text in a font and colour: a text too wide first shrinks (down to
/// `minimumScale` of its size), then is cut with an ellipsis where `elideMode` says.
class PopoverText : public QWidget {
public:
    PopoverText(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setFont(const QFont& font);
    QColor color() const { return color_; }
    /// Where the line sits when it has room to spare (leading by default).
    void setAlignment(Qt::Alignment alignment);
    void setElideMode(Qt::TextElideMode mode);
    void setMinimumScale(double scale);
    /// Whether layouts may make it narrower than its text (it then shrinks or elides).
    void setCompressible(bool compressible);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
    double minimumScale_ = 1;
    bool compressible_ = false;
};

}  // namespace vexo
