#pragma once

#include <QWidget>

namespace vexo {

/// Two parts of a designer card in one row when they fit: the leading part at the leading edge
/// and the trailing part at the trailing edge, at their ideal widths, `spacing` from a flexible
/// space of at least `minimumGap` between them; otherwise the leading part across the width above
/// the trailing part, `stackSpacing` apart, both at the leading edge. The desktop-HUD card's
/// header (title block, then switch and reset) and the menu-bar card's controls row (style chips,
/// then flags and memory format) are such rows.
class DesignerFittingRow : public QWidget {
public:
    DesignerFittingRow(QWidget* leading, QWidget* trailing, int spacing, int minimumGap, int stackSpacing,
                       QWidget* parent = nullptr);

    /// True when the side-by-side arrangement fits `width`.
    bool wideFits(int width) const;
    bool isWide() const { return isWide_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();
    static int heightOf(const QWidget* widget, int width);

    QWidget* leading_;
    QWidget* trailing_;
    int spacing_;
    int minimumGap_;
    int stackSpacing_;
    bool isWide_ = true;
};

}  // namespace vexo
