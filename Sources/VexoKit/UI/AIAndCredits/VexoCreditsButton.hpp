#pragma once

#include <memory>

#include <QString>

#include "VexoKit/Design/VexoStyledButton.hpp"

namespace vexo {

class VexoActivityIndicator;

/// A primary or glass button of the credits views: an optional leading symbol, or a small
/// spinner while busy, 5 or 6 points before the label, all centred; dimmed while disabled.
class VexoCreditsButton : public VexoStyledButton {
public:
    enum class Kind { primary, glass };

    VexoCreditsButton(Kind kind, const QString& label, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    /// The symbol before the label (empty: none).
    void setSymbol(const QString& symbolName);
    QString symbolName() const { return symbol_; }
    /// Shows the spinner in place of the symbol.
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    /// The glass style's active look.
    void setActive(bool active);
    bool isActive() const;
    void setLabel(const QString& label);
    /// The space between the leading item and the label.
    void setItemSpacing(qreal spacing);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool hasLeadingItem() const { return busy_ || !symbol_.isEmpty(); }
    int itemSide() const;
    QRectF contentRect() const;
    void placeSpinner();

    Kind kind_;
    QString symbol_;
    bool busy_ = false;
    qreal spacing_ = 6;
    VexoActivityIndicator* spinner_;
};

}  // namespace vexo
