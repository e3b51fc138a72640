#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "VexoKesraApp/Views/KesraCachedSymbol.hpp"
#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

/// A status word on a capsule: the text (after an optional symbol) in `color`, padded, on a
/// capsule filled with `color` at `fillOpacity`, or with `fill` when given. Held at its own size;
/// never cut.
class KesraCapsuleBadge : public QWidget {
public:
    struct Model {
        QString text;
        QColor color;
        KesraFontDescriptor font = KesraFontDescriptor::caption2(QFont::Bold);
        double horizontalPadding = 7;
        double verticalPadding = 2;
        double fillOpacity = 0.22;
        /// Empty: no symbol.
        QString symbolName{};
        /// A fill of its own instead of `color` at `fillOpacity`.
        std::optional<QColor> fill{};

        bool operator==(const Model&) const = default;
    };

    explicit KesraCapsuleBadge(Model model, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
    QFont font_;
    KesraCachedSymbol symbol_;
};

}  // namespace vexo
