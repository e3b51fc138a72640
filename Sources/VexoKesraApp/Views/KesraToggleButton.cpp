/*
 * Holds the title font and on-state tint for checkable buttons. A user click passes the new
 * checked state to onToggle, while setOn changes the state without it.
 */
#include "VexoKesraApp/Views/KesraToggleButton.hpp"

namespace vexo {

KesraToggleButton::KesraToggleButton(const QString& title, KesraFontDescriptor font, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), font_(font.font()), tint_(tint) {
    setCheckable(true);
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // clicked fires for user clicks, not for setChecked, so only those reach onToggle.
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        if (onToggle) onToggle(checked);
    });
}

void KesraToggleButton::setTitle(const QString& title) {
    if (title == text()) return;
    setText(title);
    // A new title changes the button's size, so the layout is asked again.
    updateGeometry();
}

void KesraToggleButton::setTint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void KesraToggleButton::setOn(bool on) {
    if (on == isChecked()) return;
    // blockSignals returns the earlier blocked state, which is restored afterwards, so toggled is
    // kept silent without unblocking a caller that had blocked signals itself.
    const bool blocked = blockSignals(true);
    setChecked(on);
    blockSignals(blocked);
    update();
}

}  // namespace vexo
