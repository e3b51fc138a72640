#pragma once

#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"

namespace vexo {

class VexoActivityIndicator;

/// A glass button with a symbol and a title that, while busy, shows a small activity indicator
/// in place of its symbol (and, unless it keeps its title, in place of the whole label) and
/// cannot be pressed. A disabled button is drawn at half strength.
class VexoAIBusyGlassButton : public VexoGlassSymbolButton {
public:
    VexoAIBusyGlassButton(const QString& symbolName, const QString& title, const QFont& font, qreal symbolSpacing,
                          bool keepsTitleWhileBusy, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    VexoActivityIndicator* indicator() const { return indicator_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeIndicator();

    qreal symbolSpacing_;
    bool keepsTitleWhileBusy_;
    bool busy_ = false;
    VexoActivityIndicator* indicator_;
};

}  // namespace vexo
