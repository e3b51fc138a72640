#pragma once

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"

namespace vexo {

class KesraSymbolLabel;
class KesraTextLabel;

/// One headline temperature of the thermals page: symbol and title over the value, in the
/// temperature's colour, on a small glass card.
class ThermalHeadlineTile : public QWidget {
public:
    explicit ThermalHeadlineTile(QWidget* parent = nullptr);

    void setModel(const ThermalPowerPresenter::TemperatureTile& model);

    KesraSymbolLabel* symbolLabel() const { return symbol_; }
    KesraTextLabel* titleLabel() const { return title_; }
    KesraTextLabel* valueLabel() const { return value_; }

private:
    KesraSymbolLabel* symbol_;
    KesraTextLabel* title_;
    KesraTextLabel* value_;
};

}  // namespace vexo
