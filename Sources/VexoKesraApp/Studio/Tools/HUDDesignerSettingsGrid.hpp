#pragma once

#include <QWidget>

namespace vexo {

/// The desktop-HUD card's settings grid: as many equal columns of at least 320 as fit, 18 apart,
/// rows 16 apart, holding the placement column and the style column. Each cell takes its
/// column's width and sits at the top of its row; from a width of 658 the two stand side by
/// side, below it the style column comes under the placement column.
class HUDDesignerSettingsGrid : public QWidget {
public:
    static constexpr double kMinimumColumnWidth = 320;
    static constexpr double kColumnSpacing = 18;
    static constexpr int kRowSpacing = 16;

    HUDDesignerSettingsGrid(QWidget* placement, QWidget* style, QWidget* parent = nullptr);

    int columnCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// Places the cells for `width` when `apply`; returns the height used.
    int arrange(int width, bool apply);
    int measure(int width) const;
    static int heightOf(const QWidget* widget, int width);

    QWidget* placement_;
    QWidget* style_;
};

}  // namespace vexo
