#pragma once

#include <QLayout>
#include <QList>

namespace vexo {

/// A grid of as many equal columns as fit at `minimumColumnWidth` each with `columnSpacing`
/// between them (never fewer than one), the columns sharing the whole width. Items fill the
/// cells row by row in their order, each as wide as its column and as tall as it wants to be for
/// that width, centred vertically in its row; rows stand `rowSpacing` apart. Hidden widgets take
/// no cell, so the items after them close up.
class KesraAdaptiveGridLayout : public QLayout {
public:
    KesraAdaptiveGridLayout(double minimumColumnWidth, double columnSpacing, double rowSpacing,
                            QWidget* parent = nullptr);
    ~KesraAdaptiveGridLayout() override;

    /// max(1, ⌊(width + spacing) / (minimum + spacing)⌋); 1 for a width that is not a number.
    static int columnCount(double width, double minimumColumnWidth, double columnSpacing);
    /// (width − (columns − 1) × spacing) / columns.
    static double columnWidth(double width, int columns, double columnSpacing);

    int columnCountFor(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    /// Lays the visible items into `rect` (placing them when `apply`); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    double minimumColumnWidth_;
    double columnSpacing_;
    double rowSpacing_;
    QList<QLayoutItem*> items_;
};

}  // namespace vexo
