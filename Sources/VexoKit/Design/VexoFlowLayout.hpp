#pragma once

#include <optional>
#include <vector>

#include <QLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vexo {

/// Places its items left to right at their ideal sizes (`sizeHint`), `spacing` apart, and starts
/// a new row `lineSpacing` below when the next item no longer fits. Rows share their top edge and
/// are left-aligned; the first item of a row never wraps.
class VexoFlowLayout : public QLayout {
public:
    VexoFlowLayout(qreal spacing, qreal lineSpacing, QWidget* parent = nullptr);
    ~VexoFlowLayout() override;

    qreal flowSpacing() const { return spacing_; }
    void setFlowSpacing(qreal spacing);
    qreal lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(qreal lineSpacing);

    /// The arrangement's size for a proposed width (none, or not finite: one row). The width is
    /// the proposal when finite, else the widest row.
    static QSizeF sizeThatFits(const std::vector<QSizeF>& sizes, std::optional<qreal> proposedWidth, qreal spacing,
                               qreal lineSpacing);
    /// The top-leading corner of each item placed in `bounds`; half a point of overflow is
    /// allowed before a row breaks.
    static std::vector<QPointF> placements(const std::vector<QSizeF>& sizes, const QRectF& bounds, qreal spacing,
                                           qreal lineSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSizeF> idealSizes() const;

    qreal spacing_;
    qreal lineSpacing_;
    QList<QLayoutItem*> items_;
};

}  // namespace vexo
