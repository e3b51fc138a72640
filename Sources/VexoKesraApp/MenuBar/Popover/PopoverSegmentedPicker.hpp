#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

namespace vexo {

/// A row of equal segments, one of them selected (or none), like the platform's segmented
/// control. A click on a segment calls `onSelect` with its index.
class PopoverSegmentedPicker : public QWidget {
public:
    static constexpr int height = 22;

    PopoverSegmentedPicker(QStringList labels, int width, QWidget* parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    /// The segment under `position` (widget coordinates); -1 outside.
    int segmentAt(QPoint position) const;
    QRect segmentRect(int index) const;

    std::function<void(int)> onSelect;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList labels_;
    int width_;
    int selected_ = -1;
};

}  // namespace vexo
