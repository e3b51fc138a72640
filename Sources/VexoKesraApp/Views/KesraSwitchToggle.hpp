#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>

#include "VexoKesraApp/Views/KesraFontSpec.hpp"

namespace vexo {

/// A labelled on/off switch: the title, then a capsule track with a round knob, tinted when on.
/// A click flips the switch and calls `onToggle` with the new state; the owner writes the bound
/// setting and shows it on its next refresh. Held at its ideal size.
class KesraSwitchToggle : public QAbstractButton {
public:
    static constexpr int kTrackWidth = 28;
    static constexpr int kTrackHeight = 16;
    static constexpr int kSpacing = 6;

    KesraSwitchToggle(const QString& title, KesraFontSpec font, const QColor& tint, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QColor& tint() const { return tint_; }
    /// The track's colour while on.
    void setTint(const QColor& tint);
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
};

}  // namespace vexo
