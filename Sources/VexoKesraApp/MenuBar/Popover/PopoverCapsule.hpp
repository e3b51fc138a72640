#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>
#include <QWidget>

namespace vexo {

/// A short text on a capsule: the health pill, the state pill, the PAUSED badge.
class PopoverCapsule : public QWidget {
public:
    /// `padding`: left and right, then top and bottom.
    PopoverCapsule(const QFont& font, QMarginsF padding, QWidget* parent = nullptr);

    void set(const QString& text, const QColor& textColor, const QColor& fill);
    const QString& text() const { return text_; }
    QColor fill() const { return fill_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font_;
    QMarginsF padding_;
    QString text_;
    QColor textColor_;
    QColor fill_;
};

}  // namespace vexo
