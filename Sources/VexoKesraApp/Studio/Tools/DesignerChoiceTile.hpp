#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace vexo {

/// A plain, chrome-less choice button of the designer: a caption title on a rounded rectangle of
/// radius 8 with a 1-point inner border, bold on the accent's tint when selected. The HUD layout
/// tiles stretch across their grid cell; the menu-bar style chips keep their natural width. Given
/// less than its natural width, the title wraps at word boundaries.
class DesignerChoiceTile : public QAbstractButton {
public:
    struct Model {
        QString title;
        QFont::Weight weight = QFont::Medium;
        QColor fill;
        QColor border;
        bool isSelected = false;
        bool operator==(const Model&) const = default;
    };

    /// `horizontalPadding` left and right, `verticalPadding` above and below the title.
    DesignerChoiceTile(double horizontalPadding, double verticalPadding, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    double horizontalPadding_;
    double verticalPadding_;
    Model model_;
};

}  // namespace vexo
