#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace vexo {

/// The designer's check box: a small rounded box, filled with the accent and ticked when on,
/// before its title in the caption style. A click calls `onToggle` with the new state; the owner
/// writes the bound setting and shows it on its next refresh.
class DesignerCheckBox : public QAbstractButton {
public:
    static constexpr int kBoxSide = 14;
    static constexpr int kSpacing = 6;

    explicit DesignerCheckBox(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setTint(const QColor& tint);
    bool isOn() const { return isChecked(); }
    /// Shows the state without calling `onToggle`.
    void setOn(bool on);

    std::function<void(bool)> onToggle;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    QFont font_;
    QColor tint_;
};

}  // namespace vexo
