#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>
#include <QWidget>

class QPainter;

namespace vexo {

/// A one-line label (an optional leading symbol, then text) on a filled capsule: the chip
/// capsules and tinted status buttons of headers.
class KesraCapsuleLabel : public QWidget {
public:
    struct Model {
        QString symbol;  ///< system symbol name; empty for none
        QString text;
        QFont font;
        QColor foreground;
        QColor fill;
        QMarginsF padding;  ///< left and right, top and bottom
        double spacing = 5;
        bool operator==(const Model&) const = default;
    };

    explicit KesraCapsuleLabel(QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);
    QSize sizeHint() const override;

    static QSizeF size(const Model& model);
    /// The symbol's side for the model's font.
    static int symbolSize(const QFont& font);
    static void paint(QPainter& painter, const QRectF& rect, const Model& model, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

/// The same capsule as a plain button: it dims while pressed.
class KesraCapsuleButton : public QAbstractButton {
public:
    explicit KesraCapsuleButton(QWidget* parent = nullptr);

    const KesraCapsuleLabel::Model& model() const { return model_; }
    void setModel(KesraCapsuleLabel::Model model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KesraCapsuleLabel::Model model_;
};

}  // namespace vexo
