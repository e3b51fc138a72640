#pragma once

#include <QWidget>

namespace vexo {

/// Shows the first of two arrangements whose ideal width fits the width it is given, measured
/// horizontally only; when neither fits, the second. Both arrangements are kept (the owner
/// refreshes both), only one is shown at a time. Its height is the shown arrangement's height
/// for the width.
class KesraViewThatFits : public QWidget {
public:
    KesraViewThatFits(QWidget* wide, QWidget* narrow, QWidget* parent = nullptr);

    QWidget* wide() const { return wide_; }
    QWidget* narrow() const { return narrow_; }
    /// True when the wide arrangement fits `width`.
    bool wideFits(int width) const;
    bool isShowingWide() const { return !wide_->isHidden(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();
    static int heightOf(const QWidget* widget, int width);

    QWidget* wide_;
    QWidget* narrow_;
    QSize lastHint_;
    int lastHeight_ = -1;
};

}  // namespace vexo
