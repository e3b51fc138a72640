#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

class QLabel;

namespace vexo {

/// A plain, full-width disclosure row: a chevron (down while open, right while closed), a title,
/// flexible space and an optional trailing text. The whole row is clickable.
class VexoCreditsDisclosureRow : public QAbstractButton {
public:
    struct Style {
        double chevronPoints;
        QColor chevronColour;
        QFont titleFont;
        QColor titleColour;
        qreal spacing;
    };

    VexoCreditsDisclosureRow(const Style& style, const QString& title, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return open_; }
    void setTitle(const QString& title);
    QString title() const;
    /// The text at the trailing edge (empty: none), with its font and colour.
    void setTrailing(const QString& text, const QFont& font, const QColor& colour);
    QString trailing() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateChevron();

    Style style_;
    bool open_ = false;
    QLabel* chevron_;
    QLabel* title_;
    QLabel* trailing_;
};

}  // namespace vexo
