#pragma once

#include <QStringList>
#include <QWidget>

namespace vexo {

/// A segmented control in the glass look: equal segments on a `surface2` rounded rectangle with
/// a subtle edge; the chosen one lifted on a lighter plate with the primary text colour, the
/// others in the secondary one. Clicks and the arrow keys choose; `selectionChanged` follows.
class VexoSegmentedPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kCornerRadius = 6;
    static constexpr int kHeight = 22;

    VexoSegmentedPicker(QStringList titles, int selectedIndex, QWidget* parent = nullptr);

    const QStringList& titles() const { return titles_; }
    void setTitles(QStringList titles);
    int selectedIndex() const { return selected_; }
    /// Chooses a segment without announcing it.
    void setSelectedIndex(int index);
    /// The segment's rectangle (in the layout's direction).
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;

signals:
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    QStringList titles_;
    int selected_;
};

}  // namespace vexo
