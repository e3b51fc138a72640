#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>

#include "VexoKesraApp/Views/KesraFontSpec.hpp"

namespace vexo {

/// A checkbox-style toggle: a small rounded box (filled in its tint with a check mark when on)
/// followed by its title. A click calls `onToggle` with the new state; the owner writes the bound
/// setting and shows it on its next refresh.
class HardwareCheckToggle : public QAbstractButton {
public:
    HardwareCheckToggle(KesraFontSpec font, const QColor& tint, QWidget* parent = nullptr);

    void setTitle(const QString& title);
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
};

}  // namespace vexo
