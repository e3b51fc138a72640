#pragma once

#include <QWidget>

namespace vexo {

/// A one-point horizontal rule in `borderSubtle`.
class PopoverDivider : public QWidget {
public:
    explicit PopoverDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vexo
