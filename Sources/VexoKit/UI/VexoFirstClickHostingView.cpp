/*
 * Lays the content edge to edge with no margins, and accepts every press reaching the host itself
 * so none propagates to its parent.
 */
#include "VexoKit/UI/VexoFirstClickHostingView.hpp"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace vexo {

VexoFirstClickHostingView::VexoFirstClickHostingView(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A null content leaves the layout empty.
    if (content_ != nullptr) layout->addWidget(content_);
}

void VexoFirstClickHostingView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace vexo
