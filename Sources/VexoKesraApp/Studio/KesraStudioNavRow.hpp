#pragma once

#include <QAbstractButton>
#include <QColor>

#include "VexoKesraApp/Studio/KesraStudioSidebarPresenter.hpp"

namespace vexo {

/// One navigation row of the Studio's sidebar: the symbol in an 18-point column (the palette's
/// accent when selected), the 13-point title (semibold when selected, cut rather than wrapped)
/// and, from 1 on, a count badge; the selected row stands on a `surface3` rounded rectangle.
class KesraStudioNavRow : public QAbstractButton {
public:
    static constexpr double kSymbolColumn = 18;
    static constexpr double kSpacing = 10;
    static constexpr double kHorizontalPadding = 10;
    static constexpr double kVerticalPadding = 9;
    static constexpr double kCornerRadius = 8;

    explicit KesraStudioNavRow(QWidget* parent = nullptr);

    const KesraStudioSidebarPresenter::Row& row() const { return row_; }
    void setRow(KesraStudioSidebarPresenter::Row row, const QColor& accent);
    /// The badge's text, empty when none is drawn.
    QString badgeText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    KesraStudioSidebarPresenter::Row row_{};
    QColor accent_;
};

}  // namespace vexo
