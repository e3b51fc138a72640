#pragma once

#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>
#include <QString>

#include "VexoKesraApp/Views/KesraCachedSymbol.hpp"
#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

/// A button whose label is a system symbol, a text, or a symbol before a text, on one of three
/// backgrounds: the kit's glass or primary button look, or a plain rounded fill of its own. Held
/// at its ideal width, so the label is never cut. Disabled, it is drawn faint and takes no clicks.
class KesraSymbolButton : public QAbstractButton {
public:
    enum class Background { glass, primary, plain };

    struct Model {
        QString symbolName{};
        QString text{};
        KesraFontDescriptor font = KesraFontDescriptor::caption2(QFont::Bold);
        Background background = Background::glass;
        /// The glass look's emphasised (active) form.
        bool isActive = false;
        /// Absent: the look's own label colour (`textPrimary` on glass, black at 0.9 on primary).
        std::optional<QColor> foreground{};
        /// The plain look's fill, corner radius and padding (left/right, top/bottom).
        QColor plainFill{};
        double plainCornerRadius = 6;
        QMarginsF plainPadding{7, 4, 7, 4};
        /// The plain look's 1-point inner border; absent: none.
        std::optional<QColor> plainBorder{};
        QString toolTip{};

        bool operator==(const Model&) const = default;
    };

    explicit KesraSymbolButton(Model model, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);
    /// The colour the label is drawn in.
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hitButton(const QPoint& position) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF padding() const;
    double cornerRadius() const;

    Model model_;
    QFont font_;
    KesraCachedSymbol symbol_;
};

}  // namespace vexo
