#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

/// What the check box and the switch share: a checkable button with a title in its font and a
/// tint for the on state, held at its ideal size and hit anywhere in its frame. A click calls
/// `onToggle` with the new state; the owner writes the bound setting and shows it on its next
/// refresh. Subclasses give the size and draw it.
class KesraToggleButton : public QAbstractButton {
public:
    KesraToggleButton(const QString& title, KesraFontDescriptor font, const QColor& tint, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QColor& tint() const { return tint_; }
    /// The colour of the on state.
    void setTint(const QColor& tint);
    bool isOn() const { return isChecked(); }
    /// Shows the state without calling `onToggle`.
    void setOn(bool on);
    std::function<void(bool)> onToggle;

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    const QFont& titleFont() const { return font_; }

private:
    QFont font_;
    QColor tint_;
};

}  // namespace vexo
