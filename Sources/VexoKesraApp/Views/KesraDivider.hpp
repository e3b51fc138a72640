#pragma once

#include <QWidget>

namespace vexo {

/// A one-point horizontal line in `borderSubtle` across the width it is given: the dividers
/// between the sections of a card.
class KesraDivider : public QWidget {
public:
    explicit KesraDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vexo
