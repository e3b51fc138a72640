#pragma once

#include <QLayout>
#include <QList>

namespace vexo {

/// A grid of as many equal columns as fit, each at least `minimumColumnWidth` wide and
/// `spacing` apart, filled row by row. Every item takes its cell's full width; a row is as tall
/// as its tallest item (at that width). A wide place puts items side by side, a narrow one stacks
/// them. Right-to-left layouts fill each row from the right.
class VexoAdaptiveGridLayout : public QLayout {
public:
    VexoAdaptiveGridLayout(qreal minimumColumnWidth, qreal spacing, qreal rowSpacing, QWidget* parent = nullptr);
    ~VexoAdaptiveGridLayout() override;

    /// How many columns of at least `minimum`, `spacing` apart, fit into `width`: at least one.
    static int columnCount(qreal width, qreal minimum, qreal spacing);

    int columnCount(qreal width) const { return columnCount(width, minimumColumnWidth_, spacing_); }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    /// Places the shown items in `rect` (or only measures when `apply` is false); the height used.
    int arrange(const QRect& rect, bool apply) const;

    qreal minimumColumnWidth_;
    qreal spacing_;
    qreal rowSpacing_;
    QList<QLayoutItem*> items_;
};

}  // namespace vexo
