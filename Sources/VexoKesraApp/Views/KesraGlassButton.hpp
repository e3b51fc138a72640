#pragma once

#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

namespace vexo {

/// A button in the kit's glass look (`VexoGlassButtonStyle`) whose label may carry a leading
/// status dot and a symbol besides its text: the Studio's HUD switch, pause button and the
/// sidebar's card buttons. Stretched, it takes the width it is given with its label centred.
/// Disabled, it is drawn faint and takes no clicks.
class KesraGlassButton : public QAbstractButton {
public:
    struct Label {
        std::optional<QColor> dot;  ///< a leading circle of this colour
        double dotSize = 5;
        QString symbol;  ///< system symbol name; empty for none
        QString text;
        QFont font;
        double spacing = 4;
        bool operator==(const Label&) const = default;
    };

    explicit KesraGlassButton(QWidget* parent = nullptr);

    const Label& label() const { return label_; }
    void setLabel(Label label);
    bool isActive() const { return isActive_; }
    void setActive(bool active);
    /// Takes all the width offered instead of its own.
    void setStretched(bool stretched);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF labelSize() const;
    int symbolSide() const;

    Label label_;
    bool isActive_ = false;
};

}  // namespace vexo
