#pragma once

#include <functional>
#include <optional>

#include <QStringList>
#include <QWidget>

namespace vexo {

/// A segmented control of a fixed width: equal segments on a dark rounded track, the selected one
/// raised in a lighter fill. A click (or the arrow keys) on another segment calls `onSelect` with
/// its index; the owner writes the bound value and shows the new selection on its next refresh.
/// No segment is selected while the bound value matches none.
class KesraSegmentedPicker : public QWidget {
public:
    static constexpr int kHeight = 22;

    KesraSegmentedPicker(QStringList labels, int width, QWidget* parent = nullptr);

    const QStringList& labels() const { return labels_; }
    void setLabels(QStringList labels);
    std::optional<int> selectedIndex() const { return selected_; }
    /// Segments as wide as their labels (in the selected face), the rest of the width shared
    /// equally, instead of equal segments; labels too wide together shrink in proportion.
    void setFitsLabels(bool fits);
    void setSelectedIndex(std::optional<int> index);
    /// The segment under a point of the widget, if any.
    std::optional<int> segmentAt(QPoint position) const;
    /// The centre of a segment, for tests that click it.
    QPoint segmentCenter(int index) const;

    std::function<void(int)> onSelect;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);
    QRectF segmentRect(int index) const;

    QStringList labels_;
    int width_;
    bool fitsLabels_ = false;
    std::optional<int> selected_;
};

}  // namespace vexo
