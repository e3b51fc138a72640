#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>

#include "VexoKesraApp/Views/KesraFontSpec.hpp"

namespace vexo {

/// A labelled check box: a small rounded box, filled with the tint and ticked while on, then the
/// title (faint while disabled). A click calls `onToggle` with the new state; the owner writes the bound setting and
/// shows it on its next refresh. Held at its ideal size.
class KesraCheckBox : public QAbstractButton {
public:
    KesraCheckBox(const QString& title, KesraFontSpec font, const QColor& tint, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    /// The box's side and the gap before the title (14 and 6 unless set; 12 and 5 for the small
    /// form beside caption2 texts).
    void setBoxMetrics(double side, double spacing);
    void setTint(const QColor& tint);
    const QColor& tint() const { return tint_; }
    bool isOn() const { return isChecked(); }
    /// Shows the state without calling `onToggle`.
    void setOn(bool on);

    std::function<void(bool)> onToggle;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    QFont font_;
    QColor tint_;
    double boxSide_ = 14;
    double spacing_ = 6;
};

}  // namespace vexo
