#include "VexoKesraApp/Views/KesraViewThatFits.hpp"

#include <algorithm>

#include <QEvent>

namespace vexo {

KesraViewThatFits::KesraViewThatFits(QWidget* wide, QWidget* narrow, QWidget* parent)
    : QWidget(parent), wide_(wide), narrow_(narrow) {
    wide_->setParent(this);
    narrow_->setParent(this);
    narrow_->hide();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

namespace {

/// The size a widget asks for within its own limits.
QSize idealSize(const QWidget* widget) {
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

}  // namespace

bool KesraViewThatFits::wideFits(int width) const { return idealSize(wide_).width() <= width; }

int KesraViewThatFits::heightOf(const QWidget* widget, int width) {
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : idealSize(widget).height();
}

QSize KesraViewThatFits::sizeHint() const { return idealSize(wide_); }

QSize KesraViewThatFits::minimumSizeHint() const {
    return {narrow_->minimumSizeHint().width(), 0};
}

int KesraViewThatFits::heightForWidth(int width) const {
    return heightOf(wideFits(width) ? wide_ : narrow_, width);
}

void KesraViewThatFits::arrange() {
    const bool wide = wideFits(width());
    QWidget* shown = wide ? wide_ : narrow_;
    QWidget* other = wide ? narrow_ : wide_;
    if (!other->isHidden()) other->hide();
    shown->setGeometry(rect());
    if (shown->isHidden()) shown->show();
}

void KesraViewThatFits::resizeEvent(QResizeEvent*) { arrange(); }

bool KesraViewThatFits::event(QEvent* event) {
    // A child's ideal width changed (a new text): the choice may change at the same width.
    if (event->type() == QEvent::LayoutRequest) {
        arrange();
        // The page around is laid out again only when what it asks of this one changed.
        const QSize hint = sizeHint();
        const int height = heightForWidth(width());
        if (hint != lastHint_ || height != lastHeight_) {
            lastHint_ = hint;
            lastHeight_ = height;
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

}  // namespace vexo
