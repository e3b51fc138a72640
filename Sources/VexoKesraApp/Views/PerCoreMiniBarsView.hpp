#pragma once

#include <vector>

#include <QColor>
#include <QWidget>

#include "VexoKesraCore/Models/CoreLoadEntry.hpp"

namespace vexo {

/// One bar per core over its own white 0.09 track: `pColor` (performance and unified cores) or
/// `eColor` (efficiency cores), `warning` from 70 % and `danger` from 88 % load.
class PerCoreMiniBarsView : public QWidget {
public:
    struct Model {
        std::vector<CoreLoadEntry> cores;
        QColor pColor;
        QColor eColor;
        double height;
        bool operator==(const Model&) const = default;
    };

    explicit PerCoreMiniBarsView(Model model, QWidget* parent = nullptr);

    void setModel(Model model);
    static void paint(QPainter& painter, const QRectF& rect, const Model& model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

}  // namespace vexo
