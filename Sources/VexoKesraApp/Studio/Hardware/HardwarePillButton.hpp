#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

/// A chrome-less selectable button drawn as a rounded rectangle (a capsule for a negative
/// radius): its text centred in the label colour, on a fill with a 1-point border inside its
/// edge, each given for the selected and the plain state. The fan modes and the sensor
/// categories use it. Disabled, it is drawn faint and takes no clicks. A label too long for the
/// button first shrinks a little, then is cut; stretched, it runs on to further lines instead.
class HardwarePillButton : public QAbstractButton {
public:
    struct Look {
        QColor fill;
        QColor border;
        QFont::Weight weight = QFont::Medium;
    };

    HardwarePillButton(double cornerRadius, double horizontalPadding, double verticalPadding,
                       QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setLooks(Look plain, Look selected);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    /// Takes all the width offered instead of its own, and the height its label's lines need at
    /// that width (or the height offered, when more).
    void setStretched(bool stretched);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return stretched_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont currentFont() const;
    /// The label's lines in a button `width` wide.
    QStringList lines(double width) const;

    double cornerRadius_;
    double horizontalPadding_;
    double verticalPadding_;
    bool selected_ = false;
    bool stretched_ = false;
    Look plain_;
    Look selectedLook_;
};

}  // namespace vexo
